/*
 * Edits a line of text held as code points, with a UTF-8 copy for listeners and the label. Text
 * set from code is rebuilt through Assign, typed text goes in at the caret, and both pass each
 * character through Validate. Changed then brings the UTF-8 copy and the label up to date before
 * listeners hear of it. An edit runs from ActivateInputField, which remembers the starting text,
 * to EndEdit; keys and typed text count only in between.
 */
#include "platform/ui/InputField.h"

#include <algorithm>

#include "platform/ui/FontLibrary.h"

namespace eng {

char32_t InputField::Validate(const std::u32string& text, std::size_t pos, char32_t c) const {
  if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) return 0;  // control characters
  switch (contentType_) {
    case ContentType::Standard:
      return c;
    case ContentType::Alphanumeric:
      return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ? c : 0;
    case ContentType::IntegerNumber:
    case ContentType::DecimalNumber: {
      // With "-5" and the caret at 0 even a digit is refused, since "3-5" is no number.
      bool beforeMinus = pos == 0 && !text.empty() && text[0] == '-';
      if (beforeMinus) return 0;  // nothing goes in front of the sign
      if (c >= '0' && c <= '9') return c;
      if (c == '-' && pos == 0) return c;
      // A comma is stored as a point, so looking for a point alone is enough to refuse a second
      // separator.
      if (contentType_ == ContentType::DecimalNumber && (c == '.' || c == ',') &&
          text.find(U'.') == std::u32string::npos)
        return U'.';
      return 0;
    }
  }
  return 0;
}

void InputField::Assign(const std::string& text, bool notify) {
  std::u32string in = DecodeUtf8(text);
  std::u32string out;
  for (char32_t c : in) {
    if (characterLimit_ > 0 && static_cast<int>(out.size()) >= characterLimit_) break;
    // Each character is judged against what has been accepted so far, so "1-2" as an integer
    // becomes "12".
    if (char32_t v = Validate(out, out.size(), c)) out.push_back(v);
  }
  // Text that filters to the present value stops here, without an event or a label update.
  if (out == chars_) return;
  chars_ = std::move(out);
  caret_ = std::min(caret_, static_cast<int>(chars_.size()));
  // An unfocused field keeps its caret at the end; a focused one keeps its place as far as the new
  // length allows.
  if (!focused_) caret_ = static_cast<int>(chars_.size());
  Changed(notify);
}

void InputField::Changed(bool notify) {
  text_ = EncodeUtf8(chars_);
  UpdateLabel();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetContentType(ContentType type) {
  contentType_ = type;
  // Runs the present text through the new filter: "a1b2" turned into an integer field leaves "12"
  // and notifies.
  Assign(EncodeUtf8(chars_), true);
}

void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = std::max(limit, 0);
  Assign(EncodeUtf8(chars_), true);
}

void InputField::SetCaretPosition(int position) { caret_ = std::clamp(position, 0, static_cast<int>(chars_.size())); }

void InputField::ActivateInputField() {
  // A click can arrive when selection has already focused the field; returning here keeps
  // original_ and the caret of the running edit.
  if (focused_ || !IsActiveAndInteractable()) return;
  focused_ = true;
  original_ = text_;
  caret_ = static_cast<int>(chars_.size());
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  EndEdit();
}

void InputField::EndEdit() {
  // Cleared before the event, so a listener that deactivates the field does not end the edit a
  // second time.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnSelect(PointerEventData& e) {
  Selectable::OnSelect(e);
  ActivateInputField();
}

void InputField::OnDeselect(PointerEventData& e) {
  Selectable::OnDeselect(e);
  DeactivateInputField();
}

void InputField::OnTextInput(std::string_view utf8) {
  if (!WantsTextInput()) return;
  bool changed = false;
  for (char32_t c : DecodeUtf8(utf8)) {
    if (c == '\n' || c == '\r') {
      OnEditKey(TextEditKey::Submit);
      return;
    }
    if (characterLimit_ > 0 && static_cast<int>(chars_.size()) >= characterLimit_) break;
    char32_t v = Validate(chars_, static_cast<std::size_t>(caret_), c);
    if (!v) continue;
    chars_.insert(chars_.begin() + caret_, v);
    ++caret_;
    changed = true;
  }
  if (changed) Changed(true);
}

void InputField::OnEditKey(TextEditKey key) {
  if (!WantsTextInput()) return;
  int n = static_cast<int>(chars_.size());
  switch (key) {
    case TextEditKey::Backspace:
      if (caret_ > 0) {
        chars_.erase(chars_.begin() + caret_ - 1);
        --caret_;
        Changed(true);
      }
      break;
    case TextEditKey::Delete:
      if (caret_ < n) {
        chars_.erase(chars_.begin() + caret_);
        Changed(true);
      }
      break;
    case TextEditKey::Left: caret_ = std::max(caret_ - 1, 0); break;
    case TextEditKey::Right: caret_ = std::min(caret_ + 1, n); break;
    case TextEditKey::Home: caret_ = 0; break;
    case TextEditKey::End: caret_ = n; break;
    case TextEditKey::Submit: EndEdit(); break;
    case TextEditKey::Cancel:
      // The old text is put back before EndEdit, so onEndEdit reports the restored text.
      if (text_ != original_) {
        chars_ = DecodeUtf8(original_);
        caret_ = static_cast<int>(chars_.size());
        Changed(true);
      }
      EndEdit();
      break;
  }
}

void InputField::UpdateLabel() {
  if (Text* t = textComponent.Get()) t->SetText(text_);
  if (Graphic* p = placeholder.Get()) p->SetEnabled(chars_.empty());
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  UpdateLabel();
}

void InputField::OnDisable() {
  // Disabling in mid-edit ends the edit and sends onEndEdit with the text as it stands.
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::VisitFields(FieldVisitor& v) {
  Selectable::VisitFields(v);
  v.Ref("textComponent", textComponent);
  v.Ref("placeholder", placeholder);
  v.Field("contentType", contentType_);
  v.Field("characterLimit", characterLimit_);
  v.Field("readOnly", readOnly);
  std::string text = text_;
  v.Field("text", text);
  // Comes after the content type and limit have been read, as Assign filters by them; loading does
  // not notify.
  if (v.IsReading() && text != text_) Assign(text, false);
}

}  // namespace eng

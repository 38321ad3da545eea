#pragma once
// InputField: an editable single-line text.
//
// A press selects the field, which focuses it; typed text (from the backend
// through the event system) is inserted at the caret, filtered by the content
// type, up to characterLimit code points (0: no limit). Submit (Return) and
// deselection end the edit; Cancel (Escape) restores the text the edit began
// with and ends it. onValueChanged runs on every change of the text, onEndEdit
// once per edit with the final text. Text set from code is filtered and limited
// the same way. The text component shows the text, the placeholder shows while
// it is empty. Main thread only.
#include <string>

#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvent.h"

namespace eng {

enum class ContentType {
  Standard = 0,       // anything printable
  IntegerNumber = 1,  // digits, one leading minus
  DecimalNumber = 2,  // digits, one leading minus, one point (',' counts as '.')
  Alphanumeric = 3,   // ASCII letters and digits
};

class InputField final : public Selectable, public PointerClickHandler, public TextInputHandler {
 public:
  Handle<Text> textComponent;
  Handle<Graphic> placeholder;
  bool readOnly = false;
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;

  const std::string& GetText() const { return text_; }
  void SetText(const std::string& text) { Assign(text, true); }
  void SetTextWithoutNotify(const std::string& text) { Assign(text, false); }
  ContentType GetContentType() const { return contentType_; }
  void SetContentType(ContentType type);
  int GetCharacterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);

  bool IsFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();
  // Caret position in code points, 0..length.
  int GetCaretPosition() const { return caret_; }
  void SetCaretPosition(int position);

  void OnPointerClick(PointerEventData& e) override;
  void OnSelect(PointerEventData& e) override;
  void OnDeselect(PointerEventData& e) override;
  void OnTextInput(std::string_view utf8) override;
  void OnEditKey(TextEditKey key) override;
  bool WantsTextInput() const override { return focused_ && !readOnly && IsActiveAndInteractable(); }

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The filtered character to insert at `pos` of `text`, or 0 to refuse it.
  char32_t Validate(const std::u32string& text, std::size_t pos, char32_t c) const;
  void Assign(const std::string& text, bool notify);
  void Changed(bool notify);
  void UpdateLabel();
  void EndEdit();

  std::string text_;
  std::u32string chars_;
  ContentType contentType_ = ContentType::Standard;
  int characterLimit_ = 0;
  bool focused_ = false;
  int caret_ = 0;
  std::string original_;
};

}  // namespace eng

/*
 * Drives text fields and a dropdown through simulated clicks, keys and typed text, and checks
 * their values, their visible labels and the events they report. Input is injected first and takes
 * effect when the world steps, so a check follows a step, except where a method is called
 * directly. Click positions are given from the canvas centre and converted to screen positions.
 * Listeners collect each report in a vector, which shows missing and repeated reports as well as
 * wrong values.
 */
#include <gtest/gtest.h>

#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFixture.h"

namespace eng {
namespace {

class ControlsTest : public testing::UiFixture {
 protected:
  // The centre of the 720 x 1280 screen is (360, 640), so canvas (0, 200) becomes screen (360,
  // 840).
  static glm::vec2 Screen(glm::vec2 canvas) { return canvas + glm::vec2(360, 640); }

  // Builds a 300 x 60 field whose text and hint both stretch over the whole box. Both are assigned
  // by hand, as the field needs them to show its text and to hide the hint.
  InputField* MakeField(Node* canvas, glm::vec2 at) {
    Node* n = MakeBox(canvas, "input", at, {300, 60});
    Node* label = MakeRect(n, "Text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Node* hint = MakeRect(n, "Placeholder", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* field = n->AddComponent<InputField>();
    field->textComponent = label->AddComponent<Text>();
    auto* hintText = hint->AddComponent<Text>();
    hintText->SetText("Enter...");
    field->placeholder = hintText;
    return field;
  }
};

TEST_F(ControlsTest, InputFieldTakesTypedTextWhileFocused) {
  Node* canvas = MakeCanvas();
  InputField* field = MakeField(canvas, {0, 0});
  InputField* other = MakeField(canvas, {0, 200});
  std::vector<std::string> changes, ends;
  field->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
  field->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });

  Input::Instance().InjectText("ignored");  // not focused yet
  // The step uses up the text while no field has focus, so it cannot turn up in the field after
  // the click.
  Step();
  EXPECT_EQ(field->GetText(), "");
  EXPECT_TRUE(field->placeholder->IsEnabled());

  Click(Screen({0, 0}));
  EXPECT_TRUE(field->IsFocused());
  EXPECT_TRUE(events.IsEditingText());
  Input::Instance().InjectText("Stage 1");
  Step();
  EXPECT_EQ(field->GetText(), "Stage 1");
  EXPECT_EQ(field->textComponent->GetText(), "Stage 1");
  EXPECT_FALSE(field->placeholder->IsEnabled());
  // Backspace removes the "1", and Home then moves the caret to the front, so ">" lands before
  // "Stage ". Moving the caret is not a change of value, so only three changes are reported.
  Input::Instance().InjectKey(Key::Backspace, true);
  Step();
  Input::Instance().InjectKey(Key::Backspace, false);
  Input::Instance().InjectKey(Key::Home, true);
  Step();
  Input::Instance().InjectKey(Key::Home, false);
  Input::Instance().InjectText(">");
  Step();
  EXPECT_EQ(field->GetText(), ">Stage ");
  EXPECT_EQ(changes, (std::vector<std::string>{"Stage 1", "Stage ", ">Stage "}));

  // Pressing another field ends this edit once.
  Click(Screen({0, 200}));
  EXPECT_FALSE(field->IsFocused());
  EXPECT_TRUE(other->IsFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{">Stage "}));

  // Cancel restores the text the edit began with.
  Click(Screen({0, 0}));
  Input::Instance().InjectText("xyz");
  Step();
  // A cancelled edit also reports its end, which makes the second entry in ends.
  Input::Instance().InjectKey(Key::Escape, true);
  Step();
  EXPECT_EQ(field->GetText(), ">Stage ");
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ends.size(), 2u);

  // Not interactable: no focus, no text.
  field->SetInteractable(false);
  Click(Screen({0, 0}));
  Input::Instance().InjectText("q");
  Step();
  EXPECT_EQ(field->GetText(), ">Stage ");
}

TEST_F(ControlsTest, InputFieldContentTypesAndLimit) {
  Node* canvas = MakeCanvas();
  InputField* field = MakeField(canvas, {0, 0});
  struct Case {
    ContentType type;
    int limit;
    const char* in;
    const char* out;
  };
  // A limit of 0 means no limit. Number types keep a minus only at the front and only the first
  // decimal separator, with a comma turned into a point: "-1.5.2,7" becomes "-1.527". The limit
  // counts characters and not bytes, so the Thai row keeps 3 characters, which are 9 bytes.
  const Case cases[] = {
      {ContentType::IntegerNumber, 0, "-12a3-4", "-1234"},
      {ContentType::IntegerNumber, 0, "1-2", "12"},
      {ContentType::DecimalNumber, 0, "-1.5.2,7", "-1.527"},
      {ContentType::DecimalNumber, 0, "3,25", "3.25"},
      {ContentType::Alphanumeric, 0, "ab c_9!", "abc9"},
      {ContentType::Standard, 4, "Hello", "Hell"},
      {ContentType::Standard, 3, "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA", "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1"},
      {ContentType::Standard, 0, "tab\there", "tabhere"},
  };
  for (const Case& c : cases) {
    // The text is emptied first, so each row's rules apply to its own input and not to what the
    // last row left.
    field->SetTextWithoutNotify("");
    field->SetContentType(c.type);
    field->SetCharacterLimit(c.limit);
    field->SetText(c.in);
    EXPECT_EQ(field->GetText(), c.out) << c.in;
  }
  // Typing obeys the same rules: nothing goes in front of the minus sign.
  field->SetCharacterLimit(0);
  field->SetContentType(ContentType::IntegerNumber);
  field->SetText("-5");
  field->ActivateInputField();
  field->SetCaretPosition(0);
  // These calls go straight to the field, so no step is needed. At caret 0 the "7" would come
  // before the minus and is dropped; at caret 2, the end of "-5", "0x1" loses its x and gives
  // "-501".
  field->OnTextInput("7");
  EXPECT_EQ(field->GetText(), "-5");
  field->SetCaretPosition(2);
  field->OnTextInput("0x1");
  EXPECT_EQ(field->GetText(), "-501");
  field->OnTextInput("\n");  // Return ends the edit
  EXPECT_FALSE(field->IsFocused());
}

TEST_F(ControlsTest, DropdownShowsOptionsAndReportsChanges) {
  Node* canvas = MakeCanvas();
  Node* drop = MakeBox(canvas, "drop_type", {0, 300}, {300, 60});
  Node* caption = MakeRect(drop, "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Template: a 300 x 150 list below the dropdown with one 50-high item at its top.
  Node* tpl = MakeRect(drop, "Template", {0, 0}, {1, 0}, {0.5f, 1}, {0, 150}, {0, 0});
  tpl->AddComponent<Image>();
  Node* content = MakeRect(tpl, "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 50}, {0, 0});
  Node* item = MakeRect(content, "Item", {0, 1}, {1, 1}, {0.5f, 1}, {0, 50}, {0, 0});
  item->AddComponent<Image>();
  item->AddComponent<Toggle>();
  Node* itemLabel = MakeRect(item, "Item Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // The template stays inactive, so it is neither drawn nor hit; the list that opens is a separate
  // node.
  tpl->SetActive(false);

  auto* d = drop->AddComponent<Dropdown>();
  d->captionText = caption->AddComponent<Text>();
  d->templateRect = RectTransform::Of(tpl);
  d->itemText = itemLabel->AddComponent<Text>();
  // The caption is assigned before the options are added, so it shows the first one at once.
  d->AddOptions({"SNIPER", "SHOTGUN", "BOTH"});
  std::vector<int> changes;
  d->onValueChanged.AddListener([&](int v) { changes.push_back(v); });
  EXPECT_EQ(d->captionText->GetText(), "SNIPER");

  Click(Screen({0, 300}));
  ASSERT_TRUE(d->IsExpanded());
  std::vector<Node*> items = d->ShownItems();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_TRUE(items[0]->GetComponent<Toggle>()->IsOn());
  EXPECT_EQ(items[1]->GetComponentInChildren<Text>()->GetText(), "SHOTGUN");
  // Items stack downwards from the top of the list (the dropdown's bottom edge, 270).
  EXPECT_NEAR(items[1]->GetPosition().y - 640, 270 - 50, 1e-3);  // its pivot is its top edge

  // From the dropdown's centre at 300, 30 leads to its bottom edge, 25 to the middle of the first
  // item and 50 to the middle of the second: 195.
  Click(Screen({0, 300 - 30 - 25 - 50}));  // "SHOTGUN"
  EXPECT_FALSE(d->IsExpanded());
  EXPECT_EQ(d->GetValue(), 1);
  EXPECT_EQ(d->captionText->GetText(), "SHOTGUN");
  EXPECT_EQ(changes, (std::vector<int>{1}));

  // Choosing the current value again reports nothing; a click beside the list closes it.
  Click(Screen({0, 300}));
  Click(Screen({0, 300 - 30 - 25 - 50}));
  EXPECT_EQ(changes.size(), 1u);
  Click(Screen({0, 300}));
  // The list covers x from -150 to 150 and y from 120 to 270, so this point is well outside it.
  Click(Screen({300, -500}));
  EXPECT_FALSE(d->IsExpanded());
  Step();  // the closed list is destroyed at the end of the frame
  EXPECT_EQ(canvas->Find("Dropdown List"), nullptr);

  // A value past the end is held at the last option, so 7 becomes 2 with three options. With no
  // options left the value is 0 and the caption is empty.
  d->SetValue(7);
  EXPECT_EQ(d->GetValue(), 2);
  d->ClearOptions();
  EXPECT_EQ(d->GetValue(), 0);
  EXPECT_EQ(d->captionText->GetText(), "");
}

}  // namespace
}  // namespace eng

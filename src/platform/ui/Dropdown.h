#pragma once
// Dropdown: a list of options with a current value (an index).
//
// The caption shows the current option's text (and image). A click, while
// interactable, opens the list: a copy of `templateRect` (an inactive node whose
// subtree holds one item, a node with a Toggle, and under it `itemText` /
// `itemImage`) with one item per option stacked downwards, the current one on,
// placed over the rest of the canvas with a transparent blocker behind it.
// Choosing an item sets the value and closes the list; a click on the blocker
// closes it unchanged. onValueChanged runs only when the value changes; the
// value is clamped to the options (0 when there are none). Main thread only.
#include <string>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvent.h"

namespace eng {

class Dropdown final : public Selectable, public PointerClickHandler {
 public:
  struct OptionData {
    std::string text;
    std::string image;  // sprite path, may be empty
  };

  Handle<Text> captionText;
  Handle<Image> captionImage;
  Handle<RectTransform> templateRect;
  Handle<Text> itemText;
  Handle<Image> itemImage;
  std::vector<OptionData> options;
  UiEvent<int> onValueChanged;

  int GetValue() const { return value_; }
  void SetValue(int v) { Set(v, true); }
  void SetValueWithoutNotify(int v) { Set(v, false); }
  void AddOptions(const std::vector<std::string>& texts);
  void AddOptions(const std::vector<OptionData>& data);
  void ClearOptions();
  // Shows the current option in the caption (after editing `options`).
  void RefreshShownValue();

  void Show();
  void Hide();
  bool IsExpanded() const { return static_cast<bool>(list_); }
  // The open list's item nodes, in option order (empty when closed).
  std::vector<Node*> ShownItems() const;

  void OnPointerClick(PointerEventData& e) override;
  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Set(int v, bool notify);

  int value_ = 0;
  Handle<Node> list_;
  Handle<Node> blocker_;
  std::vector<Handle<Node>> items_;
};

}  // namespace eng

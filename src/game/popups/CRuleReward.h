#pragma once
// CRuleReward: the prize the stage popup's slot has just won for a stage, with
// a button that starts that stage at once. It only reads the stored prize
// (the stage's first Rule_Buf); stage play takes the prize out when the stage
// starts, now or later.
//
// Created by SubMainSceneManager::Open_Popup_Rule_Reward, which calls Init once
// before Show. Main thread only.
#include "framework/shell/popup/CPopup.h"
#include "platform/core/Object.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

class CRuleReward : public CPopup {
 public:
  eng::Handle<eng::Button> btn_close;
  eng::Handle<eng::Button> btn_play;
  eng::Handle<eng::Image> img_slot_item;
  eng::Handle<eng::Text> txt_slot_txt;

  // Shows the stored prize of `_stage` (a coin multiplier "x3" or the gun's
  // picture). A stage without a stored prize is a caller error: logged, and the
  // popup shows its layout.
  void Init(int _stage);

 protected:
  void Awake() override;
};

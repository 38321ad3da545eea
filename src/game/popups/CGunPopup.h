#pragma once
// The popup that presents one gun that has just been completed or unlocked: its
// name and its picture, which pops in with a bouncing scale. It changes no game
// data. A gun with no row in the gun table shows its picture without a name.
// Main thread only.
#include "framework/shell/popup/CPopup.h"
#include "game/data/GameRecords.h"
#include "platform/core/Object.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

class CGunPopup : public CPopup {
 public:
  static constexpr float POP_SECONDS = 0.5f;

  eng::Handle<eng::Text> txt_name;
  eng::Handle<eng::Button> btn_main;
  eng::Handle<eng::Image> img_item;

  virtual void Init(EGun eGun, int _num);

 protected:
  void Awake() override;

  eng::Tween pop;
};

#pragma once
// Game_Play: the main scene's aiming component and the play state. One per
// main scene, reachable as Game_Play::instance (a handle: null once the
// component is gone). This file holds the state half: the play state `eGame`,
// the points of breakables of the current shot (`Add_Score`), the current
// player model (`Set_Player`) and the resets before a play (`Ready`) and after
// a shot (`Reset`). Stage play (SubMainSceneManager) drives the state.
//
// Main thread only.
#include <glm/glm.hpp>

#include "framework/shell/base/CComponent.h"
#include "game/data/GameRecords.h"
#include "game/play/Player_Anim.h"
#include "platform/core/Object.h"

namespace eng {
class Node;
}

class Game_Play : public CComponent {
 public:
  static inline eng::Handle<Game_Play> instance;

  eng::Handle<Player_Anim> anim;  // the current player model's parameters
  bool isAim = false;
  bool isTouch = false;
  bool isCencle = false;
  bool isReload = false;
  glm::vec3 start_pos{0.0f};
  eng::Handle<eng::Node> obj_player;  // the player root: the model's grandparent
  EGameStat eGame = EGameStat::LOAD;
  float Range = 0.4f;
  int Add_Score = 0;

  // Makes `a_pModel` the current player model: the previous model is hidden,
  // this one shown; a model without a Player_Anim gets one.
  void Set_Player(eng::Node* a_pModel);
  // Before a play: crosshair off, gun lowered, view and player root recentred.
  void Ready();
  // The end of a shot: clears Add_Score, lowers the gun; on a sniper stage the
  // view recentres and the bullet view closes (PLAY one second later), on a
  // shotgun stage play goes on at once.
  void Reset();
  // Targets stand still while a shot is resolved: every path mover on or below
  // a placed object stops and every clip player there freezes. Unfreeze gives
  // the movers back their base speed and the clips speed 1.
  static void Freeze_Targets();
  static void Unfreeze_Targets();

  void VisitFields(eng::FieldVisitor& a_oVisitor) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Recentre();
};

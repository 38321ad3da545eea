#pragma once
// Game_Play: the main scene's aiming component and the play state. One per
// main scene, reachable as Game_Play::instance (a handle: null once the
// component is gone). It holds the play state `eGame`, the points of
// breakables of the current shot (`Add_Score`), the current player model
// (`Set_Player`) and the resets before a play (`Ready`) and after a shot
// (`Reset`); stage play (SubMainSceneManager) drives the state.
//
// Its frame step turns one finger into the shot, only in PLAY: a touch on the
// play field raises the gun ("Aim"), holding the finger away from where it
// came down turns the view at a rate proportional to that distance (both
// angles kept within 25 degrees of straight ahead), and the release fires once
// the raise has played, or cancels (nothing spent) before. A sniper shot
// crushes every shatterable on its 100-unit ray and sends a bullet; a shotgun
// shot sweeps a sphere of `Range` and reports 0 after 2.2 s.
//
// One shot at a time: from the shot until the end check has let play go on
// (`Reset`), `isShot` is set and nothing returns the state to PLAY, so a tap
// during the resolution can fire nothing. Pause remembers the state it left.
//
// Main thread only.
#include <string>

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
  // Templates (resource paths) and the sounds of the shot.
  std::string bulletPrefab = "Prefabs/Play/Bullet";
  std::string casingPrefab = "Prefabs/Play/Casing";
  std::string shellPrefab = "Prefabs/Play/Shell";  // the shotgun's spent shell
  std::string muzzleFlashPrefab = "Prefabs/Play/Muzzle_Flash";
  std::string pelletPuffPrefab = "Prefabs/Play/Pellet_Puff";
  eng::Handle<eng::Node> casingSpawnPoint;  // "casing_pos" below the current model
  eng::Handle<eng::Node> muzzlePoint;       // "muzzle_pos" below the current model
  // A shot is being resolved: set by the shot, cleared by Reset.
  bool isShot = false;

  static constexpr float RAY_LENGTH = 100.0f;
  static constexpr float SHOTGUN_REPORT_SECONDS = 2.2f;
  static constexpr int SHOTGUN_PELLETS = 7;  // puffs where the spread's pellets strike
  static constexpr float FLASH_SECONDS = 2.0f;  // the muzzle flash is gone by then at the latest
  static constexpr float STEER_MAX = 25.0f;
  static constexpr float PITCH_RATE = 0.16f;  // degrees per pixel per second
  static constexpr float YAW_RATE = 0.08f;
  // Falling pieces (chunks, broken copies' pieces, casings) fall at this many
  // play-world units per second squared.
  static constexpr float GRAVITY = 9.81f;
  // Loose pieces slower than this many play-world units per second (and
  // turning slower than SLEEP_TURN radians per second) for 2 s come to rest.
  static constexpr float SLEEP_SPEED = 0.2f;
  static constexpr float SLEEP_TURN = 1.0f;
  // Layers of the sniper bullet and of loose pieces (chunks, broken copies'
  // pieces, spent cases), set on the templates.
  static constexpr int SHOT_LAYER = 10;
  static constexpr int DEBRIS_LAYER = 9;

  // World units per unit of the play world (the object root's scale, which the
  // screen layout sets): the shot's distances, speeds and radii are in the
  // play world's own units.
  static float Play_Scale();
  // The play's rules for the physics world of this component's world: gravity
  // of GRAVITY play-world units (world units: GRAVITY x Play_Scale()), bodies
  // resting below SLEEP_SPEED play-world units per second, and
  // the shot's layer not touching the debris layer (a bullet flies on through
  // the chunks of a bottle it broke, and never meets a spent case). Run every
  // frame, so a new screen layout takes effect before the next physics step.
  void Sync_Physics() const;
  // Limits one angle of the 0..360 form to from..to about 0 (from < 0 < to).
  static float ClampAngle(float angle, float from, float to);
  // Points for a distance from the centre; -1 (no hit) gives 0.
  static int Get_Score(float Distance);
  static int Check_Distance(const glm::vec3& a, const glm::vec3& b);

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
  // The in-play settings popup: Pause keeps the state it leaves, Resume returns to it.
  void Pause();
  void Resume();
  // Play may go on (the bullet view has closed): PLAY unless a shot is being
  // resolved; while paused, the pause returns to PLAY.
  void Play_On();

  // One frame of input (the per-frame step); public for tests and the bench.
  void Step(float a_fDeltaTime);

  void VisitFields(eng::FieldVisitor& a_oVisitor) override;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void Recentre();
  void Steer(const glm::vec2& a_stPointer, float a_fDeltaTime);
  void Fire();
  void Fire_Sniper(eng::Node* a_pCamera);
  void Fire_Shotgun(eng::Node* a_pCamera);
  void Cancel();
  void Spawn_Casing(eng::Node* a_pCamera, const std::string& a_oPrefab);
  void Spawn_Muzzle_Flash(eng::Node* a_pCamera);
  void Spawn_Pellet_Puffs(eng::Node* a_pCamera);
  EGameStat m_ePauseFrom = EGameStat::PLAY;
  bool m_bIsReloadHeard = false;
};

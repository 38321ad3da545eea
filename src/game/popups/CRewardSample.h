#pragma once
// The reward popups' sample (Scenes/RewardSample: the main scene with three
// buttons): each button opens one popup through the main scene, as the game
// does, after crediting what the popup's opener would credit. For looking at the
// popups and driving them from scripts. Main thread only.
#include "framework/shell/base/CComponent.h"

// Put on the sample scene's first node: marks the process as already awake, so
// the scene manager that follows opens the sample itself instead of sending a
// fresh process into the start-up chain (the main scene then loads the records
// on its own).
class CRewardSampleBoot : public eng::Component {
 protected:
  void Awake() override;
};

class CRewardSample : public CComponent {
 public:
  // A stage whose first win has not stepped the road yet, then the road.
  void Open_Road();
  // Credits five pieces of shotgun 1, then the cards as a star gift of box 2 shows them.
  void Open_Cards();
  // Three keys and a stage of the second band, then the roulette.
  void Open_Roulette();

 protected:
  void Start() override;
};

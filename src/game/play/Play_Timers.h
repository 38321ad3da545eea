#pragma once
// Everything one play schedules: delayed calls and the tweens of its display.
// Leaving a play (home, retry, a new start) calls Cancel_All, which kills them
// all without running their callbacks, so nothing a finished play scheduled can
// open a popup, take a life or award coins later. Every delayed call also
// carries its owner and is dropped once the owner is gone.
//
// Game time (scaled) throughout. Main thread only.
#include <functional>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Tween.h"

class Play_Timers {
 public:
  // Runs `a_oCallback` after `a_fSeconds` of game time, unless the play is left
  // first or `a_oOwner` is destroyed.
  eng::Tween After(const eng::Handle<eng::Object>& a_oOwner, float a_fSeconds, std::function<void()> a_oCallback);
  // Makes a tween of the play's display part of the play (killed with it).
  eng::Tween Track(eng::Tween a_oTween);
  // Kills every tween and delayed call of the play; their callbacks never run.
  void Cancel_All();
  // Tweens and calls of the play still waiting or running.
  int Num_Pending() const;

 private:
  void Compact();
  std::vector<eng::Tween> m_oTweens;
};

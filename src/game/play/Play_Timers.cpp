/*
 * Collects a play's tweens in one list so that they can be killed together; After builds a delay
 * bound to its owner and hands it to Track.
 */
#include "game/play/Play_Timers.h"

#include <algorithm>

eng::Tween Play_Timers::After(const eng::Handle<eng::Object>& a_oOwner, float a_fSeconds,
                              std::function<void()> a_oCallback) {
  eng::Tween oTween = eng::TweenDelay(a_fSeconds);
  oTween.SetTarget(a_oOwner).OnComplete(std::move(a_oCallback));
  return Track(oTween);
}

eng::Tween Play_Timers::Track(eng::Tween a_oTween) {
  // Finished tweens stay listed until this prune. Active ones are kept, so the list can still grow
  // past 32.
  if (m_oTweens.size() >= 32) Compact();
  m_oTweens.push_back(a_oTween);
  return a_oTween;
}

void Play_Timers::Cancel_All() {
  // Killing may run no callbacks, but take the list first all the same.
  std::vector<eng::Tween> oTweens;
  // The member list is empty before the first kill, so the loop never walks a list that is being
  // changed.
  oTweens.swap(m_oTweens);
  for (eng::Tween& oTween : oTweens) oTween.Kill(false);
}

int Play_Timers::Num_Pending() const {
  return static_cast<int>(std::count_if(m_oTweens.begin(), m_oTweens.end(),
                                        [](const eng::Tween& a_oTween) { return a_oTween.IsActive(); }));
}

void Play_Timers::Compact() {
  std::erase_if(m_oTweens, [](const eng::Tween& a_oTween) { return !a_oTween.IsActive(); });
}

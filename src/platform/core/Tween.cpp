/*
 * Moves values, timers and nested timelines through time and runs their callbacks. Tick gives each
 * running top-level core a new position; Goto turns that into a loop number and a local time,
 * hands them to Evaluate and then runs the callbacks. A sequence's Evaluate moves its children by
 * calling their Goto, so nesting is recursion. Handles, the manager's lists and sequence items
 * share ownership of a core, and its parent pointer decides whether the manager or a sequence
 * drives it.
 */
#include "platform/core/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"

namespace eng {

namespace detail {

namespace {
// Frame lengths are float sums; a time reached within this slack counts as reached,
// so that 15 frames of 1/30 s reach 0.5 s in the 15th frame, not the 16th.
constexpr double kSlack = 1e-6;
}  // namespace

// ---------------------------------------------------------------------------
// TweenCore

double TweenCore::LoopsDuration() const {
  // Tested before the loop count, so an endless tween of zero length has a finite length of 0 and
  // can complete.
  if (duration <= 0.0) return 0.0;
  if (loops < 0) return std::numeric_limits<double>::infinity();
  return duration * loops;
}

double TweenCore::SpanInSequence() const {
  return delay + (loops < 0 ? duration : LoopsDuration());
}

void TweenCore::Goto(double newPosition) {
  if (killed) return;
  if (TargetDead()) {
    killed = true;
    Release();
    return;
  }
  // A finished child may be moved again, since its sequence can loop or run back.
  if (completed && !parent) return;

  // While this is set, Kill only records its request in pending_, so a callback that kills its own
  // tween does not destroy the std::function it is running in.
  inGoto_ = true;
  position = newPosition;
  double local = position - delay;
  // Still inside the delay, so only the clock has moved. A child that has started and is run back
  // into its delay goes on instead, with its local time clamped to 0.
  if (local < -kSlack && !started) {
    inGoto_ = false;
    return;
  }
  local = std::max(local, 0.0);
  // Startup runs once per tween. Rewind leaves started set, so later passes of a looping sequence
  // reuse the start value read here.
  if (!started) {
    started = true;
    Startup();
  }

  const double full = LoopsDuration();
  const bool atEnd = std::isfinite(full) && local >= full - kSlack;
  int loop = 0;
  double t = 0.0;
  if (duration <= 0.0) {
    loop = std::max(loops, 1) - 1;
  } else if (atEnd) {
    loop = loops - 1;
    t = duration;
  } else {
    // With loops of 0.5 s, local time 0.7 gives loop 1 and t 0.2, which yoyo turns into 0.3. Just
    // before a border the slack already selects the next loop and the difference is slightly
    // negative, hence the max.
    loop = static_cast<int>(std::floor((local + kSlack) / duration));
    t = std::max(0.0, local - loop * duration);
  }
  // Odd loops run back, so a yoyo tween with two loops ends at t 0, on its start value.
  const bool backwards = loopType == LoopType::Yoyo && (loop % 2) == 1;
  Evaluate(loop, backwards ? duration - t : t, backwards);

  if (!killed && pending_ != Pending::Kill) {
    if (onUpdate) onUpdate();
    if (atEnd && !completed) {
      completed = true;
      if (onComplete) {
        if (parent) {
          auto callback = onComplete;  // a looping sequence runs it again
          callback();
        } else {
          auto callback = std::move(onComplete);
          onComplete = nullptr;
          callback();
        }
      }
    } else if (!atEnd) {
      completed = false;  // a sequence ran this child back
    }
  }
  inGoto_ = false;

  // The request is cleared before Kill is called, because Kill(true) enters Goto again and that
  // call must not find a leftover.
  const Pending pending = pending_;
  pending_ = Pending::None;
  if (pending != Pending::None) Kill(pending == Pending::Complete);
  if (completed && !parent) Release();
}

void TweenCore::Rewind() {
  position = 0.0;
  completed = false;
}

void TweenCore::Kill(bool complete) {
  if (killed) return;
  if (inGoto_) {
    // Complete outranks Kill: a later plain Kill does not take back a requested completion, but a
    // completion replaces a plain Kill.
    if (pending_ != Pending::Complete) pending_ = complete ? Pending::Complete : Pending::Kill;
    return;
  }
  if (completed && !parent) return;
  if (complete && !IsEndless() && !TargetDead()) {
    paused = false;
    Goto(delay + LoopsDuration());
  }
  killed = true;
  Release();
}

void TweenCore::Release() {
  onUpdate = nullptr;
  onComplete = nullptr;
}

// ---------------------------------------------------------------------------
// Cores without values

namespace {

class IntervalCore final : public TweenCore {
 protected:
  void Evaluate(int, double, bool) override {}
};

}  // namespace

// Drives tweens and callbacks placed on one timeline. duration is the length of one pass and grows
// as items are added; Evaluate lets Traverse run what lies between the last time shown and the new
// one.
class SequenceCore final : public TweenCore {
 public:
  // Holds either a tween or a callback. The span covers the child's delay and loops, and stays 0
  // for a callback.
  struct Item {
    double at = 0.0;
    double span = 0.0;
    std::shared_ptr<TweenCore> tween;
    std::function<void()> callback;
  };

  SequenceCore() { ease = Ease::Linear; }

  // Items are fixed once the sequence has started: Evaluate sorts them a single time, and Traverse
  // holds references into items_ while callbacks run.
  bool CanChange(const char* what) const {
    if (killed || completed) {
      LogError(std::string("Sequence.") + what + ": the sequence has ended");
      return false;
    }
    if (started) {
      LogError(std::string("Sequence.") + what + ": the sequence is already playing");
      return false;
    }
    return true;
  }

  void AddTween(double at, const Tween& handle, const char* what) {
    if (!CanChange(what)) return;
    const auto& child = handle.Core();
    if (!child) {
      LogWarning(std::string("Sequence.") + what + ": empty tween ignored");
      return;
    }
    if (child->Finished() || child->started || child->parent) {
      LogError(std::string("Sequence.") + what + ": the tween has already played or belongs to a sequence");
      return;
    }
    // Climbs from this sequence through its ancestors. If A was appended to B, appending B to A
    // finds B here; otherwise the two would own each other and Goto would recurse without end.
    for (const TweenCore* s = this; s; s = s->parent) {
      if (s == child.get()) {
        LogError(std::string("Sequence.") + what + ": a sequence cannot contain itself");
        return;
      }
    }
    if (child->loops < 0) {
      LogWarning(std::string("Sequence.") + what + ": endless loops inside a sequence play once");
      child->loops = 1;
    }
    at = std::max(at, 0.0);
    child->parent = this;
    child->paused = false;
    Item item;
    item.at = at;
    // The span is measured now, so delay and loops have to be set on the child before it is added.
    item.span = child->SpanInSequence();
    item.tween = child;
    items_.push_back(std::move(item));
    lastStart_ = at;
    // A 1 s tween at 0 gives 1; a 2 s tween inserted at 0.5 then stretches the timeline to 2.5.
    duration = std::max(duration, at + items_.back().span);
  }

  void AddCallback(double at, std::function<void()> callback, const char* what) {
    if (!CanChange(what) || !callback) return;
    at = std::max(at, 0.0);
    Item item;
    item.at = at;
    item.callback = std::move(callback);
    items_.push_back(std::move(item));
    lastStart_ = at;
    duration = std::max(duration, at);
  }

  void AddInterval(double seconds, bool prepend) {
    if (!CanChange(prepend ? "PrependInterval" : "AppendInterval") || seconds <= 0.0) return;
    if (prepend) {
      for (auto& item : items_) item.at += seconds;
      lastStart_ += seconds;
    } else {
      // The gap counts as the latest element: after a 1 s tween and a 0.5 s interval, Join places
      // at 1 and Append at 1.5.
      lastStart_ = duration;
    }
    duration += seconds;
  }

  double End() const { return duration; }
  double LastStart() const { return lastStart_; }

  void Rewind() override {
    RewindChildren();
    lastLoop_ = 0;
    lastT_ = -1.0;
    TweenCore::Rewind();
  }

  void Release() override {
    TweenCore::Release();
    // Taken out first, so items_ is already empty while the children are released. They are marked
    // killed directly, which ends them without callbacks.
    auto items = std::move(items_);
    items_.clear();
    backOrder_.clear();
    for (auto& item : items) {
      if (item.tween) {
        item.tween->killed = true;
        item.tween->Release();
      }
    }
  }

 protected:
  void Evaluate(int loop, double t, bool /*backwards*/) override {
    if (!sorted_) {
      std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.at < b.at; });
      // Running back, a tween is met at its end: order by end, latest first.
      backOrder_.resize(items_.size());
      // The indexes refer to the sorted items_, so this has to follow the first sort. With A on
      // 0..3 and B on 1..2, running back meets A first.
      for (std::size_t i = 0; i < items_.size(); ++i) backOrder_[i] = i;
      std::stable_sort(backOrder_.begin(), backOrder_.end(), [this](std::size_t a, std::size_t b) {
        return items_[a].at + items_[a].span > items_[b].at + items_[b].span;
      });
      sorted_ = true;
    }
    if (duration > 0.0) t = EaseValue(ease, static_cast<float>(t / duration)) * duration;
    const bool yoyo = loopType == LoopType::Yoyo;
    // With 1 s Restart loops, going from 0.9 in loop 0 to 0.2 in loop 3 traverses 0.9 to 1,
    // replays loops 1 and 2 from -1 to 1, rewinds, and leaves -1 to 0.2 for the last call.
    if (loop != lastLoop_) {
      // Finish the loop we were in, play whole loops skipped by a long frame, then
      // enter the new one from its start.
      const bool lastBack = yoyo && (lastLoop_ % 2) == 1;
      Traverse(lastT_, lastBack ? 0.0 : duration);
      for (int l = lastLoop_ + 1; l < loop && !Stopped(); ++l) {
        if (yoyo) {
          const bool back = (l % 2) == 1;
          Traverse(back ? duration : 0.0, back ? 0.0 : duration);
        } else {
          RewindChildren();
          Traverse(-1.0, duration);
        }
      }
      if (yoyo) {
        // The turning point was handled at the end of the previous loop. Starting exactly on it,
        // with an exclusive `from`, keeps a callback there from running twice.
        lastT_ = (loop % 2) == 1 ? duration : 0.0;
      } else {
        RewindChildren();
        lastT_ = -1.0;
      }
      lastLoop_ = loop;
    }
    if (!Stopped()) Traverse(lastT_, t);
    lastT_ = t;
  }

 private:
  // A pending Complete does not stop the traversal, as the remaining items are still due on the
  // way to the end.
  bool Stopped() const { return killed || pending_ == Pending::Kill; }

  // Latest start first: when several tweens set the same value, the earliest one writes last and
  // its start value stays.
  void RewindChildren() {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
      if (it->tween && it->tween->started) it->tween->Rewind();
  }

  // Runs what lies between timeline times `from` (exclusive) and `to` (inclusive),
  // in time order along the direction of travel. from = -1 starts before time 0.
  void Traverse(double from, double to) {
    if (to >= from) {
      for (std::size_t i = 0; i < items_.size() && !Stopped(); ++i) {
        Item& item = items_[i];
        if (item.callback) {
          if (from + kSlack < item.at && item.at <= to + kSlack) {
            auto callback = item.callback;
            callback();
          }
        } else if (to + kSlack >= item.at && from < item.at + item.span) {
          // For a child at 1 with span 2, moving from 0.5 to 1.5 gives position 0.5, and moving
          // from 2.9 to 3.4 clamps to 2, its end. After that the test on `from` leaves it alone.
          item.tween->Goto(std::clamp(to - item.at, 0.0, item.span));
        }
      }
    } else {
      for (std::size_t k = 0; k < backOrder_.size() && !Stopped(); ++k) {
        Item& item = items_[backOrder_[k]];
        if (item.callback) {
          if (to <= item.at + kSlack && item.at < from - kSlack) {
            auto callback = item.callback;
            callback();
          }
        } else if (to < item.at + item.span && from > item.at) {
          // The same child gets 1.5 when time runs from 3.5 back to 2.5, and 0 when it runs from
          // 1.2 to 0.4, which leaves it exactly at its start.
          item.tween->Goto(std::clamp(to - item.at, 0.0, item.span));
        }
      }
    }
  }

  std::vector<Item> items_;
  std::vector<std::size_t> backOrder_;
  double lastStart_ = 0.0;
  bool sorted_ = false;
  int lastLoop_ = 0;
  // Timeline time, after easing, where the last Evaluate stopped. -1 lies before 0, so items at 0
  // fall inside the first stretch.
  double lastT_ = -1.0;
};

// The stored type has to match too: the string "5" and the number 5 are different ids, and an
// unset id matches neither.
bool IdMatches(const TweenId& id, std::string_view wanted) {
  const auto* s = std::get_if<std::string>(&id);
  return s && *s == wanted;
}

bool IdMatches(const TweenId& id, std::int64_t wanted) {
  const auto* n = std::get_if<std::int64_t>(&id);
  return n && *n == wanted;
}

}  // namespace detail

// ---------------------------------------------------------------------------
// Tween handle

Tween& Tween::SetDelay(float seconds) {
  if (core_) core_->delay = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  if (core_) core_->ease = ease;
  return *this;
}

Tween& Tween::SetEase(std::string_view easeName) { return SetEase(EaseFromName(easeName)); }

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (core_) {
    core_->loops = loops < 0 ? -1 : std::max(loops, 1);
    core_->loopType = type;
  }
  return *this;
}

Tween& Tween::SetId(std::string id) {
  if (core_) core_->id = std::move(id);
  return *this;
}

Tween& Tween::SetId(std::int64_t id) {
  if (core_) core_->id = id;
  return *this;
}

Tween& Tween::SetTarget(const Handle<Object>& target) {
  if (core_) core_->target = target;
  return *this;
}

Tween& Tween::SetUpdate(bool realTime) {
  if (core_) core_->realTime = realTime;
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  // After the end Release has already run, so a callback stored now would keep its captures alive
  // as long as the core exists.
  if (core_ && !core_->Finished()) core_->onUpdate = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (core_ && !core_->Finished()) core_->onComplete = std::move(callback);
  return *this;
}

void Tween::Kill(bool complete) {
  if (core_) core_->Kill(complete);
}

void Tween::Pause() {
  // Tick holds back a paused tween; a sequence moves its children without looking at this flag.
  if (core_) core_->paused = true;
}

void Tween::Play() {
  if (core_) core_->paused = false;
}

bool Tween::IsActive() const { return core_ && !core_->Finished(); }
bool Tween::IsPlaying() const { return IsActive() && !core_->paused; }
bool Tween::IsComplete() const { return core_ && core_->completed; }
float Tween::Duration() const { return core_ ? static_cast<float>(core_->duration) : 0.0f; }
float Tween::FullDuration() const {
  if (!core_) return 0.0f;
  return core_->IsEndless() ? -1.0f : static_cast<float>(core_->LoopsDuration());
}
float Tween::Elapsed() const { return core_ ? static_cast<float>(core_->position) : 0.0f; }

// ---------------------------------------------------------------------------
// Sequence handle

detail::SequenceCore* Sequence::Seq() const { return dynamic_cast<detail::SequenceCore*>(core_.get()); }

Sequence& Sequence::Append(const Tween& tween) {
  if (auto* s = Seq()) s->AddTween(s->End(), tween, "Append");
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  // After appending A of 1 s and B of 2 s, a joined tween starts at 1 together with B.
  if (auto* s = Seq()) s->AddTween(s->LastStart(), tween, "Join");
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
  if (auto* s = Seq()) s->AddTween(atSeconds, tween, "Insert");
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto* s = Seq()) s->AddInterval(seconds, false);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (auto* s = Seq()) s->AddInterval(seconds, true);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (auto* s = Seq()) s->AddCallback(s->End(), std::move(callback), "AppendCallback");
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
  if (auto* s = Seq()) s->AddCallback(atSeconds, std::move(callback), "InsertCallback");
  return *this;
}

// ---------------------------------------------------------------------------
// Factories

Tween TweenDelay(float duration) {
  auto core = std::make_shared<detail::IntervalCore>();
  core->duration = std::max(0.0f, duration);
  return TweenManager::Current().Add(std::move(core));
}

Sequence MakeSequence() {
  auto core = std::make_shared<detail::SequenceCore>();
  TweenManager::Current().Add(core);
  return Sequence(std::move(core));
}

// ---------------------------------------------------------------------------
// TweenManager

namespace {
TweenManager*& CurrentManager() {
  static TweenManager* current = nullptr;
  return current;
}
}  // namespace

TweenManager::TweenManager() : previous_(CurrentManager()) { CurrentManager() = this; }

// A sequence releases its own children, so tweens with a parent are passed over. Cores still held
// by handles live on and read as inactive.
TweenManager::~TweenManager() {
  if (CurrentManager() == this) CurrentManager() = previous_;
  auto all = std::move(tweens_);
  all.insert(all.end(), added_.begin(), added_.end());
  added_.clear();
  for (auto& t : all) {
    if (!t->parent) {
      t->killed = true;
      t->Release();
    }
  }
}

TweenManager& TweenManager::Current() {
  if (TweenManager* m = CurrentManager()) return *m;
  // Its constructor also makes it current, so the next call finds it above.
  static TweenManager fallback;
  return fallback;
}

Tween TweenManager::Add(std::shared_ptr<detail::TweenCore> core) {
  if (!core) return Tween();
  (tickDepth_ > 0 ? added_ : tweens_).push_back(core);
  return Tween(std::move(core));
}

void TweenManager::Tick(float scaledDelta, float realDelta) {
  if (tickDepth_ > 0) {
    LogError("TweenManager::Tick called from inside a tween callback; ignored");
    return;
  }
  // A negative, infinite or NaN delta counts as 0; a NaN would otherwise stay in position for
  // good.
  const double scaled = std::isfinite(scaledDelta) ? std::max(0.0f, scaledDelta) : 0.0;
  const double real = std::isfinite(realDelta) ? std::max(0.0f, realDelta) : 0.0;
  ++tickDepth_;
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Kills during the loop only set flags and release callbacks; Compact erases afterwards, so
    // this raw pointer stays valid while callbacks run.
    detail::TweenCore* t = tweens_[i].get();
    if (t->parent || t->Finished()) continue;
    // Tested before paused, so a paused tween also goes once its target is gone.
    if (t->TargetDead()) {
      t->killed = true;
      t->Release();
      continue;
    }
    if (t->paused) continue;
    t->Goto(t->position + (t->realTime ? real : scaled));
  }
  --tickDepth_;
  Compact();
  tweens_.insert(tweens_.end(), std::make_move_iterator(added_.begin()), std::make_move_iterator(added_.end()));
  added_.clear();
}

void TweenManager::Compact() {
  std::erase_if(tweens_, [](const auto& t) { return t->parent || t->Finished(); });
}

// Collects first and kills second, because Kill may run callbacks that add tweens and so
// reallocate the lists being walked. The result counts matches, including a tween that ends only
// after its running Goto.
template <typename Match>
int TweenManager::KillMatching(Match match, bool complete) {
  std::vector<std::shared_ptr<detail::TweenCore>> hits;
  for (auto* list : {&tweens_, &added_})
    for (auto& t : *list)
      if (!t->parent && !t->Finished() && match(*t)) hits.push_back(t);
  for (auto& t : hits) t->Kill(complete);
  return static_cast<int>(hits.size());
}

int TweenManager::Kill(std::string_view id, bool complete) {
  return KillMatching([id](const detail::TweenCore& t) { return detail::IdMatches(t.id, id); }, complete);
}

int TweenManager::Kill(std::int64_t id, bool complete) {
  return KillMatching([id](const detail::TweenCore& t) { return detail::IdMatches(t.id, id); }, complete);
}

int TweenManager::KillTarget(const Object* target, bool complete) {
  if (!target) return 0;
  return KillMatching([target](const detail::TweenCore& t) { return t.target.Get() == target; }, complete);
}

int TweenManager::KillAll(bool complete) {
  return KillMatching([](const detail::TweenCore&) { return true; }, complete);
}

bool TweenManager::IsTweening(std::string_view id) const {
  for (auto* list : {&tweens_, &added_})
    for (auto& t : *list)
      if (!t->parent && !t->Finished() && detail::IdMatches(t->id, id)) return true;
  return false;
}

bool TweenManager::IsTweening(std::int64_t id) const {
  for (auto* list : {&tweens_, &added_})
    for (auto& t : *list)
      if (!t->parent && !t->Finished() && detail::IdMatches(t->id, id)) return true;
  return false;
}

std::size_t TweenManager::ActiveCount() const {
  std::size_t n = 0;
  for (auto* list : {&tweens_, &added_})
    for (auto& t : *list)
      if (!t->parent && !t->Finished()) ++n;
  return n;
}

}  // namespace eng

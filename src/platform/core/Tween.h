#pragma once
// Tweens: values moved over time with an easing, and sequences of them.
//
// A tween is made by a factory (TweenFloat, TweenValue, the node helpers of
// NodeTweens.h, MakeSequence) and starts playing in the current TweenManager at
// once; the returned Tween is a cheap handle for configuring and controlling it.
// Configure it in the same frame it is made (the chained setters), before it first
// advances. The handle stays safe to use after the tween ends: it just reads as
// inactive and ignores commands.
//
// Timing. The manager advances each playing tween by the frame's scaled delta
// (or the real delta after SetUpdate(true)). A tween made before the manager's
// tick advances in that same frame; one made during the tick (from a callback)
// advances from the next. The start value is read from the getter when the delay
// has passed. A tween completes in the frame its time reaches its end: the final
// value is set exactly, OnUpdate runs, then OnComplete, and the tween is gone.
// Loops: count > 1, or -1 for endless; Restart jumps back to the start value,
// Yoyo runs back. A tween with a target (SetTarget; the node helpers set it) is
// dropped silently, without callbacks, once the target is destroyed: its getter
// and setter are never called after that.
//
// Sequences hold tweens and callbacks at times on their own timeline. A tween put
// into a sequence no longer plays on its own; the sequence drives it (its id and
// update mode are the sequence's; endless loops inside a sequence count as one).
// Inserted callbacks run in the frame the timeline reaches their time, in time
// order (insertion order for equal times). Sequences default to linear easing of
// their timeline.
//
// Kill(complete = true) jumps to the end first: final values, pending sequence
// callbacks, OnUpdate and OnComplete (endless tweens are only killed). Kill by id
// reaches tweens playing on their own (not those inside a sequence).
//
// Main thread only. Callbacks may make, kill or complete tweens, including their
// own. Killing or ending a tween releases its callbacks, so a callback may hold its
// own tween's handle without leaking.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Color.h"
#include "platform/core/Easing.h"
#include "platform/core/Object.h"

namespace eng {

enum class LoopType { Restart, Yoyo };

class TweenManager;
class Sequence;

namespace detail {
class TweenCore;
class SequenceCore;
}  // namespace detail

// Handle to a tween or sequence. Default-constructed: empty, every call a no-op.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

  Tween& SetDelay(float seconds);
  Tween& SetEase(Ease ease);
  // Unknown names log an error and use the default easing.
  Tween& SetEase(std::string_view easeName);
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetId(std::string id);
  Tween& SetId(std::int64_t id);
  Tween& SetId(int id) { return SetId(static_cast<std::int64_t>(id)); }
  Tween& SetTarget(const Handle<Object>& target);
  // True: advance by real time, unaffected by the time scale.
  Tween& SetUpdate(bool realTime);
  Tween& OnUpdate(std::function<void()> callback);
  Tween& OnComplete(std::function<void()> callback);

  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  void Pause();
  void Play();

  // Not yet completed and not killed.
  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  // One loop, without the delay.
  float Duration() const;
  // All loops, without the delay; negative for endless tweens.
  float FullDuration() const;
  // Seconds advanced so far, delay included.
  float Elapsed() const;

  bool IsEmpty() const { return core_ == nullptr; }
  explicit operator bool() const { return IsActive(); }
  friend bool operator==(const Tween& a, const Tween& b) { return a.core_ == b.core_; }

  const std::shared_ptr<detail::TweenCore>& Core() const { return core_; }

 protected:
  std::shared_ptr<detail::TweenCore> core_;
};

class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}

  // At the end of the timeline so far.
  Sequence& Append(const Tween& tween);
  // At the start time of the element added last.
  Sequence& Join(const Tween& tween);
  Sequence& Insert(float atSeconds, const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

 private:
  detail::SequenceCore* Seq() const;
};

// Plays tweens. One is current per thread of control: constructing one makes it
// current, destroying it restores the previous one (so a world or a test owns
// one); without any, a process-wide one is current. Destroying a manager kills
// its tweens without completing them. Main thread only.
class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  static TweenManager& Current();

  // Called by the main loop once per frame in the tweens slot.
  void Tick(float scaledDelta, float realDelta);

  // Returns how many tweens were killed.
  int Kill(std::string_view id, bool complete = false);
  int Kill(std::int64_t id, bool complete = false);
  int Kill(int id, bool complete = false) { return Kill(static_cast<std::int64_t>(id), complete); }
  int KillTarget(const Object* target, bool complete = false);
  int KillAll(bool complete = false);
  bool IsTweening(std::string_view id) const;
  bool IsTweening(std::int64_t id) const;

  // Tweens playing on their own (those inside sequences are not counted).
  std::size_t ActiveCount() const;

  // Adds a new tween (factories call this).
  Tween Add(std::shared_ptr<detail::TweenCore> core);

 private:
  template <typename Match>
  int KillMatching(Match match, bool complete);
  void Compact();

  TweenManager* previous_ = nullptr;
  std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
  std::vector<std::shared_ptr<detail::TweenCore>> added_;  // made during a tick
  int tickDepth_ = 0;
};

namespace detail {

using TweenId = std::variant<std::monostate, std::int64_t, std::string>;

// The shared state and timeline logic of tweens and sequences.
class TweenCore {
 public:
  virtual ~TweenCore() = default;

  // --- settings ---
  double delay = 0.0;
  double duration = 0.0;  // one loop
  int loops = 1;          // -1: endless
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  bool realTime = false;
  TweenId id;
  Handle<Object> target;
  std::function<void()> onUpdate;
  std::function<void()> onComplete;

  // --- state ---
  SequenceCore* parent = nullptr;
  double position = 0.0;  // seconds since start, delay included
  bool started = false;
  bool completed = false;
  bool killed = false;
  bool paused = false;

  bool IsEndless() const { return loops < 0 && duration > 0.0; }
  // All loops; +inf when endless.
  double LoopsDuration() const;
  // Delay plus all loops (endless counted as one loop, for sequence layout).
  double SpanInSequence() const;
  bool TargetDead() const { return !target.IsEmpty() && !target.IsAlive(); }
  bool Finished() const { return completed || killed; }

  // Moves to `newPosition` (delay included), applying values and running the
  // callbacks passed on the way. Top-level tweens only move forward; tweens inside
  // a sequence may be moved back and forth.
  void Goto(double newPosition);
  // Puts the value back to the start (if it started) and the clock to 0, without callbacks.
  virtual void Rewind();
  // Ends the tween: with `complete` first moves to the end (not for endless ones).
  void Kill(bool complete);
  // Drops callbacks and children so that nothing the tween captured stays alive.
  virtual void Release();

 protected:
  // Reads start values.
  virtual void Startup() {}
  // Shows local time `t` (0..duration) of loop `loop`; `backwards` for yoyo's odd loops.
  virtual void Evaluate(int loop, double t, bool backwards) = 0;

 private:
  friend class SequenceCore;
  bool inGoto_ = false;
  enum class Pending { None, Kill, Complete } pending_ = Pending::None;
};

template <typename T>
T LerpValue(const T& a, const T& b, float t) {
  return a + (b - a) * t;
}
inline glm::quat LerpValue(const glm::quat& a, const glm::quat& b, float t) { return glm::slerp(a, b, t); }
inline Color LerpValue(const Color& a, const Color& b, float t) { return Color::LerpUnclamped(a, b, t); }

template <typename T>
class ValueTweenCore final : public TweenCore {
 public:
  std::function<T()> getter;
  std::function<void(const T&)> setter;
  T from{};
  T to{};

  void Rewind() override {
    if (started && setter && !TargetDead()) setter(from);
    TweenCore::Rewind();
  }
  void Release() override {
    TweenCore::Release();
    getter = nullptr;
    setter = nullptr;
  }

 protected:
  void Startup() override {
    if (getter) from = getter();
  }
  void Evaluate(int /*loop*/, double t, bool /*backwards*/) override {
    if (!setter) return;
    const float progress = duration > 0.0 ? static_cast<float>(t / duration) : 1.0f;
    if (progress >= 1.0f) {
      setter(to);  // exact end value, whatever the easing's rounding
    } else if (progress <= 0.0f) {
      setter(from);
    } else {
      setter(LerpValue(from, to, EaseValue(ease, progress)));
    }
  }
};

}  // namespace detail

// Moves a value of type T (float, glm::vec2/3/4, glm::quat (slerped), Color, or any
// type with + - and * float) from its current value to `to`.
template <typename T>
Tween TweenValue(std::type_identity_t<std::function<T()>> getter,
                 std::type_identity_t<std::function<void(const T&)>> setter, const T& to, float duration) {
  auto core = std::make_shared<detail::ValueTweenCore<T>>();
  core->getter = std::move(getter);
  core->setter = std::move(setter);
  core->to = to;
  core->duration = duration > 0.0f ? duration : 0.0f;
  return TweenManager::Current().Add(std::move(core));
}

inline Tween TweenFloat(std::function<float()> getter, std::function<void(const float&)> setter, float to,
                        float duration) {
  return TweenValue<float>(std::move(getter), std::move(setter), to, duration);
}
inline Tween TweenColor(std::function<Color()> getter, std::function<void(const Color&)> setter, const Color& to,
                        float duration) {
  return TweenValue<Color>(std::move(getter), std::move(setter), to, duration);
}
// Moves nothing: a timer that runs its callbacks after `duration`.
Tween TweenDelay(float duration);

Sequence MakeSequence();

// Shortcuts to the current manager.
inline int KillTweens(std::string_view id, bool complete = false) { return TweenManager::Current().Kill(id, complete); }
inline int KillTweens(std::int64_t id, bool complete = false) { return TweenManager::Current().Kill(id, complete); }
inline int KillTweens(int id, bool complete = false) { return TweenManager::Current().Kill(id, complete); }

}  // namespace eng

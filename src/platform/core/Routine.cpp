/*
 * Runs coroutines across frames. Start wraps a routine's frame in a task and runs it to its first
 * wait; the awaiters reach that task through the promise and record what to wait for. Tick and
 * TickEndOfFrame read the record and resume the innermost coroutine of the chain. Finish destroys
 * the root frame, or postpones that while its code executes. Finished tasks stay in tasks_ until
 * Compact runs with no walk in progress, so indices and task pointers hold while routine code
 * calls back in.
 */
#include "platform/core/Routine.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"

namespace eng {

namespace detail {

enum class WaitKind { NextFrame, EndOfFrame, Seconds, RealSeconds, Until, While };

// One started routine: the root frame it owns and what its innermost routine waits for.
struct RoutineTask {
  RoutineId id = 0;
  Handle<Object> owner;
  // Destroying the root is enough for the whole chain, since a nested Routine object held in its
  // parent's frame destroys its own frame in turn.
  Routine::CoHandle root;         // owned; null once destroyed
  std::coroutine_handle<> current;  // innermost routine of the chain, the one to resume
  WaitKind kind = WaitKind::NextFrame;
  double remaining = 0.0;
  std::function<bool()> predicate;
  std::uint64_t frame = 0;  // scheduler frame in which it last suspended
  bool finished = false;    // ended or stopped; the frame is gone
  bool stopRequested = false;
  int running = 0;  // > 0 while its code executes
};

namespace {

// Waits are counted down by float frame lengths; a wait reached within this slack
// is over (30 frames of 1/30 s finish a one-second wait).
constexpr double kSlack = 1e-6;

// Start sets the task on the root promise and Awaiter::await_suspend hands it down to nested
// routines. On null the callers record no wait.
RoutineTask* TaskOf(Routine::CoHandle h) {
  RoutineTask* task = h.promise().task;
  if (!task) LogError("Routine: a wait was awaited outside a started routine; it will never resume");
  return task;
}

// An exception_ptr can't be inspected directly, so it is rethrown here to reach its text.
std::string Describe(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    return ex.what();
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace
}  // namespace detail

// ---------------------------------------------------------------------------
// Routine

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

// Returning the parent's handle continues it at once without deepening the call stack, and
// `current` moves back up with it. For the root, the no-op handle returns control to Resume; the
// frame stays suspended at its end so that Finish can still read its exception.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(CoHandle self) noexcept {
  promise_type& p = self.promise();
  if (p.continuation) {
    if (p.task) p.task->current = p.continuation;
    return p.continuation;
  }
  if (p.task) p.task->finished = true;
  return std::noop_coroutine();
}

// The child becomes `current`, so later resumptions enter it directly and the parent stays
// suspended until FinalAwaiter hands control back.
std::coroutine_handle<> Routine::Awaiter::await_suspend(CoHandle parent) noexcept {
  promise_type& p = child.promise();
  p.continuation = parent;
  p.task = parent.promise().task;
  if (p.task) p.task->current = child;
  return child;
}

// Rethrows in the awaiting routine, which may catch it. Otherwise it climbs one level at a time to
// the root, where Finish logs it.
void Routine::Awaiter::await_resume() const {
  if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
}

// ---------------------------------------------------------------------------
// Waits

void NextFrame::await_suspend(Routine::CoHandle h) const noexcept {
  if (auto* t = detail::TaskOf(h)) t->kind = detail::WaitKind::NextFrame;
}

void EndOfFrame::await_suspend(Routine::CoHandle h) const noexcept {
  if (auto* t = detail::TaskOf(h)) t->kind = detail::WaitKind::EndOfFrame;
}

void WaitSeconds::await_suspend(Routine::CoHandle h) const noexcept {
  if (auto* t = detail::TaskOf(h)) {
    t->kind = detail::WaitKind::Seconds;
    t->remaining = seconds;
  }
}

void WaitRealSeconds::await_suspend(Routine::CoHandle h) const noexcept {
  if (auto* t = detail::TaskOf(h)) {
    t->kind = detail::WaitKind::RealSeconds;
    t->remaining = seconds;
  }
}

void WaitUntil::await_suspend(Routine::CoHandle h) noexcept {
  if (auto* t = detail::TaskOf(h)) {
    t->kind = detail::WaitKind::Until;
    t->predicate = std::move(predicate);
  }
}

void WaitWhile::await_suspend(Routine::CoHandle h) noexcept {
  if (auto* t = detail::TaskOf(h)) {
    t->kind = detail::WaitKind::While;
    t->predicate = std::move(predicate);
  }
}

// ---------------------------------------------------------------------------
// RoutineScheduler

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler() {
  // Destructors of frame locals may call the scheduler: this flag makes Start refuse new routines,
  // and the raised walking_ keeps Compact from erasing tasks under the loop.
  shuttingDown_ = true;
  ++walking_;
  for (std::size_t i = 0; i < tasks_.size(); ++i) Finish(*tasks_[i]);
  --walking_;
}

// An empty handle means no owner and passes; a handle whose object is gone fails. Without an
// installed predicate a live owner is enough.
bool RoutineScheduler::OwnerOk(detail::RoutineTask& task) const {
  if (task.owner.IsEmpty()) return true;
  Object* owner = task.owner.Get();
  return owner && (!ownerRunning_ || ownerRunning_(owner));
}

RoutineId RoutineScheduler::Start(const Handle<Object>& owner, Routine routine) {
  if (shuttingDown_) return 0;
  // Release takes over the frame, so each failing path below has to destroy it.
  Routine::CoHandle h = routine.Release();
  if (!h) {
    LogError("RoutineScheduler::Start: empty routine (already started or moved from)");
    return 0;
  }
  if (h.done() || h.promise().task || h.promise().continuation) {
    LogError("RoutineScheduler::Start: the routine has already run");
    h.destroy();
    return 0;
  }
  if (!owner.IsEmpty() && (!owner.Get() || (ownerRunning_ && !ownerRunning_(owner.Get())))) {
    LogWarning("RoutineScheduler::Start: routine not started, its owner is destroyed or inactive");
    h.destroy();
    return 0;
  }
  auto task = std::make_unique<detail::RoutineTask>();
  task->id = nextId_++;
  task->owner = owner;
  task->root = h;
  task->current = h;
  h.promise().task = task.get();
  // The task lives on the heap, so this reference survives growth of tasks_ when the routine
  // starts others.
  detail::RoutineTask& ref = *task;
  tasks_.push_back(std::move(task));
  const RoutineId id = ref.id;
  // The routine may run to its end here. The id is returned all the same, and IsRunning then reads
  // false for it.
  Resume(ref);
  return id;
}

void RoutineScheduler::Resume(detail::RoutineTask& task) {
  // The default for a suspension that records no wait of its own: such a routine resumes in the
  // next frame.
  task.kind = detail::WaitKind::NextFrame;
  task.predicate = nullptr;
  // Stamped before the code runs, so whatever wait it begins counts from this frame and Tick skips
  // it until frame_ has moved on.
  task.frame = frame_;
  // The walk guard keeps tasks_ intact while routine code runs (it may stop routines).
  ++walking_;
  ++task.running;
  task.current.resume();
  --task.running;
  --walking_;
  if (task.finished || task.stopRequested) Finish(task);
}

// Code that is executing can't have its frame destroyed, so a stop from within only sets
// stopRequested, and Resume calls Finish again after the suspension. Calling it on a finished task
// does nothing more, because the root is already null.
void RoutineScheduler::Finish(detail::RoutineTask& task) {
  if (task.running > 0) {
    task.stopRequested = true;
    return;
  }
  task.finished = true;
  task.predicate = nullptr;
  if (Routine::CoHandle root = std::exchange(task.root, {})) {
    // Only a routine that reached its end can carry an exception here; it is read before the frame
    // goes.
    if (root.done() && root.promise().exception)
      LogException("Routine " + std::to_string(task.id) + " ended with an exception: " +
                   detail::Describe(root.promise().exception));
    ++walking_;  // destructors of the frame's locals may call back into the scheduler
    root.destroy();
    --walking_;
  }
  task.current = {};
}

bool RoutineScheduler::Stop(RoutineId id) {
  for (auto& t : tasks_) {
    if (t->id == id && !t->finished && !t->stopRequested) {
      // Returns right after this, because Finish and Compact may both change tasks_ under the
      // loop.
      Finish(*t);
      Compact();
      return true;
    }
  }
  return false;
}

int RoutineScheduler::StopAll(const Handle<Object>& owner) {
  if (owner.IsEmpty()) return 0;
  int n = 0;
  ++walking_;
  // Walked by index with the size read anew, since destructors run by Finish may start routines
  // and grow tasks_. Tasks whose stop is merely postponed count too.
  for (std::size_t i = 0; i < tasks_.size(); ++i) {
    detail::RoutineTask& t = *tasks_[i];
    if (!t.finished && !t.stopRequested && t.owner == owner) {
      Finish(t);
      ++n;
    }
  }
  --walking_;
  Compact();
  return n;
}

void RoutineScheduler::StopAll() {
  ++walking_;
  for (std::size_t i = 0; i < tasks_.size(); ++i)
    if (!tasks_[i]->finished) Finish(*tasks_[i]);
  --walking_;
  Compact();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  for (auto& t : tasks_)
    if (t->id == id) return !t->finished && !t->stopRequested;
  return false;
}

std::size_t RoutineScheduler::Count() const {
  return static_cast<std::size_t>(
      std::count_if(tasks_.begin(), tasks_.end(), [](auto& t) { return !t->finished && !t->stopRequested; }));
}

std::size_t RoutineScheduler::Count(const Handle<Object>& owner) const {
  if (owner.IsEmpty()) return 0;
  return static_cast<std::size_t>(std::count_if(tasks_.begin(), tasks_.end(), [&](auto& t) {
    return !t->finished && !t->stopRequested && t->owner == owner;
  }));
}

void RoutineScheduler::Tick(float scaledDelta, float realDelta) {
  // Two ticks without an end of frame between them are two frames.
  if (tickedThisFrame_) ++frame_;
  tickedThisFrame_ = true;
  const double scaled = std::max(0.0f, scaledDelta);
  const double real = std::max(0.0f, realDelta);

  ++walking_;
  const std::size_t count = tasks_.size();  // routines started during the walk wait for the next frame
  for (std::size_t i = 0; i < count; ++i) {
    detail::RoutineTask& task = *tasks_[i];
    if (task.finished || task.stopRequested) continue;
    if (!OwnerOk(task)) {
      Finish(task);
      continue;
    }
    // A routine that suspended in frame 5 is passed over until frame_ is 6. With ticks of 0.02
    // from then on, WaitSeconds(0.05) goes 0.03, 0.01, -0.01 and resumes on the third.
    if (task.frame >= frame_) continue;  // suspended during this frame
    bool ready = false;
    switch (task.kind) {
      case detail::WaitKind::NextFrame: ready = true; break;
      // Continues the task loop, leaving this wait to TickEndOfFrame.
      case detail::WaitKind::EndOfFrame: continue;
      case detail::WaitKind::Seconds:
        task.remaining -= scaled;
        ready = task.remaining <= detail::kSlack;
        break;
      case detail::WaitKind::RealSeconds:
        task.remaining -= real;
        ready = task.remaining <= detail::kSlack;
        break;
      case detail::WaitKind::Until: ready = !task.predicate || task.predicate(); break;
      case detail::WaitKind::While: ready = !task.predicate || !task.predicate(); break;
    }
    if (ready && !task.finished && !task.stopRequested) Resume(task);
  }
  --walking_;
  Compact();
}

void RoutineScheduler::TickEndOfFrame() {
  // Collected up front, so a routine that awaits EndOfFrame again while resumed here waits for the
  // next frame's end instead of running twice.
  std::vector<detail::RoutineTask*> due;
  for (auto& t : tasks_)
    if (!t->finished && !t->stopRequested && t->kind == detail::WaitKind::EndOfFrame) due.push_back(t.get());
  ++walking_;
  for (detail::RoutineTask* task : due) {
    if (task->finished || task->stopRequested) continue;
    if (!OwnerOk(*task)) {
      Finish(*task);
      continue;
    }
    Resume(*task);
  }
  --walking_;
  // Raised after the resumptions: a routine resumed here in frame 7 carries stamp 7 and is
  // eligible in the next Tick, in frame 8.
  ++frame_;
  tickedThisFrame_ = false;
  Compact();
}

void RoutineScheduler::Compact() {
  // Erasing during a walk would shift the indices and free tasks that Tick or TickEndOfFrame still
  // point to; the outermost caller compacts later.
  if (walking_ > 0) return;
  std::erase_if(tasks_, [](const auto& t) { return t->finished; });
}

}  // namespace eng

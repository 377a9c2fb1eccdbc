/*
 * Implements the waits as small coroutines: each checks its stop token, then co_awaits an awaiter
 * that parks the frame in a list of the main scheduler, to be resumed from there. The awaiter and
 * the scheduler share a WaitNode, which carries the outcome back: await_resume rethrows it, so a
 * cancellation or a throwing condition surfaces at the co_await. ThrowFirstFailure settles which
 * error WhenAll reports.
 */
#include "engine/awaitables.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "engine/time.h"

namespace engine {
namespace {

using detail::WaitNode;

double ScaledClock() { return Time::TimeSinceStart(); }
double UnscaledClock() { return Time::UnscaledTime(); }
double RealClock() { return Time::RealtimeSinceStartup(); }

Scheduler::Clock ClockOf(TimeKind kind) {
  switch (kind) {
    case TimeKind::Scaled: return &ScaledClock;
    case TimeKind::Unscaled: return &UnscaledClock;
    case TimeKind::Real: return &RealClock;
  }
  throw std::invalid_argument("engine::Delay: unknown time kind");
}

void ThrowIfStopped(const std::stop_token& token) {
  if (token.stop_requested()) throw OperationCanceled();
}

// Parks the coroutine in one of the scheduler's lists. After registering, nothing of the awaiter
// (which lives in the frame) is touched: the frame may already be resumed elsewhere.
class SchedulerAwaiter {
 public:
  explicit SchedulerAwaiter(std::stop_token token) : token_(std::move(token)) {}
  bool await_ready() const noexcept { return false; }
  void await_resume() const { node_->RethrowOutcome(); }

 protected:
  // Armed: from here on only locals may be touched.
  std::shared_ptr<WaitNode> MakeNode(std::coroutine_handle<> frame) {
    auto node = std::make_shared<WaitNode>(frame, token_);
    // Set before arming because await_resume reads node_, and a stop may take the wait over as
    // soon as the node is armed.
    node_ = node;
    node->Arm();
    return node;
  }

 private:
  std::stop_token token_;
  std::shared_ptr<WaitNode> node_;
};

class NextFrameAwaiter : public SchedulerAwaiter {
 public:
  using SchedulerAwaiter::SchedulerAwaiter;
  void await_suspend(std::coroutine_handle<> frame) { Scheduler::Main().AddNextFrameWait(MakeNode(frame)); }
};

class EndOfFrameAwaiter : public SchedulerAwaiter {
 public:
  using SchedulerAwaiter::SchedulerAwaiter;
  void await_suspend(std::coroutine_handle<> frame) { Scheduler::Main().AddEndOfFrameWait(MakeNode(frame)); }
};

class TimedAwaiter : public SchedulerAwaiter {
 public:
  TimedAwaiter(std::stop_token token, Scheduler::Clock clock, double due, std::function<bool()> condition = {},
               double interval = 0)
      : SchedulerAwaiter(std::move(token)),
        clock_(clock),
        due_(due),
        condition_(std::move(condition)),
        interval_(interval) {}
  void await_suspend(std::coroutine_handle<> frame) {
    auto condition = std::move(condition_);
    auto node = MakeNode(frame);
    Scheduler::Main().AddTimedWait(std::move(node), clock_, due_, std::move(condition), interval_);
  }

 private:
  Scheduler::Clock clock_;
  double due_;
  std::function<bool()> condition_;
  double interval_;
};

}  // namespace

Task<void> NextFrame(std::stop_token token) {
  ThrowIfStopped(token);
  NextFrameAwaiter wait(token);
  co_await wait;
}

Task<void> EndOfFrame(std::stop_token token) {
  ThrowIfStopped(token);
  EndOfFrameAwaiter wait(token);
  co_await wait;
}

Task<void> Delay(double seconds, TimeKind kind, std::stop_token token) {
  ThrowIfStopped(token);
  // Chosen before the test for zero, so an unknown kind throws even for a delay that would not
  // wait.
  const Scheduler::Clock clock = ClockOf(kind);
  // Written as a negation so that NaN also completes at once.
  if (!(seconds > 0)) co_return;
  // The due time is on the same clock the scheduler is given: 1.5 s asked for at 2.0 is due at
  // 3.5.
  TimedAwaiter wait(token, clock, clock() + seconds);
  co_await wait;
}

Task<void> WaitUntil(std::function<bool()> condition, int intervalMs, std::stop_token token) {
  ThrowIfStopped(token);
  if (!condition) throw std::invalid_argument("engine::WaitUntil: empty condition");
  if (condition()) co_return;
  // 250 ms becomes 0.25 s; a negative interval becomes 0, so the wait is already due at the next
  // frame phase.
  const double interval = std::max(0, intervalMs) / 1000.0;
  TimedAwaiter wait(token, &UnscaledClock, UnscaledClock() + interval, std::move(condition), interval);
  co_await wait;
}

namespace detail {

// A fault is thrown as soon as it is met, while the first cancellation is held back until the list
// is through: {cancellation, null, fault} throws the fault. Null entries are skipped, and if there
// is nothing else the function returns normally.
void ThrowFirstFailure(const std::vector<std::exception_ptr>& errors) {
  std::exception_ptr canceled;
  for (const auto& error : errors) {
    if (!error) continue;
    if (!IsCancellation(error)) std::rethrow_exception(error);
    if (!canceled) canceled = error;
  }
  if (canceled) std::rethrow_exception(canceled);
}

}  // namespace detail

}  // namespace engine

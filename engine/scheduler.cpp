#include "engine/scheduler.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/operation_canceled.h"
#include "engine/time.h"

namespace engine {
namespace detail {

WaitNode::WaitNode(std::coroutine_handle<> frame, std::stop_token token)
    : frame_(frame.address()), token_(std::move(token)) {}

WaitNode::~WaitNode() {
  // Nobody is left to resume the frame: it can never go on, so it goes.
  if (auto frame = Claim()) Scheduler::Main().DestroySoon(frame);
}

std::coroutine_handle<> WaitNode::Claim() {
  void* frame = frame_.exchange(nullptr, std::memory_order_acq_rel);
  return frame ? std::coroutine_handle<>::from_address(frame) : std::coroutine_handle<>();
}

bool WaitNode::ResumeNow(std::exception_ptr outcome) {
  auto frame = Claim();
  if (!frame) return false;
  outcome_ = std::move(outcome);
  frame.resume();
  return true;
}

bool WaitNode::ResumeOnMain(std::exception_ptr outcome) {
  auto frame = Claim();
  if (!frame) return false;
  outcome_ = std::move(outcome);
  if (Scheduler::Main().IsMainThread()) {
    frame.resume();
  } else {
    Scheduler::Main().PostResume(frame);
  }
  return true;
}

bool WaitNode::Abandon() {
  auto frame = Claim();
  if (!frame) return false;
  Scheduler::Main().DestroySoon(frame);
  return true;
}

void WaitNode::RethrowOutcome() const {
  if (outcome_) std::rethrow_exception(outcome_);
}

std::exception_ptr CanceledError() { return std::make_exception_ptr(OperationCanceled()); }

}  // namespace detail

namespace {

using detail::WaitNode;
using NodePtr = std::shared_ptr<WaitNode>;

// Sole owner of a coroutine frame that is neither running nor held by a wait node.
class OwnedFrame {
 public:
  OwnedFrame() = default;
  explicit OwnedFrame(std::coroutine_handle<> frame) : frame_(frame) {}
  OwnedFrame(OwnedFrame&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
  OwnedFrame& operator=(OwnedFrame&& other) noexcept {
    if (this != &other) {
      Reset();
      frame_ = std::exchange(other.frame_, {});
    }
    return *this;
  }
  ~OwnedFrame() { Reset(); }

  explicit operator bool() const { return static_cast<bool>(frame_); }
  std::coroutine_handle<> Release() { return std::exchange(frame_, {}); }

 private:
  void Reset() {
    if (frame_) std::exchange(frame_, {}).destroy();
  }
  std::coroutine_handle<> frame_;
};

struct Posted {
  std::function<void()> work;
  OwnedFrame frame;
};

struct FrameWait {
  NodePtr node;
  std::int64_t frame;
};

struct TimedWait {
  NodePtr node;
  Scheduler::Clock clock;
  double due;
  std::function<bool()> condition;
  double interval;
};

struct State {
  mutable std::mutex mutex;
  std::vector<Posted> posted;
  std::vector<OwnedFrame> doomed;
  std::vector<FrameWait> nextFrame;
  std::vector<NodePtr> endOfFrame;
  std::vector<TimedWait> timed;
  std::vector<std::weak_ptr<WaitNode>> external;
};

// Never destroyed: worker threads may still post while static destructors run at exit.
State& S() {
  static State* state = new State();
  return *state;
}

std::atomic<std::thread::id> gMainThread{std::this_thread::get_id()};

// Accumulated frame times are sums of doubles; a delay of 1 s stepped in tenths must not slip a
// frame because the sum came out as 0.9999999999.
constexpr double kDueTolerance = 1e-9;

template <typename T>
std::vector<T> Take(std::vector<T>& list) {
  std::lock_guard lock(S().mutex);
  return std::exchange(list, {});
}

// Puts back what a phase did not resume, ahead of what was registered meanwhile.
template <typename T>
void Restore(std::vector<T>& list, std::vector<T>& kept) {
  if (kept.empty()) return;
  std::lock_guard lock(S().mutex);
  list.insert(list.begin(), std::make_move_iterator(kept.begin()), std::make_move_iterator(kept.end()));
}

void DestroyDoomed() {
  for (;;) {
    auto doomed = Take(S().doomed);
    if (doomed.empty()) return;
    // Destroying a frame can doom the frames that waited on it; the loop takes those too.
    doomed.clear();
  }
}

void CancelStopped(std::vector<NodePtr>& list) {
  auto nodes = Take(list);
  std::vector<NodePtr> kept;
  for (auto& node : nodes) {
    if (node->IsClaimed()) continue;
    if (node->StopRequested()) {
      node->ResumeNow(detail::CanceledError());
    } else {
      kept.push_back(std::move(node));
    }
  }
  Restore(list, kept);
}

void RunPosted() {
  auto posted = Take(S().posted);
  for (auto& item : posted) {
    if (item.frame) {
      item.frame.Release().resume();
    } else if (item.work) {
      try {
        item.work();
      } catch (...) {
        Log::CurrentException();
      }
    }
  }
}

void RunNextFrameWaits() {
  const std::int64_t frame = Time::FrameCount();
  auto waits = Take(S().nextFrame);
  std::vector<FrameWait> kept;
  for (auto& wait : waits) {
    if (wait.node->IsClaimed()) continue;
    if (wait.node->StopRequested()) {
      wait.node->ResumeNow(detail::CanceledError());
    } else if (frame > wait.frame) {
      wait.node->ResumeNow();
    } else {
      kept.push_back(std::move(wait));
    }
  }
  Restore(S().nextFrame, kept);
}

void RunTimedWaits() {
  auto waits = Take(S().timed);
  std::vector<TimedWait> kept;
  for (auto& wait : waits) {
    if (wait.node->IsClaimed()) continue;
    if (wait.node->StopRequested()) {
      wait.node->ResumeNow(detail::CanceledError());
      continue;
    }
    if (wait.clock() + kDueTolerance < wait.due) {
      kept.push_back(std::move(wait));
      continue;
    }
    if (!wait.condition) {
      wait.node->ResumeNow();
      continue;
    }
    bool met = false;
    try {
      met = wait.condition();
    } catch (...) {
      wait.node->ResumeNow(std::current_exception());
      continue;
    }
    if (met) {
      wait.node->ResumeNow();
    } else {
      wait.due = wait.clock() + wait.interval;
      kept.push_back(std::move(wait));
    }
  }
  Restore(S().timed, kept);
}

void RunExternalWaits() {
  auto waits = Take(S().external);
  std::vector<std::weak_ptr<WaitNode>> kept;
  for (auto& weak : waits) {
    auto node = weak.lock();
    if (!node || node->IsClaimed()) continue;
    if (node->StopRequested()) {
      node->ResumeNow(detail::CanceledError());
    } else {
      kept.push_back(std::move(weak));
    }
  }
  Restore(S().external, kept);
}

}  // namespace

Scheduler& Scheduler::Main() {
  static Scheduler scheduler;
  return scheduler;
}

void Scheduler::Post(std::function<void()> work) {
  if (!work) return;
  std::lock_guard lock(S().mutex);
  S().posted.push_back({std::move(work), {}});
}

void Scheduler::BindToCurrentThread() { gMainThread.store(std::this_thread::get_id()); }
bool Scheduler::IsMainThread() const { return std::this_thread::get_id() == gMainThread.load(); }

void Scheduler::RunFramePhase() {
  DestroyDoomed();
  RunPosted();
  RunNextFrameWaits();
  RunTimedWaits();
  // End-of-frame waits run in their own phase; a stop request ends them here already.
  CancelStopped(S().endOfFrame);
  RunExternalWaits();
}

void Scheduler::RunEndOfFramePhase() {
  auto waits = Take(S().endOfFrame);
  for (auto& node : waits) {
    if (node->StopRequested()) {
      node->ResumeNow(detail::CanceledError());
    } else {
      node->ResumeNow();
    }
  }
}

void Scheduler::Reset() {
  // Destroying a frame runs its destructors, which may drop further waits (the frames that
  // awaited it) or even register new ones; repeat until nothing is left, within reason.
  constexpr int kMaxRounds = 64;
  for (int round = 0; round < kMaxRounds; ++round) {
    std::vector<Posted> posted;
    std::vector<OwnedFrame> doomed;
    std::vector<FrameWait> nextFrame;
    std::vector<NodePtr> endOfFrame;
    std::vector<TimedWait> timed;
    std::vector<std::weak_ptr<WaitNode>> external;
    {
      std::lock_guard lock(S().mutex);
      posted.swap(S().posted);
      doomed.swap(S().doomed);
      nextFrame.swap(S().nextFrame);
      endOfFrame.swap(S().endOfFrame);
      timed.swap(S().timed);
      external.swap(S().external);
    }
    if (posted.empty() && doomed.empty() && nextFrame.empty() && endOfFrame.empty() && timed.empty() &&
        external.empty())
      return;
    for (auto& wait : nextFrame) wait.node->Abandon();
    for (auto& node : endOfFrame) node->Abandon();
    for (auto& wait : timed) wait.node->Abandon();
    for (auto& weak : external)
      if (auto node = weak.lock()) node->Abandon();
    // `posted` and `doomed` destroy their frames as they go out of scope.
  }
  Log::Error("Scheduler::Reset: frames kept registering new waits while being destroyed");
}

void Scheduler::PostResume(std::coroutine_handle<> frame) {
  std::lock_guard lock(S().mutex);
  S().posted.push_back({{}, OwnedFrame(frame)});
}

void Scheduler::DestroySoon(std::coroutine_handle<> frame) {
  std::lock_guard lock(S().mutex);
  S().doomed.emplace_back(frame);
}

void Scheduler::AddNextFrameWait(std::shared_ptr<detail::WaitNode> node) {
  const std::int64_t frame = Time::FrameCount();
  std::lock_guard lock(S().mutex);
  S().nextFrame.push_back({std::move(node), frame});
}

void Scheduler::AddEndOfFrameWait(std::shared_ptr<detail::WaitNode> node) {
  std::lock_guard lock(S().mutex);
  S().endOfFrame.push_back(std::move(node));
}

void Scheduler::AddTimedWait(std::shared_ptr<detail::WaitNode> node, Clock clock, double due,
                             std::function<bool()> condition, double interval) {
  std::lock_guard lock(S().mutex);
  S().timed.push_back({std::move(node), clock, due, std::move(condition), interval});
}

void Scheduler::AddExternalWait(std::weak_ptr<detail::WaitNode> node) {
  std::lock_guard lock(S().mutex);
  S().external.push_back(std::move(node));
}

std::size_t Scheduler::PendingCount() const {
  std::size_t count = 0;
  std::vector<std::weak_ptr<WaitNode>> external;
  {
    std::lock_guard lock(S().mutex);
    count = S().posted.size() + S().doomed.size();
    for (const auto& wait : S().nextFrame) count += wait.node->IsClaimed() ? 0 : 1;
    for (const auto& node : S().endOfFrame) count += node->IsClaimed() ? 0 : 1;
    for (const auto& wait : S().timed) count += wait.node->IsClaimed() ? 0 : 1;
    external = S().external;
  }
  // Locked outside the mutex: dropping the last reference to a node takes the mutex again.
  for (const auto& weak : external) {
    auto node = weak.lock();
    count += node && !node->IsClaimed() ? 1 : 0;
  }
  return count;
}

}  // namespace engine

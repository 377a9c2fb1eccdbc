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
namespace {

std::atomic<std::uint64_t> gNextWaitOrder{0};

// The innermost Resume running on this thread: where a finishing task leaves its continuation.
struct ResumeLoop {
  std::coroutine_handle<> next;
};
thread_local ResumeLoop* tLoop = nullptr;

}  // namespace

WaitNode::WaitNode(std::coroutine_handle<> frame, std::stop_token token)
    : frame_(frame.address()),
      token_(std::move(token)),
      order_(gNextWaitOrder.fetch_add(1, std::memory_order_relaxed)) {}

WaitNode::~WaitNode() {
  // First: a stop request on another thread may be claiming the frame right now.
  onStop_.reset();
  // Nobody is left to resume the frame: it can never go on, so it goes.
  if (auto frame = Claim()) Scheduler::Main().DestroySoon(frame);
}

void WaitNode::Arm() {
  if (token_.stop_possible()) onStop_.emplace(token_, OnStop{this});
}

void WaitNode::OnStop::operator()() const noexcept {
  auto frame = node->Claim();
  if (!frame) return;
  node->outcome_ = CanceledError();
  Scheduler::Main().AddCanceled(frame, node->order_);
}

std::coroutine_handle<> WaitNode::Claim() {
  void* frame = frame_.exchange(nullptr, std::memory_order_acq_rel);
  return frame ? std::coroutine_handle<>::from_address(frame) : std::coroutine_handle<>();
}

bool WaitNode::ResumeNow(std::exception_ptr outcome) {
  auto frame = TakeFrame(std::move(outcome));
  if (!frame) return false;
  Resume(frame);
  return true;
}

std::coroutine_handle<> WaitNode::TakeFrame(std::exception_ptr outcome) {
  auto frame = Claim();
  if (frame) outcome_ = std::move(outcome);
  return frame;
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

void ResumeOnMain(const std::shared_ptr<WaitNode>& node, std::exception_ptr outcome) {
  if (Scheduler::Main().IsMainThread()) {
    node->ResumeNow(std::move(outcome));
  } else {
    Scheduler::Main().PostResume(node, std::move(outcome));
  }
}

void Resume(std::coroutine_handle<> frame) {
  ResumeLoop loop;
  struct Restore {
    ResumeLoop* outer;
    ~Restore() { tLoop = outer; }
  } restore{std::exchange(tLoop, &loop)};
  for (auto next = frame; next; next = std::exchange(loop.next, {})) next.resume();
}

std::coroutine_handle<> TransferTo(std::coroutine_handle<> next) {
  // GCC turns a returned handle into a tail call only when optimising; the loop keeps debug and
  // sanitizer builds flat as well.
  if (tLoop == nullptr || tLoop->next) return next;
  tLoop->next = next;
  return std::noop_coroutine();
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

  std::coroutine_handle<> Release() { return std::exchange(frame_, {}); }

 private:
  void Reset() {
    if (frame_) std::exchange(frame_, {}).destroy();
  }
  std::coroutine_handle<> frame_;
};

struct Posted {
  std::function<void()> work;
  NodePtr node;  // a resumption posted from another thread, when there is no work
  std::exception_ptr outcome;
};

struct Canceled {
  std::uint64_t order;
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

// Everything the scheduler holds, so that Reset takes it all in one go.
struct Pending {
  std::vector<Posted> posted;
  std::vector<Canceled> canceled;
  std::vector<OwnedFrame> doomed;
  std::vector<FrameWait> nextFrame;
  std::vector<NodePtr> endOfFrame;
  std::vector<TimedWait> timed;
  std::vector<std::weak_ptr<WaitNode>> external;

  template <typename F>
  void ForEachList(F&& f) {
    f(posted);
    f(canceled);
    f(doomed);
    f(nextFrame);
    f(endOfFrame);
    f(timed);
    f(external);
  }
};

// The wait an entry holds, if any; frames held outright go with their list.
NodePtr NodeOf(const Posted& p) { return p.node; }
NodePtr NodeOf(const Canceled&) { return nullptr; }
NodePtr NodeOf(const OwnedFrame&) { return nullptr; }
NodePtr NodeOf(const FrameWait& w) { return w.node; }
NodePtr NodeOf(const NodePtr& node) { return node; }
NodePtr NodeOf(const TimedWait& w) { return w.node; }
NodePtr NodeOf(const std::weak_ptr<WaitNode>& weak) { return weak.lock(); }

struct State {
  mutable std::mutex mutex;
  Pending pending;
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
    auto doomed = Take(S().pending.doomed);
    if (doomed.empty()) return;
    // Destroying a frame can doom the frames that waited on it; the loop takes those too.
    doomed.clear();
  }
}

void RunPosted() {
  auto posted = Take(S().pending.posted);
  for (auto& item : posted) {
    if (item.node) {
      item.node->ResumeNow(std::move(item.outcome));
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
  auto waits = Take(S().pending.nextFrame);
  std::vector<FrameWait> kept;
  for (auto& wait : waits) {
    if (wait.node->IsClaimed()) continue;
    if (frame > wait.frame) {
      wait.node->ResumeNow();
    } else {
      kept.push_back(std::move(wait));
    }
  }
  Restore(S().pending.nextFrame, kept);
}

void RunTimedWaits() {
  auto waits = Take(S().pending.timed);
  std::vector<TimedWait> kept;
  for (auto& wait : waits) {
    if (wait.node->IsClaimed()) continue;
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
  Restore(S().pending.timed, kept);
}

// External waits are resumed by others; this only forgets the ones that are over.
void PruneExternalWaits() {
  auto waits = Take(S().pending.external);
  std::vector<std::weak_ptr<WaitNode>> kept;
  for (auto& weak : waits) {
    auto node = weak.lock();
    if (node && !node->IsClaimed()) kept.push_back(std::move(weak));
  }
  Restore(S().pending.external, kept);
}

}  // namespace

Scheduler& Scheduler::Main() {
  static Scheduler scheduler;
  return scheduler;
}

void Scheduler::Post(std::function<void()> work) {
  if (!work) return;
  std::lock_guard lock(S().mutex);
  S().pending.posted.push_back({std::move(work), {}, {}});
}

void Scheduler::BindToCurrentThread() { gMainThread.store(std::this_thread::get_id()); }
bool Scheduler::IsMainThread() const { return std::this_thread::get_id() == gMainThread.load(); }

void Scheduler::RunFramePhase() {
  DestroyDoomed();
  RunCancellations();
  RunPosted();
  RunNextFrameWaits();
  RunTimedWaits();
  PruneExternalWaits();
}

void Scheduler::RunEndOfFramePhase() {
  RunCancellations();
  auto waits = Take(S().pending.endOfFrame);
  for (auto& node : waits) node->ResumeNow();
}

void Scheduler::RunCancellations() {
  for (;;) {
    auto canceled = Take(S().pending.canceled);
    if (canceled.empty()) return;
    std::stable_sort(canceled.begin(), canceled.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
    for (auto& entry : canceled) detail::Resume(entry.frame.Release());
  }
}

void Scheduler::Reset() {
  // Destroying a frame runs its destructors, which may drop further waits (the frames that
  // awaited it) or even register new ones; repeat until nothing is left, within reason.
  constexpr int kMaxRounds = 64;
  for (int round = 0; round < kMaxRounds; ++round) {
    Pending taken;
    {
      std::lock_guard lock(S().mutex);
      std::swap(taken, S().pending);
    }
    bool empty = true;
    taken.ForEachList([&empty](const auto& list) { empty = empty && list.empty(); });
    if (empty) return;
    taken.ForEachList([](const auto& list) {
      for (const auto& entry : list)
        if (auto node = NodeOf(entry)) node->Abandon();
    });
    // Frames held outright are destroyed as `taken` goes out of scope.
  }
  Log::Error("Scheduler::Reset: frames kept registering new waits while being destroyed");
}

void Scheduler::PostResume(std::shared_ptr<detail::WaitNode> node, std::exception_ptr outcome) {
  std::lock_guard lock(S().mutex);
  S().pending.posted.push_back({{}, std::move(node), std::move(outcome)});
}

void Scheduler::DestroySoon(std::coroutine_handle<> frame) {
  std::lock_guard lock(S().mutex);
  S().pending.doomed.emplace_back(frame);
}

void Scheduler::AddNextFrameWait(std::shared_ptr<detail::WaitNode> node) {
  const std::int64_t frame = Time::FrameCount();
  std::lock_guard lock(S().mutex);
  S().pending.nextFrame.push_back({std::move(node), frame});
}

void Scheduler::AddEndOfFrameWait(std::shared_ptr<detail::WaitNode> node) {
  std::lock_guard lock(S().mutex);
  S().pending.endOfFrame.push_back(std::move(node));
}

void Scheduler::AddTimedWait(std::shared_ptr<detail::WaitNode> node, Clock clock, double due,
                             std::function<bool()> condition, double interval) {
  std::lock_guard lock(S().mutex);
  S().pending.timed.push_back({std::move(node), clock, due, std::move(condition), interval});
}

void Scheduler::AddCanceled(std::coroutine_handle<> frame, std::uint64_t order) {
  std::lock_guard lock(S().mutex);
  S().pending.canceled.push_back({order, OwnedFrame(frame)});
}

void Scheduler::AddExternalWait(std::weak_ptr<detail::WaitNode> node) {
  std::lock_guard lock(S().mutex);
  S().pending.external.push_back(std::move(node));
}

std::size_t Scheduler::PendingCount() const {
  std::size_t count = 0;
  std::vector<std::weak_ptr<WaitNode>> external;
  {
    std::lock_guard lock(S().mutex);
    const Pending& pending = S().pending;
    count = pending.posted.size() + pending.canceled.size() + pending.doomed.size();
    for (const auto& wait : pending.nextFrame) count += wait.node->IsClaimed() ? 0 : 1;
    for (const auto& node : pending.endOfFrame) count += node->IsClaimed() ? 0 : 1;
    for (const auto& wait : pending.timed) count += wait.node->IsClaimed() ? 0 : 1;
    external = pending.external;
  }
  // Locked outside the mutex: dropping the last reference to a node takes the mutex again.
  for (const auto& weak : external) {
    auto node = weak.lock();
    count += node && !node->IsClaimed() ? 1 : 0;
  }
  return count;
}

}  // namespace engine

#pragma once

#include <atomic>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

namespace engine {

namespace detail {

// A suspended coroutine and the one right to resume it. Whoever may resume it (a scheduler list,
// a task's continuation list, a stop request) holds the node; the first to claim the frame
// resumes or destroys it, the others find it taken. A frame that nobody can resume any more is
// destroyed, so an abandoned wait never leaks its coroutine.
class WaitNode {
 public:
  WaitNode(std::coroutine_handle<> frame, std::stop_token token);
  ~WaitNode();
  WaitNode(const WaitNode&) = delete;
  WaitNode& operator=(const WaitNode&) = delete;

  // Lets a stop request claim the frame, which then goes on with OperationCanceled at the next
  // Scheduler::RunCancellations. Call it before handing the node to whoever resumes it; a token
  // stopped already claims the frame at once.
  void Arm();

  bool IsClaimed() const { return frame_.load(std::memory_order_acquire) == nullptr; }

  // Claims the frame and resumes it at once (main thread only). `outcome`, when set, is thrown
  // from the wait. False when someone else claimed it first.
  bool ResumeNow(std::exception_ptr outcome = nullptr);
  // Claims the frame and hands it back for the caller to resume (symmetric transfer); null when
  // someone else claimed it first.
  std::coroutine_handle<> TakeFrame(std::exception_ptr outcome = nullptr);
  // Claims the frame and has it destroyed without resuming it.
  bool Abandon();
  // Takes the frame back for a waiter that found it need not suspend after all.
  bool Reclaim() { return Claim() != nullptr; }

  // In the resumed coroutine: throws what the resumer handed over.
  void RethrowOutcome() const;

 private:
  struct OnStop {
    WaitNode* node;
    void operator()() const noexcept;
  };
  std::coroutine_handle<> Claim();

  std::atomic<void*> frame_;
  std::stop_token token_;
  // Written by the claimer before it resumes the frame, read by the frame after resuming.
  std::exception_ptr outcome_;
  // When the wait began; stop requests resume their frames in this order.
  std::uint64_t order_;
  std::optional<std::stop_callback<OnStop>> onStop_;
};

// As WaitNode::ResumeNow on the main thread; from another thread the resumption is posted to the
// main thread, where the frame is claimed only when the post runs (a stop requested meanwhile
// wins).
void ResumeOnMain(const std::shared_ptr<WaitNode>& node, std::exception_ptr outcome = nullptr);

// Resumes `frame` on this thread. A continuation a finishing task hands over meanwhile runs in a
// loop here instead of on top of the stack, so long chains of awaits cost no stack depth.
void Resume(std::coroutine_handle<> frame);
// For a finishing task's final suspension: the frame to transfer to, or noop when a Resume loop
// on this thread takes `next` over.
std::coroutine_handle<> TransferTo(std::coroutine_handle<> next);

std::exception_ptr CanceledError();

}  // namespace detail

// The main thread's queue of resumptions. The frame loop drives it in two phases; other threads
// only post work and register or end waits.
class Scheduler {
 public:
  static Scheduler& Main();

  // Thread-safe; the work runs on the main thread in the next RunFramePhase.
  void Post(std::function<void()> work);

  // Binds the main thread to the calling thread.
  void BindToCurrentThread();
  bool IsMainThread() const;

  // "Resumed routines and tasks": stopped waits, posted work, next-frame waits, delays that are
  // due, polls.
  void RunFramePhase();
  // "End-of-frame waits".
  void RunEndOfFramePhase();
  // Main thread: resumes with OperationCanceled every wait a stop request has claimed, in the
  // order the waits began (a chain of awaits suspended together unwinds from the inside). The
  // phases start with it; RoutineHost::StopAll calls it so that a stop takes effect before it
  // returns.
  void RunCancellations();

  // Drops every pending wait; used when a runtime shuts down between tests.
  void Reset();

  // --- For the awaitables (engine/awaitables.h, engine/task.h); game code does not call these.
  // All are thread-safe (the frame count they note is the one Time value safe to read anywhere).
  // A wait registered while a phase runs is first looked at in a later phase.
  using Clock = double (*)();

  // Resumes the node's frame, unless claimed by then, in the next RunFramePhase.
  void PostResume(std::shared_ptr<detail::WaitNode> node, std::exception_ptr outcome);
  // Destroys `frame` (whose ownership passes here) at the next RunFramePhase or Reset.
  void DestroySoon(std::coroutine_handle<> frame);
  // Resumes in the first RunFramePhase of a later frame (by Time::FrameCount()).
  void AddNextFrameWait(std::shared_ptr<detail::WaitNode> node);
  // Resumes in the next RunEndOfFramePhase that starts after this call.
  void AddEndOfFrameWait(std::shared_ptr<detail::WaitNode> node);
  // Resumes once clock() reaches `due`. With a condition: resumes when it holds, testing it each
  // `interval` seconds of the clock; whatever the condition throws is thrown from the wait.
  void AddTimedWait(std::shared_ptr<detail::WaitNode> node, Clock clock, double due,
                    std::function<bool()> condition = {}, double interval = 0);
  // A wait resumed by someone else (a task's completion, a stop request); the scheduler only
  // destroys it on Reset.
  void AddExternalWait(std::weak_ptr<detail::WaitNode> node);
  // A frame a stop request claimed; `order` is when its wait began.
  void AddCanceled(std::coroutine_handle<> frame, std::uint64_t order);

  // Waits not yet resumed, posted work and frames waiting to be destroyed; for tests.
  std::size_t PendingCount() const;
};

}  // namespace engine

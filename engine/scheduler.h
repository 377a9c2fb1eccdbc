#pragma once

#include <atomic>
#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <stop_token>

namespace engine {

namespace detail {

// A suspended coroutine and the one right to resume it. Whoever may resume it (a scheduler list,
// a task's continuation list, several at once for a cancellable wait) holds the node; the first
// to Claim the frame resumes or destroys it, the others find it taken. A frame that nobody can
// resume any more is destroyed, so an abandoned wait never leaks its coroutine.
class WaitNode {
 public:
  WaitNode(std::coroutine_handle<> frame, std::stop_token token);
  ~WaitNode();
  WaitNode(const WaitNode&) = delete;
  WaitNode& operator=(const WaitNode&) = delete;

  bool IsClaimed() const { return frame_.load(std::memory_order_acquire) == nullptr; }
  bool StopRequested() const { return token_.stop_requested(); }

  // Claims the frame and resumes it at once (main thread only). `outcome`, when set, is thrown
  // from the wait. False when someone else claimed it first.
  bool ResumeNow(std::exception_ptr outcome = nullptr);
  // As ResumeNow on the main thread; from another thread the resumption is posted to it.
  bool ResumeOnMain(std::exception_ptr outcome = nullptr);
  // Claims the frame and has it destroyed without resuming it.
  bool Abandon();
  // Takes the frame back for a waiter that found it need not suspend after all.
  bool Reclaim() { return Claim() != nullptr; }

  // In the resumed coroutine: throws what the resumer handed over.
  void RethrowOutcome() const;

 private:
  std::coroutine_handle<> Claim();

  std::atomic<void*> frame_;
  std::stop_token token_;
  // Written by the claimer before it resumes the frame, read by the frame after resuming.
  std::exception_ptr outcome_;
};

std::exception_ptr CanceledError();

}  // namespace detail

// The main thread's queue of resumptions. The frame loop drives it in two phases; other threads
// only Post. (Interface fixed; the async module fills in the waits behind it.)
class Scheduler {
 public:
  static Scheduler& Main();

  // Thread-safe; the work runs on the main thread in the next RunFramePhase.
  void Post(std::function<void()> work);

  // Binds the main thread to the calling thread.
  void BindToCurrentThread();
  bool IsMainThread() const;

  // "Resumed routines and tasks": posted work, next-frame waits, delays that are due, polls.
  void RunFramePhase();
  // "End-of-frame waits".
  void RunEndOfFramePhase();

  // Drops every pending wait; used when a runtime shuts down between tests.
  void Reset();

  // --- For the awaitables (engine/awaitables.h, engine/task.h); game code does not call these.
  // All are thread-safe. A wait registered while a phase runs is first looked at in a later phase.
  using Clock = double (*)();

  // Resumes `frame` (whose ownership passes here) in the next RunFramePhase.
  void PostResume(std::coroutine_handle<> frame);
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
  // A wait resumed by someone else (a task's completion); the scheduler only ends it on a stop
  // request and destroys it on Reset.
  void AddExternalWait(std::weak_ptr<detail::WaitNode> node);

  // Waits not yet resumed, posted work and frames waiting to be destroyed; for tests.
  std::size_t PendingCount() const;
};

}  // namespace engine

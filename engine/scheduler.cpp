#include "engine/scheduler.h"

#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {
std::mutex gMutex;
std::vector<std::function<void()>> gPosted;
std::thread::id gMainThread = std::this_thread::get_id();
}  // namespace

Scheduler& Scheduler::Main() {
  static Scheduler scheduler;
  return scheduler;
}

void Scheduler::Post(std::function<void()> work) {
  std::lock_guard lock(gMutex);
  gPosted.push_back(std::move(work));
}

void Scheduler::BindToCurrentThread() { gMainThread = std::this_thread::get_id(); }
bool Scheduler::IsMainThread() const { return std::this_thread::get_id() == gMainThread; }

void Scheduler::RunFramePhase() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(gMutex);
    work.swap(gPosted);
  }
  for (auto& w : work) w();
}

void Scheduler::RunEndOfFramePhase() {}

void Scheduler::Reset() {
  std::lock_guard lock(gMutex);
  gPosted.clear();
}

}  // namespace engine

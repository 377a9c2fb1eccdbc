#include "foundation/threading_utility.h"

#include <mutex>

namespace KorvixGames {
namespace {

std::mutex gMutex;

std::stop_source& Source() {
  static std::stop_source source;
  return source;
}

}  // namespace

std::stop_token ThreadingUtility::QuitToken() {
  std::lock_guard lock(gMutex);
  return Source().get_token();
}

void ThreadingUtility::RequestQuit() {
  std::stop_source source;
  {
    std::lock_guard lock(gMutex);
    source = Source();
  }
  // Outside the lock: stop callbacks run here and may ask for the token themselves.
  source.request_stop();
}

void ThreadingUtility::ResetForTests() {
  std::lock_guard lock(gMutex);
  Source() = std::stop_source();
}

}  // namespace KorvixGames

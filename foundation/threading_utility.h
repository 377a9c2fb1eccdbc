#pragma once

#include <stop_token>

namespace KorvixGames {

// The application's quit signal for code that runs off the main thread (the database workers
// drain their queues and stop on it).
class ThreadingUtility {
 public:
  // Cancelled once the application quits. Safe to call from any thread.
  static std::stop_token QuitToken();

  // The quit path calls this once, after the last saves have been queued.
  static void RequestQuit();

  // Tests only: a fresh, uncancelled token for whatever is created next. Tokens handed out
  // earlier keep their old state.
  static void ResetForTests();
};

}  // namespace KorvixGames

/*
 * Checks that a quit requested on another thread cancels tokens handed out before and after it,
 * and that a test reset affects new tokens only.
 */
#include "foundation/threading_utility.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stop_token>
#include <thread>

namespace KorvixGames {
namespace {

TEST(ThreadingUtility, QuitCancelsEveryTokenAndWakesItsCallbacksOnce) {
  ThreadingUtility::ResetForTests();
  const std::stop_token before = ThreadingUtility::QuitToken();
  std::atomic<int> woken{0};
  std::stop_callback callback(before, [&] { ++woken; });
  EXPECT_FALSE(before.stop_requested());

  std::thread quitter([] { ThreadingUtility::RequestQuit(); });
  quitter.join();
  // Stop is already requested, so this second call runs no callbacks and woken stays at 1.
  ThreadingUtility::RequestQuit();
  EXPECT_TRUE(before.stop_requested());
  EXPECT_TRUE(ThreadingUtility::QuitToken().stop_requested()) << "a token asked for after the quit";
  EXPECT_EQ(woken.load(), 1);

  ThreadingUtility::ResetForTests();
  EXPECT_FALSE(ThreadingUtility::QuitToken().stop_requested());
  EXPECT_TRUE(before.stop_requested()) << "earlier tokens keep their state";
}

}  // namespace
}  // namespace KorvixGames

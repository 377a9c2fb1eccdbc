/*
 * Formats the calling thread's frames as text, cut off at kMaxFrames, and returns an empty string
 * when their symbols cannot be had.
 */
#include "services/analytics/stack_trace.h"

#include <execinfo.h>

#include <cstdlib>

namespace KorvixGames::Firebase::Analytics::Wrappers {

namespace {
constexpr int kMaxFrames = 64;
}

std::string CurrentStackTrace(int skip) {
  void* frames[kMaxFrames];
  const int count = ::backtrace(frames, kMaxFrames);
  char** symbols = ::backtrace_symbols(frames, count);
  std::string trace;
  if (!symbols) return trace;
  // Frame 0 is this function itself, so skip = 2 starts the text at frame 3.
  for (int i = 1 + skip; i < count; ++i) {
    trace += symbols[i];
    trace += '\n';
  }
  // backtrace_symbols returns one allocated block holding the array and its strings, so a single
  // free releases both.
  std::free(symbols);
  return trace;
}

}  // namespace KorvixGames::Firebase::Analytics::Wrappers

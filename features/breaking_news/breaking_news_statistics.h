#pragma once

#include <string>

namespace BreakingNews {

// What one cut-scene reports at its end.
struct BreakingNewsStatistics {
  std::string BreakingNewsName;
  int touchCounter = 0;
  bool skip = false;
};

}  // namespace BreakingNews

#pragma once

namespace Plumvale2::GameEconomy::UI {

// Registers the status bar's template "BranchStatusBar" in the current runtime. Sizes are world
// units: the bar stands under the tree's world-space canvas, or on its own canvas without one.
class BranchStatusTemplates {
 public:
  static constexpr const char* kBranchStatusBar = "BranchStatusBar";
  static constexpr float kWidth = 2.6f;
  static constexpr float kHeight = 0.62f;

  static void Register();
};

}  // namespace Plumvale2::GameEconomy::UI

#pragma once

#include <string>
#include <vector>

namespace Plumvale2::Tree {

// The templates of the tree's views, registered in the current runtime under the names the data
// uses: the branches of every tier and stage ("Tier{n}_Stage{m}_Branch"), "TreeTop", the fruit
// ("AppleFruit", ...), the floating texts ("ProfitText", "ProductProfitText",
// "CurrencyAddedFeedback"), the touch particle, each overseer's image on a tree top (its
// AllocatedImagePrefab, read from the overseer configurations) and the empty place.
//
// Sizes are world units; the pictures are drawn at kPixelsPerUnit picture units per world unit,
// so the points data/Sprites/README.md gives (sockets, fruit slots, plinth) place the parts.
class TreeViewTemplates {
 public:
  static constexpr float kPixelsPerUnit = 100;
  static constexpr int kTiers = 3;
  static constexpr int kStages = 3;
  static constexpr const char* kTreeTop = "TreeTop";
  static constexpr const char* kProfitText = "ProfitText";
  static constexpr const char* kProductProfitText = "ProductProfitText";
  static constexpr const char* kCurrencyAddedFeedback = "CurrencyAddedFeedback";
  static constexpr const char* kTouchParticle = "BranchTouchParticle";
  static constexpr const char* kOverseerEmptyImage = "OverseerEmptyImage";
  // The overseer image's parts: the object with the assign button, its press canvas, and the
  // groups of its two states with their buttons.
  static constexpr const char* kOverseerAssignButton = "OverseerAssignButton";
  static constexpr const char* kOverseerAssignCanvas = "OverseerAssignCanvas";
  static constexpr const char* kOverseerSwitchGroup = "SwitchButtonGroup";
  static constexpr const char* kOverseerSwitchButton = "TreeTopSwitchButton";
  static constexpr const char* kOverseerAssignGroup = "AssignButtonGroup";
  static constexpr const char* kOverseerAssignPress = "TreeTopAssignButton";
  // A branch's sparkles while its tier has an overseer (hidden otherwise).
  static constexpr const char* kOverseerParticles = "OverseerParticles";
  // Draw order of the world's pictures.
  static constexpr int kBranchOrder = 10;
  static constexpr int kOverseerParticlesOrder = 15;
  static constexpr int kTopOrder = 12;
  static constexpr int kFruitOrder = 20;
  static constexpr int kOverseerOrder = 30;
  static constexpr int kTextCanvasOrder = 50;

  static void Register();
  // Every name Register() registers.
  static std::vector<std::string> Names();
};

}  // namespace Plumvale2::Tree

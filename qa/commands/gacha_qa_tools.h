#pragma once

#include <string>

namespace QAToolsPanel {
class QAToolsRegistry;
}

namespace Plumvale2::Gacha::QATools {

// Category "Gacha": draws, fame points, and one chosen overseer's token with its cut-scene.
class GachaQATools {
 public:
  static constexpr const char* kCategory = "Gacha";
  static void DrawFreeGacha();
  static void DrawCommonGacha();
  static void AddCurrencyPoints();
  static void DisplaySpecificOverseerGacha(std::string overseerId);
  // The buttons "Get <display name>" read the names from the overseer configuration.
  static void Register(QAToolsPanel::QAToolsRegistry& registry);
};

}  // namespace Plumvale2::Gacha::QATools

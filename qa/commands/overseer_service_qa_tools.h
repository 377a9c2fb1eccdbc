#pragma once

namespace QAToolsPanel {
class QAToolsRegistry;
}

namespace Plumvale2::OverseerService::QATools {

// Category "Overseer": tokens, levels and tier places of every overseer. Random picks draw from
// engine::Random::Default(), which tests seed.
class OverseerServiceQATools {
 public:
  static constexpr const char* kCategory = "Overseer";
  static void ListAllOverseers();
  static void AddTokens(int tokenCount);
  static void AddTokensRandom(int tokenCount);
  static void RemoveTokens(int tokenCount);
  static void LockAndRemoveAll();
  static void LevelAllUnlockedOverseers();
  static void EquipRandomOverseers();
  static void UnequipAllOverseers();
  static void Register(QAToolsPanel::QAToolsRegistry& registry);
};

}  // namespace Plumvale2::OverseerService::QATools

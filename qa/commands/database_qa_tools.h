#pragma once

#include <string>

#include "engine/task.h"

namespace QAToolsPanel {
class QAToolsRegistry;
}

namespace KorvixGames::Database::Tools {

// Category "database": wipes and snapshots of the saves, through ISnapshotStore.
class DatabaseQATools {
 public:
  static constexpr const char* kCategory = "database";
  // The engine's name for the player preferences, as the button "clear <name>" shows it.
  static constexpr const char* kPlayerPrefsName = "PlayerPrefs";

  static void ClearDbQaTool();
  static void ClearPlayerPrefsQaTool();
  static void ClearPersistentDataQaTool();
  // "snapshot n" with OK in green or EMPTY in red.
  static std::string SlotText(int slot, bool exists);
  static engine::Task<std::string> SlotLabel(int slot);
  static void SaveSlot(int slot);
  static void ClearSlot(int slot);
  static void LoadSlot(int slot);
  static void Register(QAToolsPanel::QAToolsRegistry& registry);
};

}  // namespace KorvixGames::Database::Tools

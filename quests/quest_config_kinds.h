#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/json_fields.h"
#include "quests/quest_entry.h"
#include "quests/quest_goal_config.h"
#include "quests/quest_result_entry.h"

namespace Quests::Persistence {

// The record classes a rank configuration may hold, by name. A configured quest entry, goal
// config or result entry names its class in the member "$type" (the base class when absent), as
// the editor's serializer would; each class has a reader that fills a new record from its JSON.
// The library's own classes are always known; the game adds its derived ones at start-up, before
// the quest manager is created.
class QuestConfigKinds {
 public:
  using Json = nlohmann::ordered_json;
  using Fields = engine::JsonFields<Json>;
  using EntryReader = std::function<std::shared_ptr<QuestEntry>(const Fields&, const QuestConfigKinds&)>;
  using GoalConfigReader = std::function<std::shared_ptr<QuestGoalConfig>(const Fields&)>;
  using ResultEntryReader = std::function<std::shared_ptr<QuestResultEntry>(const Fields&)>;

  static constexpr const char* kTypeMember = "$type";

  // Knows "QuestEntry", "QuestGoalConfig" and "QuestResultEntry".
  QuestConfigKinds();

  // The process-wide set the quest persistence reads the shipped configuration with.
  static QuestConfigKinds& Registered();

  // Adding a name again replaces its reader.
  void AddQuestEntryKind(const std::string& name, EntryReader reader);
  void AddGoalConfigKind(const std::string& name, GoalConfigReader reader);
  void AddResultEntryKind(const std::string& name, ResultEntryReader reader);

  // An unknown class name or a member of the wrong type throws engine::JsonRecordError.
  std::shared_ptr<QuestEntry> ReadQuestEntry(const Json& json, const std::string& recordName) const;
  std::shared_ptr<QuestGoalConfig> ReadGoalConfig(const Json& json, const std::string& recordName) const;
  std::shared_ptr<QuestResultEntry> ReadResultEntry(const Json& json, const std::string& recordName) const;
  QuestResultList ReadResultList(const Fields& fields, const char* member) const;

  // The members of the base classes, for the readers of derived ones.
  static void ReadEntryMembers(const Fields& fields, const QuestConfigKinds& kinds, QuestEntry& entry);
  static void ReadGoalConfigMembers(const Fields& fields, QuestGoalConfig& config);
  static void ReadResultEntryMembers(const Fields& fields, QuestResultEntry& entry);

 private:
  static std::string KindOf(const Fields& fields, const char* baseKind);

  std::map<std::string, EntryReader> entryKinds;
  std::map<std::string, GoalConfigReader> goalConfigKinds;
  std::map<std::string, ResultEntryReader> resultEntryKinds;
};

}  // namespace Quests::Persistence

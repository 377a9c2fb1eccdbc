/*
 * Turns rank data from JSON into RankEntry records and lists what is wrong with them. Load fetches
 * the resource and hands it to FromJson, which reads each rank through ReadRank. Errors of
 * structure throw while reading; Validate is a separate pass that the caller has to run, and it
 * returns messages instead of throwing.
 */
#include "quests/quest_rank_config.h"

#include <cmath>
#include <set>
#include <stdexcept>

#include "engine/resources.h"

namespace Quests::Persistence {
namespace {

using Json = QuestConfigKinds::Json;
using Fields = QuestConfigKinds::Fields;

// The name is the path of the record so far, such as QuestRankConfig.Ranks[0], and grows with each
// level so that an error can tell its place. A rank without Quests is accepted and has no entries.
RankEntry ReadRank(const Json& json, const std::string& name, const QuestConfigKinds& kinds) {
  const Fields fields(json, name);
  RankEntry rank;
  if (fields.Has("Quests")) {
    const Fields questsFields(fields.At("Quests"), name + ".Quests");
    questsFields.ReadArray("QuestEntries", rank.Quests.QuestEntries,
                           [&kinds](const Json& element, const std::string& elementName) {
                             return std::shared_ptr<const QuestEntry>(kinds.ReadQuestEntry(element, elementName));
                           });
  }
  rank.QuestResults = kinds.ReadResultList(fields, "QuestResults");
  return rank;
}

void ValidateResults(const QuestResultList& results, const std::string& owner, std::vector<std::string>& problems) {
  for (std::size_t i = 0; i < results.size(); ++i) {
    if (!results[i] || results[i]->ResultCommand.empty())
      problems.push_back(owner + ": result " + std::to_string(i) + " has no ResultCommand");
  }
}

}  // namespace

QuestRankConfig QuestRankConfig::FromJson(const Json& json, const QuestConfigKinds& kinds) {
  const Fields fields(json, "QuestRankConfig");
  QuestRankConfig config;
  fields.ReadArray("Ranks", config.Ranks,
                   [&kinds](const Json& element, const std::string& name) { return ReadRank(element, name, kinds); });
  return config;
}

QuestRankConfig QuestRankConfig::Load(std::string_view resourcePath, const QuestConfigKinds& kinds) {
  const auto json = engine::Resources::LoadJson(resourcePath);
  if (!json) throw std::runtime_error(kMissingMessage);
  return FromJson(*json, kinds);
}

// One set of ids serves all ranks, so a repeat in a later rank is found too. Empty ids are
// reported but not inserted, so a second empty one isn't also called repeated.
std::vector<std::string> QuestRankConfig::Validate() const {
  std::vector<std::string> problems;
  std::set<std::string> ids;
  for (std::size_t r = 0; r < Ranks.size(); ++r) {
    const std::string rankName = "rank " + std::to_string(r);
    const auto& entries = Ranks[r].Quests.QuestEntries;
    for (std::size_t q = 0; q < entries.size(); ++q) {
      const auto& entry = entries[q];
      if (!entry) {
        problems.push_back(rankName + ": quest " + std::to_string(q) + " is empty");
        // The checks below dereference the entry, so a null one ends here.
        continue;
      }
      const std::string name = rankName + ", quest \"" + entry->QuestId + "\"";
      if (entry->QuestId.empty()) problems.push_back(rankName + ": quest " + std::to_string(q) + " has no QuestId");
      else if (!ids.insert(entry->QuestId).second) problems.push_back(name + ": the QuestId is used before");
      if (!entry->ActType || entry->ActType->Act.empty()) problems.push_back(name + ": no act");
      if (!entry->Context || entry->Context->Context.empty()) problems.push_back(name + ": no context");
      if (!entry->GoalConfig || entry->GoalConfig->Goal.empty()) problems.push_back(name + ": no goal");
      // The isfinite test catches NaN, for which Amount <= 0 is false, and positive infinity.
      if (!std::isfinite(entry->Amount) || entry->Amount <= 0) problems.push_back(name + ": the Amount is not positive");
      ValidateResults(entry->QuestResults, name, problems);
    }
    ValidateResults(Ranks[r].QuestResults, rankName, problems);
  }
  return problems;
}

}  // namespace Quests::Persistence

/*
 * Turns rank configuration JSON into quest entries, goal configs and result entries of the class
 * each record names. Each family has a map from class name to reader; a lookup finds the reader,
 * which then builds and fills the record. Reading an entry comes back through the registry for its
 * goal config and results, so a plain entry can hold derived parts. A kind must therefore be added
 * before a configuration that names it is read.
 */
#include "quests/quest_config_kinds.h"

#include <utility>

namespace Quests::Persistence {
namespace {

// Reads a key stored as a nested object with one text member. An absent object gives a null key,
// which is not the same as a key with empty text.
template <typename Key>
std::shared_ptr<const Key> ReadKey(const QuestConfigKinds::Fields& fields, const char* member, const char* keyMember) {
  if (!fields.Has(member)) return nullptr;
  // The longer record name lets an error point at the nested place: ActType inside a record named
  // "Entry" is reported as "Entry.ActType".
  const QuestConfigKinds::Fields keyFields(fields.At(member), fields.RecordName() + "." + member);
  std::string text;
  keyFields.Read(keyMember, text);
  return std::make_shared<const Key>(std::move(text));
}

}  // namespace

QuestConfigKinds::QuestConfigKinds() {
  // The registry comes in as an argument and is not captured, so the stored reader does not depend
  // on the address of the object that registered it.
  AddQuestEntryKind("QuestEntry", [](const Fields& fields, const QuestConfigKinds& kinds) {
    auto entry = std::make_shared<QuestEntry>();
    ReadEntryMembers(fields, kinds, *entry);
    return entry;
  });
  AddGoalConfigKind("QuestGoalConfig", [](const Fields& fields) {
    auto config = std::make_shared<QuestGoalConfig>();
    ReadGoalConfigMembers(fields, *config);
    return config;
  });
  AddResultEntryKind("QuestResultEntry", [](const Fields& fields) {
    auto entry = std::make_shared<QuestResultEntry>();
    ReadResultEntryMembers(fields, *entry);
    return entry;
  });
}

QuestConfigKinds& QuestConfigKinds::Registered() {
  // Built on the first call, so start-up code can add kinds without regard to the order in which
  // globals are initialized.
  static QuestConfigKinds kinds;
  return kinds;
}

void QuestConfigKinds::AddQuestEntryKind(const std::string& name, EntryReader reader) {
  entryKinds[name] = std::move(reader);
}

void QuestConfigKinds::AddGoalConfigKind(const std::string& name, GoalConfigReader reader) {
  goalConfigKinds[name] = std::move(reader);
}

void QuestConfigKinds::AddResultEntryKind(const std::string& name, ResultEntryReader reader) {
  // Assignment through the index overwrites an existing reader, where emplace would keep the old
  // one. GameQuestKinds counts on this to put its stricter "QuestResultEntry" reader in place.
  resultEntryKinds[name] = std::move(reader);
}

std::string QuestConfigKinds::KindOf(const Fields& fields, const char* baseKind) {
  // Preset to the base class, which stays when the record has no "$type".
  std::string kind = baseKind;
  fields.Read(kTypeMember, kind);
  return kind;
}

std::shared_ptr<QuestEntry> QuestConfigKinds::ReadQuestEntry(const Json& json, const std::string& recordName) const {
  const Fields fields(json, recordName);
  const std::string kind = KindOf(fields, "QuestEntry");
  const auto it = entryKinds.find(kind);
  // Fail throws, so the end iterator is never dereferenced on the next line.
  if (it == entryKinds.end()) fields.Fail(kTypeMember, "unknown quest entry class \"" + kind + "\"");
  return it->second(fields, *this);
}

std::shared_ptr<QuestGoalConfig> QuestConfigKinds::ReadGoalConfig(const Json& json,
                                                                  const std::string& recordName) const {
  const Fields fields(json, recordName);
  const std::string kind = KindOf(fields, "QuestGoalConfig");
  const auto it = goalConfigKinds.find(kind);
  if (it == goalConfigKinds.end()) fields.Fail(kTypeMember, "unknown goal config class \"" + kind + "\"");
  return it->second(fields);
}

std::shared_ptr<QuestResultEntry> QuestConfigKinds::ReadResultEntry(const Json& json,
                                                                    const std::string& recordName) const {
  const Fields fields(json, recordName);
  const std::string kind = KindOf(fields, "QuestResultEntry");
  const auto it = resultEntryKinds.find(kind);
  if (it == resultEntryKinds.end()) fields.Fail(kTypeMember, "unknown result entry class \"" + kind + "\"");
  return it->second(fields);
}

QuestResultList QuestConfigKinds::ReadResultList(const Fields& fields, const char* member) const {
  QuestResultList results;
  fields.ReadArray(member, results, [this](const Json& element, const std::string& name) {
    return std::shared_ptr<const QuestResultEntry>(ReadResultEntry(element, name));
  });
  return results;
}

void QuestConfigKinds::ReadEntryMembers(const Fields& fields, const QuestConfigKinds& kinds, QuestEntry& entry) {
  fields.Read("QuestId", entry.QuestId);
  entry.ActType = ReadKey<QuestActType>(fields, "ActType", "Act");
  fields.Read("Amount", entry.Amount);
  // The object and its text member share one name, so the text sits at Context.Context.
  entry.Context = ReadKey<QuestContext>(fields, "Context", "Context");
  // Without this member the entry keeps no goal config, and Quest::LoadGoals then makes a goal
  // with empty text.
  if (fields.Has("GoalConfig"))
    entry.GoalConfig = kinds.ReadGoalConfig(fields.At("GoalConfig"), fields.RecordName() + ".GoalConfig");
  fields.Read("IsHiddenFromUI", entry.IsHiddenFromUI);
  fields.Read("QuestLocalizationTag", entry.QuestLocalizationTag);
  fields.Read("QuestAdditionalDescription", entry.QuestAdditionalDescription);
  fields.Read("QuestIcon", entry.QuestIcon);
  fields.Read("HasRetroactiveProgress", entry.HasRetroactiveProgress);
  entry.QuestResults = kinds.ReadResultList(fields, "QuestResults");
}

void QuestConfigKinds::ReadGoalConfigMembers(const Fields& fields, QuestGoalConfig& config) {
  fields.Read("Goal", config.Goal);
}

// A derived reader that checks ResultCommand has to call this first, because the command is filled
// in here.
void QuestConfigKinds::ReadResultEntryMembers(const Fields& fields, QuestResultEntry& entry) {
  fields.Read("ResultCommand", entry.ResultCommand);
  fields.Read("AutoCollect", entry.AutoCollect);
}

}  // namespace Quests::Persistence

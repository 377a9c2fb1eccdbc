/*
 * Reads boxes of weighted groups from JSON, checks them and makes draws. A draw turns one random
 * number into a group through PickGroup, lets that group choose an entry with a second one, and
 * runs the entry's hook. PickGroup sorts the groups in place, so an index or reference into
 * ResultGroups from before a draw may name another group afterwards. Reading does not call
 * Validate, so whoever loads a box has to check it.
 */
#include "gacha/gacha_box_config.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/text_format.h"

namespace GachaSystem {
namespace {

using Json = GachaEntryKinds::Json;
using Fields = GachaEntryKinds::Fields;

// `name` is the path so far, so an error further down reads like
// "Boxes/Test.ResultGroups[0].Weight".
GachaResultGroup ReadGroup(const Json& json, const std::string& name, const GachaEntryKinds& kinds) {
  const Fields fields(json, name);
  GachaResultGroup group;
  fields.Read("Weight", group.Weight);
  fields.ReadArray("ResultEntries", group.ResultEntries, [&kinds](const Json& element, const std::string& elementName) {
    return kinds.ReadEntry(element, elementName);
  });
  return group;
}

}  // namespace

GachaBoxConfig GachaBoxConfig::FromJson(const Json& json, const std::string& recordName, const GachaEntryKinds& kinds) {
  const Fields fields(json, recordName);
  GachaBoxConfig box;
  fields.Read("Name", box.Name);
  fields.ReadArray("ResultGroups", box.ResultGroups,
                   [&kinds](const Json& element, const std::string& name) { return ReadGroup(element, name, kinds); });
  return box;
}

GachaBoxConfig GachaBoxConfig::Load(std::string_view resourcePath, const GachaEntryKinds& kinds) {
  const auto json = engine::Resources::LoadJson(resourcePath);
  if (!json)
    throw std::runtime_error("Could not load the gacha box \"" + std::string(resourcePath) +
                             "\": the resource is missing or unreadable");
  return FromJson(*json, std::string(resourcePath), kinds);
}

// Walks the groups and takes each share, in percent, off r until r falls inside one. With weight 3
// and two entries against weight 1 and one entry the total is 7: the light group sorts first with
// 14.29, so r = 50 leaves 35.71, which is below 85.71, and index 1 is returned.
std::size_t GachaBoxConfig::PickGroup(float r) {
  if (ResultGroups.empty()) throw std::logic_error("GachaBoxConfig: a box without groups has nothing to pick");
  std::stable_sort(ResultGroups.begin(), ResultGroups.end(),
                   [](const GachaResultGroup& a, const GachaResultGroup& b) { return a.Weight < b.Weight; });
  // Summed wide so that large weights cannot overflow; the walk itself is in float.
  std::int64_t sum = 0;
  for (const auto& group : ResultGroups)
    sum += std::int64_t{group.Weight} * static_cast<std::int64_t>(group.ResultEntries.size());
  const float total = static_cast<float>(sum);
  std::size_t picked = ResultGroups.size() - 1;
  // Nothing weighs anything in a box that fails Validate: no shares to walk.
  for (std::size_t i = 0; sum > 0 && i < ResultGroups.size(); ++i) {
    const auto& group = ResultGroups[i];
    const float share =
        static_cast<float>(group.Weight) / total * 100.0f * static_cast<float>(group.ResultEntries.size());
    // Strictly less, so a group of weight 0 has an empty share and is passed over even at r = 0.
    if (r < share) {
      picked = i;
      break;
    }
    r -= share;
  }
  engine::Log::Info(engine::Format("Random Number for Item: {0}", r));
  return picked;
}

GachaBoxResult GachaBoxConfig::GetBoxResult(engine::Random& random) {
  if (ResultGroups.empty()) return {};
  const float r = random.Range(0.0f, 100.0f);
  GachaBoxResult result;
  // The index holds for the order PickGroup has just sorted, so the group is read after the call
  // and copied with its entry pointers.
  result.Group = ResultGroups[PickGroup(r)];
  result.Entry = result.Group.GetResult(random);
  if (result.Entry) result.Entry->ExecuteResult(result.Group);
  return result;
}

std::vector<std::string> GachaBoxConfig::Validate() const {
  std::vector<std::string> problems;
  if (ResultGroups.empty()) problems.push_back("it has no groups");
  bool anyWeighs = false;
  for (std::size_t i = 0; i < ResultGroups.size(); ++i) {
    const auto& group = ResultGroups[i];
    const std::string name = "group " + std::to_string(i);
    if (group.ResultEntries.empty()) problems.push_back(name + " has no entries");
    if (std::any_of(group.ResultEntries.begin(), group.ResultEntries.end(), [](const auto& e) { return !e; }))
      problems.push_back(name + " holds an empty entry");
    if (group.Weight < 0) problems.push_back(name + " has the negative weight " + std::to_string(group.Weight));
    anyWeighs = anyWeighs || group.Weight > 0;
  }
  // An empty box is already reported above, so it does not get this text as well.
  if (!ResultGroups.empty() && !anyWeighs) problems.push_back("no group has a weight above 0");
  return problems;
}

}  // namespace GachaSystem

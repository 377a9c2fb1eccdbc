/*
 * Lists overseers and changes their tokens, levels and tier places for the QA panel. Each command
 * looks up its services when it runs and returns without changes if one is missing. It then works
 * on a list of overseers, sometimes limited to unlocked ones or shuffled. Token and tier changes
 * go through the service and its tree allocation, whereas locking and levelling edit the data rows
 * directly and so must persist each row themselves. Tiers are numbered from 0 up to the economy's
 * count of active tiers.
 */
#include "qa/commands/overseer_service_qa_tools.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "economy/i_game_economy_controller.h"
#include "engine/log.h"
#include "engine/random.h"
#include "overseers/i_overseer_collection.h"
#include "overseers/i_overseer_service.h"
#include "overseers/i_overseer_tree_allocation.h"
#include "overseers/overseer_info.h"
#include "qa/commands/qa_command_needs.h"
#include "qa/qa_tools_registry.h"

namespace Plumvale2::OverseerService::QATools {

namespace {

using Plumvale2::QATool::Need;
using QAToolsPanel::Button;

std::shared_ptr<IOverseerService> Overseers(const char* command) {
  return Need<IOverseerService>(command, "the overseer service (IOverseerService)");
}

// Returns a separate list of shared pointers, so commands loop over their own copy while the
// service changes overseers.
std::vector<std::shared_ptr<OverseerInfo>> All(const IOverseerService& service, bool unlockedOnly = false) {
  std::vector<std::shared_ptr<OverseerInfo>> out;
  for (const auto& [id, info] : *service.OverseerCollection())
    if (!unlockedOnly || info->Unlocked()) out.push_back(info);
  return out;
}

// Ordered by a uniform random key each.
std::vector<std::shared_ptr<OverseerInfo>> Shuffled(std::vector<std::shared_ptr<OverseerInfo>> overseers) {
  // Draws one number per overseer and sorts by it: keys 0.7, 0.2 and 0.5 for A, B and C give B, C,
  // A. Equal keys keep their incoming order, so a seeded generator gives a repeatable result for
  // the same input order.
  std::vector<std::pair<float, std::shared_ptr<OverseerInfo>>> keyed;
  for (auto& o : overseers) keyed.emplace_back(engine::Random::Default().Value(), std::move(o));
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::shared_ptr<OverseerInfo>> out;
  for (auto& [key, o] : keyed) out.push_back(std::move(o));
  return out;
}

// The number of active tiers, or nullopt after naming the economy as missing.
std::optional<int> ActiveTiers(const char* command) {
  // An economy with no active tiers gives 0, which is a valid answer; only a missing economy gives
  // nullopt.
  const auto economy = Need<GameEconomy::IGameEconomyController>(command, "the economy (IGameEconomyController)");
  if (!economy) return std::nullopt;
  return static_cast<int>(economy->GetActiveTiers().size());
}

}  // namespace

void OverseerServiceQATools::ListAllOverseers() {
  const auto service = Overseers("ListAllOverseers");
  if (!service) return;
  std::string text;
  // The line break goes in front of an entry only when text is already there, so the log does not
  // begin with an empty line.
  for (const auto& o : All(*service)) text += (text.empty() ? "" : "\n") + o->ToString();
  engine::Log::Info(text);
}

void OverseerServiceQATools::AddTokens(int tokenCount) {
  const auto service = Overseers("AddTokens");
  if (!service) return;
  // Locked overseers are included, and receiving a token can unlock them.
  for (const auto& o : All(*service)) service->AddOverseerToken(o->Id(), tokenCount);
}

void OverseerServiceQATools::AddTokensRandom(int tokenCount) {
  const auto service = Overseers("AddTokensRandom");
  if (!service) return;
  const auto order = Shuffled(All(*service));
  // The whole amount goes to the first of the shuffled list. The check is needed because front()
  // on an empty vector is undefined.
  if (!order.empty()) service->AddOverseerToken(order.front()->Id(), tokenCount);
}

void OverseerServiceQATools::RemoveTokens(int tokenCount) {
  const auto service = Overseers("RemoveTokens");
  if (!service) return;
  for (const auto& o : All(*service)) service->RemoveOverseerToken(o->Id(), tokenCount);
}

void OverseerServiceQATools::LockAndRemoveAll() {
  const auto service = Overseers("LockAndRemoveAll");
  // Both lookups run before either result is tested, so one press names everything that is
  // missing.
  const auto tiers = ActiveTiers("LockAndRemoveAll");
  if (!service || !tiers) return;
  // Tier places are cleared through the allocation, because resetting the rows below does not
  // touch them.
  for (int tier = 0; tier < *tiers; ++tier) service->OverseerTreeAllocation()->RemoveEquippedOverseer(tier);
  for (const auto& o : All(*service)) {
    auto& row = o->GetDAO();
    row.Unlocked = false;
    row.TokenCount = 0;
    row.Level = 0;
    // The fields were set directly on the row, so without this call the reset would stay in
    // memory.
    row.Persist();
  }
}

void OverseerServiceQATools::LevelAllUnlockedOverseers() {
  const auto service = Overseers("LevelAllUnlockedOverseers");
  if (!service) return;
  for (const auto& o : All(*service, true)) {
    auto& row = o->GetDAO();
    // Capped at the maximum: with a maximum of 3, level 2 becomes 3 and level 3 stays 3. The row
    // is stored and listeners are told in both cases.
    row.Level = std::min(o->MaxLevel(), row.Level + 1);
    row.Persist();
    o->NotifyValuesUpdated();
  }
}

void OverseerServiceQATools::EquipRandomOverseers() {
  const auto service = Overseers("EquipRandomOverseers");
  const auto tiers = ActiveTiers("EquipRandomOverseers");
  if (!service || !tiers) return;
  const auto order = Shuffled(All(*service, true));
  // `i` is both the place in the shuffled list and the tier, so no overseer is used twice. The
  // loop ends with the shorter of the two: three tiers and two unlocked overseers fill tiers 0 and
  // 1, and tier 2 is left as it was.
  for (int i = 0; i < *tiers && i < static_cast<int>(order.size()); ++i)
    service->OverseerTreeAllocation()->EquipOverseer(order[static_cast<std::size_t>(i)]->Id(), i);
}

void OverseerServiceQATools::UnequipAllOverseers() {
  const auto service = Overseers("UnequipAllOverseers");
  const auto tiers = ActiveTiers("UnequipAllOverseers");
  if (!service || !tiers) return;
  // Covers active tiers only, and visits each one whether or not it is occupied.
  for (int tier = 0; tier < *tiers; ++tier) service->OverseerTreeAllocation()->RemoveEquippedOverseer(tier);
}

void OverseerServiceQATools::Register(QAToolsPanel::QAToolsRegistry& registry) {
  const std::string c = kCategory;
  registry.Add("ListAllOverseers", &ListAllOverseers, {Button(c, "Log All Overseers")});
  // One command serves several buttons; the value in braces is the token count that the button
  // passes to it.
  registry.Add("AddTokens", &AddTokens,
               {Button(c, "Add 1 Token each", {1}, 0.8f, 0.8f, 1), Button(c, "Add 5 Token each", {5}, 0.8f, 0.8f, 1),
                Button(c, "Add 20 Token each", {20}, 0.8f, 0.8f, 1)});
  registry.Add("AddTokensRandom", &AddTokensRandom,
               {Button(c, "Add 1 Tk to Random", {1}, 1, 0.8f, 1), Button(c, "Add 5 Tk to Random", {5}, 1, 0.8f, 1),
                Button(c, "Add 20 Tk to Random", {20}, 1, 0.8f, 1)});
  registry.Add("RemoveTokens", &RemoveTokens,
               {Button(c, "Remove 1 Tk each", {1}, 8.0f, 1, 0.8f), Button(c, "Remove 5 Tk each", {5}, 8.0f, 1, 0.8f),
                Button(c, "Remove 20 Tk each", {20}, 8.0f, 1, 0.8f)});
  registry.Add("LockAndRemoveAll", &LockAndRemoveAll, {Button(c, "Lock and Remove All", {}, 1, 0.5f, 0.5f)});
  registry.Add("LevelAllUnlockedOverseers", &LevelAllUnlockedOverseers, {Button(c, "Level Up All", {}, 6.0f, 1, 0.6f)});
  registry.Add("EquipRandomOverseers", &EquipRandomOverseers, {Button(c, "Allocate Random")});
  registry.Add("UnequipAllOverseers", &UnequipAllOverseers, {Button(c, "Remove All from Tree")});
}

}  // namespace Plumvale2::OverseerService::QATools

/*
 * Keeps a map from tier to overseer id and writes it whole to the key-value store after changes.
 * The map's key allows one overseer per tier; that an overseer holds only one tier is ensured by
 * the filter at load and by EquipOverseer, which clears the old tier first. A change is made in
 * memory, then announced, then stored, and an equip is reported to analytics last. Lookups by
 * overseer walk the map, as there is no second index to keep in step.
 */
#include "overseers/overseer_tree_allocation.h"

#include <iterator>
#include <set>
#include <stdexcept>

#include "engine/log.h"
#include "foundation/game_services.h"

namespace Plumvale2::OverseerService {

std::shared_ptr<OverseerTreeAllocation> OverseerTreeAllocation::Create(std::shared_ptr<IOverseerCollection> collection,
                                                                       std::shared_ptr<OverseerAnalytics> analytics) {
  auto persistentData = ServiceLocator::GameServices::RequireShared<KorvixGames::IPersistentData>();
  if (!collection) throw std::invalid_argument("OverseerTreeAllocation: collection can not be null");

  auto equipped = persistentData->GetValue<std::map<int, std::string>>(kEquippedOverseersKey, {});
  std::set<std::string> seen;
  // The map runs in ascending tier order, so the lowest tier wins: with a on tiers 0 and 3, tier 0
  // stays and tier 3 goes.
  for (auto it = equipped.begin(); it != equipped.end();) {
    const auto overseer = (*collection)[it->second];
    // One tier per overseer: a later tier of an id already seen (a damaged record) is dropped.
    const bool keep = overseer && overseer->Unlocked() && seen.insert(it->second).second;
    // Erasing invalidates the iterator, so the loop continues from the one that erase returns.
    it = keep ? std::next(it) : equipped.erase(it);
  }
  return std::make_shared<OverseerTreeAllocation>(std::move(collection), std::move(analytics),
                                                  std::move(persistentData), std::move(equipped));
}

// Takes the map as given; Create is where unknown, locked and repeated overseers are filtered out.
OverseerTreeAllocation::OverseerTreeAllocation(std::shared_ptr<IOverseerCollection> collection,
                                               std::shared_ptr<OverseerAnalytics> analytics,
                                               std::shared_ptr<KorvixGames::IPersistentData> persistentData,
                                               std::map<int, std::string> equippedOverseers)
    : collection(std::move(collection)),
      analytics(std::move(analytics)),
      persistentData(std::move(persistentData)),
      equippedOverseers(std::move(equippedOverseers)) {}

void OverseerTreeAllocation::EquipOverseer(const std::string& overseerId, int treeRank) {
  const auto held = equippedOverseers.find(treeRank);
  // Equipping an overseer where it already is raises no event, stores nothing and reports nothing.
  if (held != equippedOverseers.end() && held->second == overseerId) return;
  const auto overseer = (*collection)[overseerId];
  if (!overseer || !overseer->Unlocked()) {
    engine::Log::Error("OverseerTreeAllocation: " + overseerId + " cannot be equipped, it is not an unlocked overseer");
    return;
  }

  for (auto it = equippedOverseers.begin(); it != equippedOverseers.end(); ++it) {
    if (it->second != overseerId) continue;
    // The tier is copied because the entry is gone when the event is raised. During that event the
    // overseer is on no tier, since the new one is set only afterwards.
    const int oldTier = it->first;
    equippedOverseers.erase(it);
    onUnequipped.Invoke(overseerId, oldTier);
    break;
  }
  // Whoever held the tier is replaced silently: the equip event stands for the replacement.
  equippedOverseers[treeRank] = overseerId;
  onEquipped.Invoke(overseerId, treeRank);
  // Stored after the handlers have run, so a change they make to the allocation is included.
  Store();
  if (analytics) analytics->LogOverseerAssigned(overseerId, treeRank);
}

void OverseerTreeAllocation::RemoveEquippedOverseer(int treeRank) {
  const auto held = equippedOverseers.find(treeRank);
  if (held != equippedOverseers.end()) {
    // Copied because erasing the entry destroys the string that the event still needs.
    const std::string overseerId = held->second;
    equippedOverseers.erase(held);
    onUnequipped.Invoke(overseerId, treeRank);
  }
  // Runs for an empty tier too, so a first call on an empty allocation creates the record as an
  // empty object.
  Store();
}

std::shared_ptr<OverseerInfo> OverseerTreeAllocation::GetEquippedOverseerAt(int treeRank) const {
  const auto held = equippedOverseers.find(treeRank);
  return held == equippedOverseers.end() ? nullptr : (*collection)[held->second];
}

// Gives -1 for an overseer on no tier, which cannot be mistaken for tier 0.
int OverseerTreeAllocation::GetOverseerTierIndex(const std::string& overseerId) const {
  for (const auto& [tier, id] : equippedOverseers)
    if (id == overseerId) return tier;
  return -1;
}

std::vector<std::string> OverseerTreeAllocation::GetAllEquippedOverseers() const {
  std::vector<std::string> ids;
  ids.reserve(equippedOverseers.size());
  // Ids come in ascending tier order without gaps, so a position is not a tier: b on tier 3 and a
  // on tier 0 give a, b.
  for (const auto& [tier, id] : equippedOverseers) ids.push_back(id);
  return ids;
}

void OverseerTreeAllocation::Store() { persistentData->SetValue(kEquippedOverseersKey, equippedOverseers); }

}  // namespace Plumvale2::OverseerService

/*
 * Keeps overseers and tier assignments in two in-memory maps and plays the service, the collection
 * and the tier allocation with a single object. A test fills it with Add, then drives it through
 * Unlock, EquipOverseer and RemoveEquippedOverseer, which change the maps first and raise the
 * matching event afterwards. Nothing is stored, and the level-up and analytics services are null.
 */
#pragma once

// Test double (header only, so it stays out of the library).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "overseers/i_overseer_service.h"
#include "overseers/overseer_config.h"
#include "overseers/overseer_dao.h"
#include "overseers/overseer_info.h"
#include "overseers/overseers_progression_config.h"

namespace plumtest {

// The overseers as far as a view sees them: who is unlocked and who sits on which tier; an
// overseer added by Add has the image template "OverseerAllocated_<id>".
class FakeOverseerService final : public Plumvale2::OverseerService::IOverseerService,
                                  public Plumvale2::OverseerService::IOverseerTreeAllocation,
                                  public Plumvale2::OverseerService::IOverseerCollection,
                                  public std::enable_shared_from_this<FakeOverseerService> {
 public:
  // Adding an id again replaces its record, and pointers handed out earlier keep the old one. No
  // event is raised, even when unlocked is true. An unlocked overseer starts at level 1, a locked
  // one at level 0.
  void Add(const std::string& id, bool unlocked) {
    auto config = std::make_shared<Plumvale2::OverseerService::OverseerConfig>();
    config->Id = id;
    config->AllocatedImagePrefab = "OverseerAllocated_" + id;
    config->ProgressionConfig = std::make_shared<Plumvale2::OverseerService::OverseerLevelUp::OverseersProgressionConfig>();
    Plumvale2::OverseerService::OverseerDAO row;
    row.Id = id;
    row.Unlocked = unlocked;
    row.Level = unlocked ? 1 : 0;
    map[id] = std::make_shared<Plumvale2::OverseerService::OverseerInfo>(row, config);
  }
  // The id must have been added before. Only the flag changes, so the level stays as Add set it,
  // and the event fires on every call, also for an overseer already unlocked.
  void Unlock(const std::string& id) {
    map[id]->GetDAO().Unlocked = true;
    unlockedEvent.Invoke(id);
  }

  // IOverseerService
  UnlockedEvent::View& OnOverseerUnlocked() override { return unlockedEvent; }
  // In a const method shared_from_this yields a pointer to const, hence the cast. The object must
  // already be owned by a shared_ptr, otherwise std::bad_weak_ptr is thrown.
  std::shared_ptr<Plumvale2::OverseerService::IOverseerCollection> OverseerCollection() const override {
    return std::const_pointer_cast<FakeOverseerService>(shared_from_this());
  }
  std::shared_ptr<Plumvale2::OverseerService::IOverseerTreeAllocation> OverseerTreeAllocation() const override {
    return std::const_pointer_cast<FakeOverseerService>(shared_from_this());
  }
  // Code under test that asks for this service or for the analytics has to cope with null.
  std::shared_ptr<Plumvale2::OverseerService::IOverseerLevelUpService> OverseerLevelUpService() const override { return nullptr; }
  std::shared_ptr<::Plumvale2::OverseerService::OverseerAnalytics> OverseerAnalytics() const override { return nullptr; }
  void AddOverseerToken(const std::string&, int) override {}
  void RemoveOverseerToken(const std::string&, int) override {}

  // IOverseerTreeAllocation
  AllocationEvent::View& OnEquippedOverseerInTreeRank() override { return equippedEvent; }
  AllocationEvent::View& OnUnequippedOverseerInTreeRank() override { return unequippedEvent; }
  // Overwrites whatever the tier held and raises just the equip event, even when the tier already
  // holds this id.
  void EquipOverseer(const std::string& id, int tier) override {
    tiers[tier] = id;
    equippedEvent.Invoke(id, tier);
  }
  void RemoveEquippedOverseer(int tier) override {
    // Copied before the erase, because a reference into the map would dangle by the time the event
    // is raised. For an empty tier the lookup yields an empty id, and the event is still raised
    // with it.
    const std::string id = tiers[tier];
    tiers.erase(tier);
    unequippedEvent.Invoke(id, tier);
  }
  std::shared_ptr<Plumvale2::OverseerService::OverseerInfo> GetEquippedOverseerAt(int tier) const override {
    auto it = tiers.find(tier);
    // An equipped id that was never added makes at throw std::out_of_range, so call Add before
    // reading the tier.
    return it == tiers.end() ? nullptr : map.at(it->second);
  }
  // This and the next method give fixed answers that do not reflect the tiers map.
  int GetOverseerTierIndex(const std::string&) const override { return -1; }
  std::vector<std::string> GetAllEquippedOverseers() const override { return {}; }

  // IOverseerCollection
  std::shared_ptr<Plumvale2::OverseerService::OverseerInfo> operator[](const std::string& id) const override {
    auto it = map.find(id);
    return it == map.end() ? nullptr : it->second;
  }
  std::size_t Count() const override { return map.size(); }
  Map::const_iterator begin() const override { return map.begin(); }
  Map::const_iterator end() const override { return map.end(); }

  Map map;
  std::map<int, std::string> tiers;
  UnlockedEvent unlockedEvent;
  AllocationEvent equippedEvent, unequippedEvent;
};

}  // namespace plumtest

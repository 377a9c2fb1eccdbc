#pragma once

#include <memory>
#include <string>

#include "gacha/gacha_entry_kinds.h"
#include "gacha/gacha_result_entry.h"
#include "overseers/i_overseer_service.h"

namespace Plumvale2::Gacha {

// A prize of one token of an overseer; the first token unlocks it.
class OverseerTokenGachaResultEntry : public GachaSystem::GachaResultEntry {
 public:
  static constexpr const char* kKindName = "OverseerTokenGachaResultEntry";

  // Throws std::invalid_argument without an overseer service.
  OverseerTokenGachaResultEntry(std::string overseerId,
                                std::shared_ptr<OverseerService::IOverseerService> overseerService);

  // Teaches `kinds` this class (member "OverseerId"); its entries grant through `overseerService`.
  static void Register(GachaSystem::GachaEntryKinds& kinds,
                       std::shared_ptr<OverseerService::IOverseerService> overseerService);

  // AddOverseerToken(OverseerId, 1).
  void ExecuteResult(const GachaSystem::GachaResultGroup& resultGroup) override;

  std::string OverseerId;

 private:
  std::shared_ptr<OverseerService::IOverseerService> overseerService;
};

}  // namespace Plumvale2::Gacha

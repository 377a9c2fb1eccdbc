/*
 * Makes a drawn prize add one overseer token through the overseer service. Register puts a reader
 * into the entry kinds, and each entry it makes shares the service the reader holds.
 */
#include "gacha/overseer_token_gacha_result_entry.h"

#include <stdexcept>
#include <utility>

namespace Plumvale2::Gacha {

OverseerTokenGachaResultEntry::OverseerTokenGachaResultEntry(
    std::string overseerId, std::shared_ptr<OverseerService::IOverseerService> overseerService)
    : OverseerId(std::move(overseerId)), overseerService(std::move(overseerService)) {
  // Tests the member, as the parameter of the same name has been moved from.
  if (!this->overseerService) throw std::invalid_argument("OverseerTokenGachaResultEntry: no overseer service");
}

void OverseerTokenGachaResultEntry::Register(GachaSystem::GachaEntryKinds& kinds,
                                             std::shared_ptr<OverseerService::IOverseerService> overseerService) {
  // Fails at registration rather than when the first entry is read.
  if (!overseerService) throw std::invalid_argument("OverseerTokenGachaResultEntry: no overseer service");
  kinds.AddEntryKind(kKindName, [overseerService](const GachaSystem::GachaEntryKinds::Fields& fields) {
    std::string id;
    fields.Read("OverseerId", id);
    return std::make_shared<OverseerTokenGachaResultEntry>(std::move(id), overseerService);
  });
}

void OverseerTokenGachaResultEntry::ExecuteResult(const GachaSystem::GachaResultGroup&) {
  overseerService->AddOverseerToken(OverseerId, 1);
}

}  // namespace Plumvale2::Gacha

#pragma once

#include <memory>
#include <string>

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "overseers/i_overseer_collection.h"

namespace Plumvale2::OverseerService::UI {

// A locked overseer's card: its picture greyed out and the legendary look when it is one.
class OverseerScreenScrollViewCellLocked final : public engine::Component {
 public:
  OverseerScreenScrollViewCellLocked(engine::Animator* cardStateAnimator, engine::GameObject* overseerImageHolder,
                                     std::shared_ptr<IOverseerCollection> collection)
      : CardStateAnimator(cardStateAnimator), overseerImageHolder(overseerImageHolder), collection(std::move(collection)) {}

  // An unknown id logs an error and leaves the card; a rarity other than the four throws
  // std::out_of_range.
  void SetOverseer(const std::string& overseerId);
  const std::string& GetOverseerId() const { return overseerId; }

 private:
  engine::Handle<engine::Animator> CardStateAnimator;
  engine::Handle<engine::GameObject> overseerImageHolder;
  std::shared_ptr<IOverseerCollection> collection;
  std::string overseerId;
};

}  // namespace Plumvale2::OverseerService::UI

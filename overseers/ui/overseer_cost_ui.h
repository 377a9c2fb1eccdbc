#pragma once

#include <memory>
#include <string>

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/subscription.h"
#include "engine/text.h"
#include "engine/vector.h"
#include "overseers/i_overseer_collection.h"

namespace Plumvale2::Landmarks::UI {

// The token cost of a level-up: the overseer's card picture and "owned/needed" tokens, read as the
// fruit cost cell reads (owned capped at `maxValue`, the shortage coloured from the real count).
// While enabled it follows the overseer's record.
class OverseerCostUI final : public engine::Component {
 public:
  OverseerCostUI(std::shared_ptr<OverseerService::IOverseerCollection> collection, engine::GameObject* imageHolder,
                 engine::Text* quantityText, engine::Animator* animator);

  double maxValue = 999;
  engine::Color notEnoughCurrencyColor{0.86f, 0.16f, 0.16f, 1};

  // Throws std::out_of_range when the overseer's rarity is none of the four.
  void Setup(const std::string& overseerId, double neededQuantity);
  void RefreshText();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Bind();
  void RefreshPicture();
  void RefreshRarity();

  std::shared_ptr<OverseerService::IOverseerCollection> collection;
  engine::Handle<engine::GameObject> ImageHolder;
  engine::Handle<engine::Text> quantityText;
  engine::Handle<engine::Animator> animator;
  std::string overseerId;
  double neededQuantity = 0;
  std::shared_ptr<OverseerService::OverseerInfo> overseerInfo;
  engine::Subscription recordUpdated;
};

}  // namespace Plumvale2::Landmarks::UI

#pragma once

#include <memory>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "foundation/listener_token.h"

namespace Plumvale2::UIService {
class IUIMediator;
}
namespace GameEconomy {
class IGameEconomyController;
}

// The shop's entry button in the bottom bar: interactable once the tree has an active branch.
// Until then it looks again at every CloseBottomUIEvent; it stops listening when destroyed.
class ShopButton final : public engine::Component {
 public:
  ShopButton(std::shared_ptr<Plumvale2::UIService::IUIMediator> mediator,
             std::shared_ptr<GameEconomy::IGameEconomyController> economy)
      : uiMediator(std::move(mediator)), economy(std::move(economy)) {}

  engine::Handle<engine::Button> shopButtonObject;

  void Evaluate();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<Plumvale2::UIService::IUIMediator> uiMediator;
  std::shared_ptr<GameEconomy::IGameEconomyController> economy;
  KXUnity::Events::ListenerToken closeBottomUI;
};

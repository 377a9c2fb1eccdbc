#pragma once

#include <string>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/subscription.h"
#include "engine/text.h"

namespace Plumvale2::GameEconomy::UI {

// One branch's button of the upgrade panel: the price of the chosen quantity of levels and the
// branch's level. A pooled copy: going back to the pool (deactivation) clears both callbacks, so
// a reused copy never calls the branch it showed before.
class UpgradeButtonUI : public engine::Component {
 public:
  static constexpr const char* kLevelFormat = "Lv {0}";

  engine::Handle<engine::Button> UpgradeButton;
  engine::Handle<engine::Text> UpgradeButtonText;
  engine::Handle<engine::Button> InfoButton;
  engine::Handle<engine::Text> InfoButtonText;
  engine::Event<> OnUpgradeClickCallback;
  engine::Event<> OnInfoClickCallback;

  void UpdateTexts(int level, const std::string& price);
  void UpdateState(const std::string& price, int level, bool interactable);
  void SetInteractable(bool interactable);

 protected:
  // The buttons are connected when the copy is made: a pooled copy may be handed out before it
  // ever started.
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Subscription upgradeClick, infoClick;
};

}  // namespace Plumvale2::GameEconomy::UI

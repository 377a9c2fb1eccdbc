/*
 * Shows how many calls the player's fame pays for and makes one when the button is pressed. Start
 * finds the services and the cost, then subscribes to credit changes and clicks. Refresh redraws
 * the display from the current fame, while Press reads the fame again before it spends any.
 */
#include "gacha/ui/phone_ui.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "economy/i_game_economy_controller.h"
#include "engine/log.h"
#include "foundation/game_services.h"
#include "gacha/i_overseers_gacha.h"
#include "gacha/overseers_gacha.h"
#include "gacha/ui/fame_points_cost_config.h"
#include "startup/i_scene_loader.h"
#include "storage/i_credits.h"
#include "storage/one_request_scope.h"

namespace Plumvale2::FamePhone::UI {

namespace {

// Fills only an empty pointer, so a service passed to the constructor wins over the registered
// one.
template <class T>
void LookUp(std::shared_ptr<T>& service) {
  if (!service) service = ServiceLocator::GameServices::GetService<T>();
}

}  // namespace

PhoneUI::PhoneUI(Wiring wiring, Services services) : wiring(wiring), services(std::move(services)) {}

void PhoneUI::Start() {
  LookUp(services.credits);
  LookUp(services.gacha);
  LookUp(services.economy);
  LookUp(services.sceneLoader);
  try {
    // If loading throws, cost stays empty: Refresh then shows 0 calls and disables the button, and
    // Press returns at once.
    cost = FamePointsCostConfig::Load().FamePointsCost;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("PhoneUI: the fame phone is off: ") + e.what());
  }
  if (!services.credits) engine::Log::Error("PhoneUI: there is no ICredits; the fame phone shows nothing.");
  if (services.credits)
    creditChanged = services.credits->CreditChangedEvent().Add([this](const std::string& creditId) {
      if (creditId == kFameCredit) Refresh();
    });
  if (auto* button = wiring.button) click = button->onClick.Add([this] { Press(); });
  Refresh();
}

// Both callbacks capture this, so they have to be dropped before the object goes.
void PhoneUI::OnDestroy() {
  creditChanged.Reset();
  click.Reset();
}

void PhoneUI::Refresh() {
  const double fame = services.credits ? services.credits->GetCreditValue(kFameCredit) : 0;
  calls = 0;
  double fill = 0;
  if (cost) {
    // With a fame of 250 and a cost of 100 this gives 2 calls and a bar filled to 0.5 towards the
    // next.
    calls = static_cast<int>(std::floor(fame / *cost));
    fill = std::fmod(fame, *cost) / *cost;
    // Written as a negation so that NaN becomes 0 as well as a negative value.
    if (!(fill >= 0)) fill = 0;
  }
  if (wiring.phoneCallsAmountText) wiring.phoneCallsAmountText->SetText(std::to_string(std::max(calls, 0)));
  if (wiring.barFill) wiring.barFill->SetFillAmount(static_cast<float>(std::min(fill, 1.0)));
  if (wiring.phoneAnimator) wiring.phoneAnimator->SetTrigger(calls <= 0 ? "NotAvailable" : "Available");
  if (wiring.phonePicture)
    wiring.phonePicture->SetColor(calls <= 0 ? engine::Color{0.6f, 0.6f, 0.6f, 1} : engine::Color::White());
  // Depends on the cost alone: with too little fame the button still works, because Press may then
  // open the shop.
  if (wiring.button) wiring.button->SetInteractable(cost.has_value());
}

void PhoneUI::Press() {
  if (!cost || !services.credits) return;
  // One cut-scene at a time: a press while one is showing or on its way would only queue more.
  if (services.sceneLoader && Gacha::OverseersGacha::IsCutsceneOpenOrQueued(*services.sceneLoader)) return;
  const double fame = services.credits->GetCreditValue(kFameCredit);
  if (fame >= *cost) {
    if (!services.gacha) {
      engine::Log::Error("PhoneUI: there is no IOverseersGacha; the call is not made.");
      return;
    }
    // The debit and the drawn token reach the database together.
    const KorvixGames::Database::OneRequestScope oneRequest;
    services.credits->AddCredits(kFameCredit, -static_cast<double>(*cost), kPlacement);
    services.gacha->DrawCommonGacha(kDrawSource);
    return;
  }
  // Reached only when the fame is below the cost; the shop opens only while a branch is active.
  if (services.economy && services.economy->HasActiveBranch() && openShop) openShop();
}

}  // namespace Plumvale2::FamePhone::UI

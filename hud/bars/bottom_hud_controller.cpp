/*
 * Turns the bar's panel events into screen reports, and for the upgrade panel also into a bus
 * event. Init looks up the services and subscribes to the bar and the bus; Destroy undoes both. A
 * CloseBottomUIEvent takes the other way round: it resets the bar, then reports the main screen.
 * Either service may be absent, so each use tests its pointer first.
 */
#include "hud/bars/bottom_hud_controller.h"

#include "features/landmark_analytics.h"
#include "foundation/i_analytics.h"
#include "foundation/i_analytics_settings_provider.h"
#include "foundation/i_ui_mediator.h"
#include "hud/bars/analytics_constants.h"
#include "hud/bars/bottom_hud.h"
#include "hud/bars/service_lookup.h"

namespace Plumvale2::Hud::Controllers {

namespace Events = UIService::Events;

BottomHudController::BottomHudController(BottomHud& bottomHud) : bottomHud(bottomHud) {}

BottomHudController::~BottomHudController() { Destroy(); }

void BottomHudController::Init() {
  upgrade = bottomHud.UpgradeButtonClicked.Add([this] { OnOpenUpgrade(); });
  powerRain = bottomHud.PowerRainButtonClicked.Add([this] { OnOpenPowerRain(); });
  landmarks = bottomHud.LandmarksButtonClicked.Add([this] { OnOpenLandmarks(); });
  analytics = LookupService<KorvixGames::IAnalytics>("BottomHudController", "IAnalytics", "screen reports");
  uiMediator = LookupService<UIService::IUIMediator>("BottomHudController", "IUIMediator", "closing by event");
  // The flag keeps a second Init from registering the bus callback twice.
  if (uiMediator && !registered) {
    uiMediator->RegisterEventCallback<Events::CloseBottomUIEvent>(this, &BottomHudController::CloseBottomCallback);
    registered = true;
  }
}

// Also run by the destructor, so it must bear a second call: the flag is false by then and nothing
// is unregistered twice. The callbacks hold this object's address and may not outlive it.
void BottomHudController::Destroy() {
  upgrade.Reset();
  powerRain.Reset();
  landmarks.Reset();
  if (uiMediator && registered)
    uiMediator->UnRegisterEventCallback<Events::CloseBottomUIEvent>(this, &BottomHudController::CloseBottomCallback);
  registered = false;
}

void BottomHudController::OnOpenUpgrade() {
  // The money swiped since the last report goes out as one transaction.
  if (const auto settings = ServiceLocator::GameServices::GetService<IAnalyticsSettingsProvider>())
    settings->OnLogCumulativeTransaction().Invoke(softCurrencyName, kTreeInteractionsPlacement);
  if (uiMediator) uiMediator->DispatchEvent<Events::OpenUpgradeUIEvent>();
  SetScreenAnalytics(AnalyticsConstants::UPGRADE_SCREEN);
}

void BottomHudController::OnOpenPowerRain() { SetScreenAnalytics(AnalyticsConstants::POWER_RAIN_SCREEN); }

void BottomHudController::OnOpenLandmarks() {
  // The screen goes out before the landmarks event; the tests compare this order.
  SetScreenAnalytics(AnalyticsConstants::LANDMARKS_SCREEN);
  if (analytics) Landmarks::Analytics::LandmarkAnalytics(analytics).LogLandmarksScreenOpened();
}

// Sends no CloseBottomUIEvent itself, since it runs in answer to one.
void BottomHudController::CloseBottomUIClicked() {
  bottomHud.CloseBottomUIClicked();
  SetScreenAnalytics(AnalyticsConstants::MAIN_SCREEN);
}

void BottomHudController::CloseBottomCallback(const Events::CloseBottomUIEvent* /*e*/) { CloseBottomUIClicked(); }

void BottomHudController::SetScreenAnalytics(const std::string& screen) {
  if (!analytics) return;
  analytics->SetUserProperty(AnalyticsConstants::CURRENT_SCREEN, screen);
  analytics->SetScreen(screen);
}

}  // namespace Plumvale2::Hud::Controllers

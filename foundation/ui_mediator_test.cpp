/*
 * Checks the interface-event bus through listeners that note what reaches them: a controller that
 * subscribes and releases its own methods, and bare callbacks. The tests follow the bus through
 * its life, from calls before Init, through dispatch and release, to Reset, which discards the
 * listeners and may itself be called from one.
 */
#include "foundation/ui_mediator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log_capture.h"
#include "foundation/events/make_rain_button_ui_event.h"
#include "foundation/events/purchased_landmark_ui_event.h"
#include "foundation/events/stop_rain_ui_event.h"
#include "foundation/events/ui_events.h"
#include "foundation/i_ui_controller.h"

// Completes the landmark kinds that the event header only declares, as the landmarks code will.
enum LandmarkEnum : int { Blimp = 0, Castle = 1 };

namespace Plumvale2::UIService {
namespace {

using Events::CloseBottomUIEvent;
using PowerRain::UI::MakeRainButtonUIEvent;

// A controller as the screens write them: Init subscribes, Destroy releases.
class RainButtonController : public IUIController {
 public:
  // Keeps only a reference, so the mediator must outlive the controller.
  explicit RainButtonController(IUIMediator& mediator) : mediator_(mediator) {}
  void Init() override {
    mediator_.RegisterEventCallback(this, &RainButtonController::OnMakeRain);
    mediator_.RegisterEventCallback(this, &RainButtonController::OnCloseBottom);
  }
  void Destroy() override {
    mediator_.UnRegisterEventCallback(this, &RainButtonController::OnMakeRain);
    mediator_.UnRegisterEventCallback(this, &RainButtonController::OnCloseBottom);
  }
  std::vector<std::string> seen;

 private:
  void OnMakeRain(const MakeRainButtonUIEvent* e) { seen.push_back("rain x" + std::to_string(e->bonusMultiplier)); }
  // A dispatch without an event object arrives here as a null pointer, so the pointer is tested
  // and the two cases are noted apart.
  void OnCloseBottom(const CloseBottomUIEvent* e) { seen.push_back(e ? "close" : "close-null"); }
  IUIMediator& mediator_;
};

TEST(UIMediatorTest, ControllerReceivesUntilDestroyed) {
  UIMediator mediator;
  mediator.Init();
  RainButtonController controller(mediator);
  controller.Init();
  mediator.DispatchEvent(MakeRainButtonUIEvent(4));
  mediator.DispatchEvent<CloseBottomUIEvent>();
  // This event has no listener here, so it leaves no trace in seen.
  mediator.DispatchEvent<PowerRain::UI::StopRainUIEvent>();
  controller.Destroy();
  mediator.DispatchEvent<CloseBottomUIEvent>();
  EXPECT_EQ(controller.seen, (std::vector<std::string>{"rain x4", "close-null"}));
}

TEST(UIMediatorTest, CallsOutsideInitAreLoggedAndIgnored) {
  engine::LogCapture log;
  UIMediator mediator;
  int calls = 0;
  const auto token = mediator.RegisterEventCallback<CloseBottomUIEvent>([&](const auto*) { ++calls; });
  EXPECT_FALSE(token.IsValid());
  mediator.DispatchEvent<CloseBottomUIEvent>();
  mediator.Reset();
  // One error each from registering, dispatching and resetting.
  EXPECT_EQ(log.Count(engine::LogType::Error), 3u);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "UIMediator: DispatchEvent called before Init"));

  mediator.Init();
  mediator.RegisterEventCallback<CloseBottomUIEvent>([&](const auto*) { ++calls; });
  mediator.Reset();
  // Cleared so that the next count covers the dispatch after Reset alone.
  log.Clear();
  mediator.DispatchEvent<CloseBottomUIEvent>();
  EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
  mediator.Init();  // a fresh bus: the listener of the old one is gone
  mediator.DispatchEvent<CloseBottomUIEvent>();
  EXPECT_EQ(calls, 0);
}

TEST(UIMediatorTest, ResetFromListenerEndsDispatchSafely) {
  UIMediator mediator;
  mediator.Init();
  std::vector<std::string> seen;
  mediator.RegisterEventCallback<Landmarks::UI::PurchasedLandmarkUIEvent>([&](const auto* e) {
    seen.push_back("first " + std::to_string(e->LandmarkLevel));
    // Resetting here clears the bus in the middle of its dispatch. The dispatch holds its own
    // reference, so the bus survives the call, but the second listener's slot is already empty
    // when its turn comes.
    mediator.Reset();
  });
  mediator.RegisterEventCallback<Landmarks::UI::PurchasedLandmarkUIEvent>([&](const auto*) { seen.push_back("second"); });
  mediator.DispatchEvent(Landmarks::UI::PurchasedLandmarkUIEvent(Castle, 3));
  EXPECT_EQ(seen, (std::vector<std::string>{"first 3"}));
}

}  // namespace
}  // namespace Plumvale2::UIService

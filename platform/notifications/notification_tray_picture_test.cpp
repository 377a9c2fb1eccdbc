/*
 * Draws the notification tray as a player would find it at the next start, and checks both its
 * texts and its pixels. Two notifications are sent by one platform object, the clock moves past
 * both fire times, and a second platform object created after the restart has to list them. The
 * whole test is compiled only when PLUM_HAS_SDL is defined, because the picture needs an SDL
 * window.
 */
#ifdef PLUM_HAS_SDL

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/game_object.h"
#include "engine/test_harness.h"
#include "engine/ui_test_driver.h"
#include "engine/utc_clock.h"
#include "platform/notifications/local_notification_platform.h"
#include "platform/stand_in/overlay_picture.h"

namespace platform {
namespace {

class NotificationTrayPictureTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { OverlayPicture::UseOffscreenDriver(); }
  NotificationTrayPictureTest() { engine::Log::SetStderrEnabled(false); }
  ~NotificationTrayPictureTest() override { engine::Log::SetStderrEnabled(true); }

  engine::TestHarness harness;
};

TEST_F(NotificationTrayPictureTest, TheTrayAtTheNextStart) {
  {
    // The inner block destroys this platform before the restart, so what the tray shows later
    // cannot come from this object.
    LocalNotificationPlatform closing;
    closing.RegisterChannel({"game", "Game", "Game notifications", 3});
    const auto now = engine::UtcClock::Now();
    ASSERT_TRUE(closing.SendNotification({"The tree misses you", "Your branches are full of money. Come and collect it!",
                                          "", "", now.AddDays(1), 0},
                                         "game"));
    // Sent second but due first, at 2 hours against 1 day, so the order checked below follows the
    // fire time and not the order of sending.
    ASSERT_TRUE(closing.SendNotification({"Free draw ready", "A free manager draw is waiting for you in the shop.", "",
                                          "", now.AddHours(2), 0},
                                         "game"));
  }
  // Two days pass both fire times, so both entries are due when the next platform starts.
  harness.AdvanceWallClock(engine::TimeSpan::FromDays(2));
  harness.Restart();
  auto platform = LocalNotificationPlatform::Create();
  OverlayPicture picture(harness);
  const auto file = picture.Save("notification_tray");
  ASSERT_FALSE(file.empty());
  EXPECT_GT(std::filesystem::file_size(file), 1000u);

  engine::UiTestDriver ui(&harness);
  EXPECT_EQ(ui.ReadText("TrayHeader"), "Notifications");
  EXPECT_EQ(ui.ReadText("TrayEntry0Title"), "Free draw ready") << "the earliest first";
  EXPECT_EQ(ui.ReadText("TrayEntry1Title"), "The tree misses you");
  // Read after Save, so the rectangle belongs to the screen size of the picture and can be
  // compared with its pixels.
  const auto panel = engine::RectTransform::Of(engine::GameObject::Find("TrayPanel"))->ScreenRect();
  EXPECT_GT(picture.DrawnPixels(panel), static_cast<int>(panel.width * panel.height * 0.9f)) << "the panel is drawn";
}

}  // namespace
}  // namespace platform

#endif

/*
 * Tests the notification service over a test harness that supplies the data folder and a clock the
 * tests move by hand. The service is mostly built directly, so nothing polls it and each test
 * decides when Poll() runs; the panel test uses Create() and lets frames do the polling. A closed
 * game is played by destroying the service, advancing the clock and building another one, which
 * reads the file the first one saved.
 */
#include "platform/notifications/local_notification_platform.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/log_capture.h"
#include "engine/test_harness.h"
#include "engine/ui_test_driver.h"
#include "engine/utc_clock.h"
#include "platform/service_fault.h"

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

PlatformNotification At(engine::DateTime fireTime, std::string title = "Title", std::string text = "Text") {
  PlatformNotification n;
  n.title = std::move(title);
  n.text = std::move(text);
  n.fireTime = fireTime;
  return n;
}

// Reduces entries to their ids in list order, so that expectations check the order as well as the
// contents.
std::vector<int> Ids(const std::vector<LocalNotificationPlatform::Entry>& entries) {
  std::vector<int> ids;
  for (const auto& e : entries) ids.push_back(e.id);
  return ids;
}

class LocalNotificationPlatformTest : public ::testing::Test {
 protected:
  // Several tests provoke error logs on purpose, so stderr output is switched off for the
  // fixture's lifetime.
  LocalNotificationPlatformTest() { engine::Log::SetStderrEnabled(false); }
  ~LocalNotificationPlatformTest() override {
    ServiceFault::ResetForTests();
    engine::Log::SetStderrEnabled(true);
  }

  // Each call loads whatever an earlier instance in the same test saved. Registering "game" again
  // then replaces the stored channel instead of adding a second.
  static std::unique_ptr<LocalNotificationPlatform> WithChannel() {
    auto platform = std::make_unique<LocalNotificationPlatform>();
    platform->RegisterChannel({"game", "Game", "Game notifications", 3});
    return platform;
  }
  std::filesystem::path File() const { return harness.PersistentDataPath() / "platform/notifications/scheduled.json"; }
  engine::DateTime Now() const { return engine::UtcClock::Now(); }

  engine::TestHarness harness;
};

TEST_F(LocalNotificationPlatformTest, DueWhileRunningIsReceivedAndDueWhileClosedWaitsInTheTray) {
  std::vector<int> received;
  {
    auto platform = WithChannel();
    const auto token = platform->OnNotificationReceived().Add([&](int id) { received.push_back(id); });
    const auto soon = platform->SendNotification(At(Now().AddSeconds(60), "Soon"), "game");
    const auto later = platform->SendNotification(At(Now().AddHours(5), "Later"), "game");
    const auto latest = platform->SendNotification(At(Now().AddHours(9), "Latest"), "game");
    ASSERT_TRUE(soon && later && latest);
    EXPECT_NE(*soon, *later);

    platform->Poll();
    EXPECT_THAT(received, IsEmpty()) << "nothing is due yet";
    // The clock lands exactly on the fire time of the first notification, which already counts as
    // due. The other two are hours away.
    engine::UtcClock::AdvanceFake(60);
    platform->Poll();
    EXPECT_THAT(received, ElementsAre(*soon));
    EXPECT_THAT(Ids(platform->Tray()), ElementsAre(*soon)) << "an uncancelled notification stays in the tray";
    platform->CancelNotification(*soon);
    EXPECT_THAT(platform->Tray(), IsEmpty());
    // Cancelling works on a notification that is still only scheduled, too. It leaves just the one
    // due after five hours, which the six-hour gap below covers.
    platform->CancelNotification(*latest);
    EXPECT_THAT(Ids(platform->Scheduled()), ElementsAre(*later));
  }
  // The game is closed for six hours.
  engine::UtcClock::AdvanceFake(6 * 3600.0);
  LocalNotificationPlatform nextRun;
  ASSERT_EQ(nextRun.Tray().size(), 1u);
  EXPECT_EQ(nextRun.Tray()[0].notification.title, "Later");
  EXPECT_THAT(nextRun.Scheduled(), IsEmpty());
  EXPECT_EQ(nextRun.Channels().size(), 1u) << "the channel is kept";
  const auto next = nextRun.SendNotification(At(Now().AddHours(1)), "game");
  ASSERT_TRUE(next);
  // The first run handed out 1, 2 and 3 and stored 4 as the next id. The tray holds 2, so the new
  // notification gets 4, even though 1 and 3 are gone.
  EXPECT_GT(*next, nextRun.Tray()[0].id) << "ids are not reused across runs";
  nextRun.ClearTray();
  // A fresh instance reads the file again, so an empty tray here shows that ClearTray() saved its
  // result and did not just empty the list in memory.
  EXPECT_THAT(LocalNotificationPlatform().Tray(), IsEmpty()) << "clearing is kept";
}

TEST_F(LocalNotificationPlatformTest, RefusedSendsScheduleNothing) {
  struct Case {
    std::string fault;
    std::string channel;
    bool getsId;
  };
  // A denied permission is the odd row: the caller gets an id and no error is logged, yet nothing
  // is scheduled. The other two return no id and log one error each.
  const std::vector<Case> cases{
      {"permission_denied", "game", true},
      {"send_error", "game", false},
      {"", "never registered", false},
  };
  for (const auto& c : cases) {
    ServiceFault::SetForTests("notifications", c.fault);
    auto platform = WithChannel();
    // Capturing starts after the service is built and its channel registered, so the count covers
    // the send alone.
    engine::LogCapture log;
    const auto id = platform->SendNotification(At(Now().AddSeconds(1)), c.channel);
    EXPECT_EQ(id.has_value(), c.getsId) << c.fault << c.channel;
    EXPECT_THAT(platform->Scheduled(), IsEmpty()) << c.fault << c.channel;
    EXPECT_EQ(log.Count(engine::LogType::Error), c.getsId ? 0u : 1u) << c.fault << c.channel;
    // Two seconds pass the fire time set one second ahead, so a notification scheduled by mistake
    // would show up in the tray.
    engine::UtcClock::AdvanceFake(2);
    platform->Poll();
    EXPECT_THAT(platform->Tray(), IsEmpty()) << c.fault << c.channel;
  }
}

TEST_F(LocalNotificationPlatformTest, AnUnreadableScheduleIsMovedAsideAndTheServiceStartsEmpty) {
  // The first text fails to parse. The second is valid JSON whose scheduled entry has an id but no
  // channel, so it fails later, while the entry is being read.
  for (const std::string bytes : {"{not json", R"({"next_id": 2, "channels": [], "scheduled": [{"id": 1}], "tray": []})"}) {
    std::filesystem::create_directories(File().parent_path());
    std::ofstream(File()) << bytes;
    // The capture must exist before the service does, because the file is read and moved aside in
    // the constructor.
    engine::LogCapture log;
    auto platform = WithChannel();
    EXPECT_THAT(platform->Scheduled(), IsEmpty()) << bytes;
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "moved aside")) << bytes;
    std::ifstream aside(File().string() + ".corrupt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), bytes);
    EXPECT_TRUE(platform->SendNotification(At(Now().AddSeconds(5)), "game")) << "the service works on";
    // Removing the copy makes the second pass prove that it created its own.
    std::filesystem::remove(File().string() + ".corrupt");
  }
}

TEST_F(LocalNotificationPlatformTest, EveryCallIsRecorded) {
  auto platform = WithChannel();
  const auto id = platform->SendNotification(At(Now().AddSeconds(1)), "game");
  ASSERT_TRUE(id);
  platform->CancelNotification(*id);
  std::vector<std::string> calls;
  // The constructor found nothing due and so recorded nothing, which leaves exactly the three
  // calls made above. The file must agree, with one line per call.
  for (const auto& call : platform->Calls().Calls()) calls.push_back(call.at("call").get<std::string>());
  EXPECT_THAT(calls, ElementsAre("RegisterChannel", "SendNotification", "CancelNotification"));
  std::ifstream file(harness.PersistentDataPath() / "platform/notifications/calls.jsonl");
  int lines = 0;
  for (std::string line; std::getline(file, line);) ++lines;
  EXPECT_EQ(lines, 3);
}

// The tray as the player sees it at the next start, and the poller of the running game.
TEST_F(LocalNotificationPlatformTest, TheTrayPanelListsWhatArrivedWhileClosedUntilCleared) {
  {
    auto platform = WithChannel();
    ASSERT_TRUE(platform->SendNotification(At(Now().AddHours(24), "Your tree misses you", "Come back"), "game"));
    ASSERT_TRUE(platform->SendNotification(At(Now().AddHours(30), "Free draw", "A free draw is ready"), "game"));
  }
  // 48 hours pass both fire times, 24 and 30 hours ahead. Delivery is earliest first, so they
  // become entries 0 and 1 of the panel.
  harness.AdvanceWallClock(engine::TimeSpan::FromHours(48));
  harness.Restart();
  // Create() needs the restarted runtime to exist, since only then does it add the tray object
  // that polls and draws.
  auto platform = LocalNotificationPlatform::Create();
  harness.Step();
  engine::UiTestDriver ui(&harness);
  EXPECT_EQ(ui.ReadText("TrayHeader"), "Notifications");
  EXPECT_EQ(ui.ReadText("TrayEntry0Title"), "Your tree misses you");
  EXPECT_EQ(ui.ReadText("TrayEntry1Text"), "A free draw is ready");

  // Due while running: the game's handler cancels it before the tray shows it.
  const auto token = platform->OnNotificationReceived().Add([&](int id) { platform->CancelNotification(id); });
  const auto id = platform->SendNotification(At(Now().AddSeconds(2), "Now"), "game");
  ASSERT_TRUE(id);
  harness.StepSeconds(3);
  // The poller records "Received" before it raises the event, and the handler's cancel comes after
  // it, so the cancel is the last record.
  EXPECT_EQ(platform->Calls().Calls().back().at("call"), "CancelNotification");
  // The entry enters and leaves the tray within one Poll(), before the panel compares versions, so
  // no third row is drawn.
  EXPECT_FALSE(ui.ReadText("TrayEntry2Title"));

  ASSERT_TRUE(ui.ClickButton("TrayClearButton"));
  harness.Step();
  EXPECT_FALSE(ui.ReadText("TrayHeader")) << "the panel hides once cleared";
  EXPECT_THAT(platform->Tray(), IsEmpty());
}

}  // namespace
}  // namespace platform

// The welcome-back popup as a returning player meets it: the time away and what the tree earned,
// OK or a video that doubles it, the back key, and a video still playing when the popup is gone.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "engine/text.h"
#include "foundation/currency_abbreviator.h"
#include "hud/welcome_back/welcome_back_popup.h"
#include "hud/welcome_back/welcome_back_popup_controller.h"
#include "hud/welcome_back/welcome_back_test_world.h"

namespace Plumvale2::Popups::WelcomeBackPopup {
namespace {

using plumtest::WelcomeBackTestWorld;
constexpr const char* kPopup = WelcomeBackPopup::kSceneName;

// The cases sit on the edges: the last second before a minute and before a day, hours past 24,
// three-digit hours and a negative time.
TEST(WelcomeBackPopupControllerTest, OfflineTimeCountsTheHoursInFull) {
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "00:00:00"},        {59, "00:00:59"},       {3725, "01:02:05"},
      {86399, "23:59:59"},    {90000, "25:00:00"},    {360000, "100:00:00"},
      {-5, "00:00:00"}};
  // The seconds are printed on failure, so the broken case can be told from the others in the
  // loop.
  for (const auto& [seconds, shown] : cases) EXPECT_EQ(WelcomeBackPopupController::FormatOfflineTime(seconds), shown) << seconds;
}

enum class Choice { Ok, Video, BackKey };

// The flags describe what happens after the video button is pressed, so the OK and back-key rows
// leave them false.
struct Case {
  const char* name;
  double secondsAway;
  bool videoReady;
  Choice choice;
  bool watched = false;
  bool backKeyDuringVideo = false;
  bool answeredTwice = false;
};

// Each row runs the whole path in a fresh world: open, choose, perhaps answer the video, then
// check stocks, balances, events and screens.
TEST(WelcomeBackPopupTest, EachWayOutPaysAtMostOnceAndReportsOnce) {
  const std::vector<Case> cases = {
      {"OK with no video ready", 3725, false, Choice::Ok},
      {"OK is the only way with no video, 25 hours away", 90000, false, Choice::Ok},
      {"a video watched", 3725, true, Choice::Video, true},
      {"a video watched after 25 hours", 90000, true, Choice::Video, true},
      {"a video not watched", 3725, true, Choice::Video, false},
      {"the back key during a watched video", 3725, true, Choice::Video, true, true},
      {"the back key during a video not watched", 3725, true, Choice::Video, false, true},
      {"a watched video answered twice", 3725, true, Choice::Video, true, false, true},
      {"the back key instead of a choice", 3725, true, Choice::BackKey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WelcomeBackTestWorld world;
    world.FirstLaunch();
    world.ComeBackAfter(c.secondsAway);
    // Readiness is set before opening, so the popup's first poll decides the mode and the row
    // starts in it.
    world.ads->ready = c.videoReady;
    // Taken after the return and before the popup opens. The bounds near the end of the loop are
    // measured from these stocks.
    const auto stocksBefore = world.Stocks();
    const auto offline = world.OfflineProfits();
    const auto balancesBefore = world.Balances();
    const double profit = world.game.economy->GetTotalOfflineProfit();
    // A profit of 0 would make a paid and an unpaid video look the same.
    ASSERT_GT(profit, 0);
    world.Open(kPopup);
    // Longer than the 0.2 s between polls, so a ready video has been noticed by now.
    world.harness().StepSeconds(0.3);

    // Texts and mode.
    EXPECT_EQ(world.ui.ReadText("WelcomeBackOfflineTime"),
              WelcomeBackPopupController::FormatOfflineTime(static_cast<int>(c.secondsAway)));
    EXPECT_EQ(world.ui.ReadText("WelcomeBackTotalProfit"), Utils::CurrencyAbbreviator::Abbreviate(profit));
    EXPECT_EQ(world.ui.ReadText("WelcomeBackTotalProfitDoubled"), Utils::CurrencyAbbreviator::Abbreviate(2 * profit));
    // A label in a switched-off group cannot be read, so whether it has a value tells the mode.
    // Exactly one of the two labels may be there.
    EXPECT_EQ(world.ui.ReadText("WelcomeBackAdsButtonLabel").has_value(), c.videoReady);
    EXPECT_EQ(world.ui.ReadText("WelcomeBackOkButtonLabel").has_value(), !c.videoReady);

    // Started after the popup has opened, so what it catches comes from the choice onwards.
    engine::LogCapture log;
    switch (c.choice) {
      case Choice::Ok:
        ASSERT_TRUE(world.ui.ClickButton("WelcomeBackOkButton"));
        EXPECT_FALSE(world.ui.ClickButton("WelcomeBackOkButton")) << "the choice is out of play";
        break;
      case Choice::Video:
        ASSERT_TRUE(world.ui.ClickButton("WelcomeBackAdsButton"));
        EXPECT_FALSE(world.ui.ClickButton("WelcomeBackAdsButton")) << "the choice is out of play";
        if (c.backKeyDuringVideo) {
          // The buttons are out of play during the video, but the back key must still close the
          // popup.
          world.backKey->ExecuteBackKey();
          // A frame has to pass before the scene is checked as gone.
          world.harness().Step();
          EXPECT_FALSE(world.IsOpen(kPopup)) << "closed while the video still plays";
        }
        {
          // No frame passes between these, so the branches' own cycles add nothing.
          const auto beforeAnswer = world.Stocks();
          world.ads->Answer(c.watched);
          // The shared claim is already answered, so this must add nothing; the loop below still
          // expects a single payment.
          if (c.answeredTwice) world.ads->Answer(c.watched);
          for (const auto& [branch, stock] : world.Stocks())
            EXPECT_EQ(stock, beforeAnswer.at(branch) + (c.watched ? offline.at(branch) : 0)) << branch;
        }
        break;
      case Choice::BackKey:
        world.backKey->ExecuteBackKey();
        break;
    }
    // Time for the exit animation to end. Where the back key closed the popup, it only lets the
    // frames run on.
    world.harness().StepSeconds(0.5);
    EXPECT_FALSE(world.IsOpen(kPopup));
    EXPECT_EQ(world.backKey->Count(), 1u) << "only the root's action is left";

    // Stocks: the offline profit once more for a watched video only (the branches' own cycles
    // meanwhile are a few units); no balance moves.
    const bool paid = c.choice == Choice::Video && c.watched;
    // For a branch with 500 before and 100 earned offline, a paid video must leave from 600 to
    // under 700, and any other way from 500 to under 600. A second payment would reach 700 and
    // fail.
    for (const auto& [branch, stock] : world.Stocks()) {
      EXPECT_GE(stock, stocksBefore.at(branch) + (paid ? offline.at(branch) : 0)) << branch;
      EXPECT_LT(stock, stocksBefore.at(branch) + (paid ? 2 : 1) * offline.at(branch)) << branch;
    }
    // The reward goes to the branches' stocks, so the player's own balances must be the same even
    // after a watched video.
    EXPECT_EQ(world.Balances(), balancesBefore);

    // One event for each choice made, none for the back key alone.
    const std::string away = std::to_string(static_cast<int>(c.secondsAway));
    if (c.choice == Choice::BackKey) {
      EXPECT_EQ(world.WelcomeBackEvents(), std::vector<std::string>{});
    } else {
      // The list is compared whole, so a second event fails the test as surely as a wrong one.
      EXPECT_EQ(world.WelcomeBackEvents(),
                std::vector<std::string>{"watched_video=" + std::string(paid ? "1" : "0") + "|time_away=" + away});
    }
    // The video is asked for once for each press, whatever its answer and even if the popup closes
    // meanwhile.
    EXPECT_EQ(world.ads->placements.size(), c.choice == Choice::Video ? 1u : 0u);
    if (c.choice == Choice::Video) {
      EXPECT_EQ(world.ads->placements[0], "welcome_back");
    }
    // The message belongs to an unwatched video alone; OK and the back key must not log it.
    EXPECT_EQ(log.Contains(engine::LogType::Log, "not watched"), c.choice == Choice::Video && !c.watched);
    // Closing sets the main screen again, and it must be the last one reported on every way out.
    EXPECT_EQ(world.Screens().back(), "Main_Screen");
  }
}

// Opens with no video, lets one turn up later, and then takes it away to show that the switch is
// final.
TEST(WelcomeBackPopupTest, TheVideoModeComesOnceAVideoIsReadyAndTheGreyGoes) {
  WelcomeBackTestWorld world;
  world.FirstLaunch();
  world.ComeBackAfter(600);
  world.Open(kPopup);
  // One second holds five waits of 0.2 s. With the check made at opening that is 6 polls, or 5 if
  // the last one falls just after the end.
  world.harness().StepSeconds(1);
  EXPECT_TRUE(world.ui.ReadText("WelcomeBackOkButtonLabel").has_value());
  EXPECT_FALSE(world.ui.ReadText("WelcomeBackAdsButtonLabel").has_value());
  // The same text object is read before and after the switch, so the colours can be compared
  // directly.
  auto* doubled = engine::GameObject::Find("WelcomeBackTotalProfitDoubled")->GetComponent<engine::Text>();
  const engine::Color grey{0.5f, 0.5f, 0.5f, 1};
  EXPECT_EQ(doubled->GetColor(), grey);
  const int pollsWithoutVideo = world.ads->polls;
  EXPECT_GE(pollsWithoutVideo, 5) << "asked every 200 ms";
  EXPECT_LE(pollsWithoutVideo, 6);

  world.ads->ready = true;
  // A little over one interval, so the next poll must have seen the video whatever part of its
  // wait had passed.
  world.harness().StepSeconds(0.25);
  EXPECT_TRUE(world.ui.ReadText("WelcomeBackAdsButtonLabel").has_value());
  EXPECT_FALSE(world.ui.ReadText("WelcomeBackOkButtonLabel").has_value());
  // Turning the video mode on puts back the colour that the view read in Awake.
  EXPECT_NE(doubled->GetColor(), grey);
  // It never switches back, and stops asking.
  const int polls = world.ads->polls;
  world.ads->ready = false;
  world.harness().StepSeconds(1);
  // The poll returns once it has switched the mode, so a whole second adds no call.
  EXPECT_EQ(world.ads->polls, polls);
  EXPECT_TRUE(world.ui.ReadText("WelcomeBackAdsButtonLabel").has_value());
}

// Covers a press that leaves the popup open for its exit animation, followed by the close itself.
TEST(WelcomeBackPopupTest, AChoiceOrACloseStopsTheAdPoll) {
  WelcomeBackTestWorld world;
  world.FirstLaunch();
  world.ComeBackAfter(600);
  world.Open(kPopup);
  ASSERT_TRUE(world.ui.ClickButton("WelcomeBackOkButton"));
  world.harness().Step();
  // Counted after the press, so any later poll shows up as a difference.
  const int polls = world.ads->polls;
  world.ads->ready = true;  // during the exit animation
  // A full interval passes, so the waiting poll wakes and finds the choice made; it must return
  // before asking the service.
  world.harness().StepSeconds(0.2);
  EXPECT_EQ(world.ads->polls, polls);
  EXPECT_FALSE(world.ui.ReadText("WelcomeBackAdsButtonLabel").has_value()) << "no video offered on the way out";
  world.harness().StepSeconds(1);
  EXPECT_FALSE(world.IsOpen(kPopup));
  EXPECT_EQ(world.ads->polls, polls);
}

// The world is launched but never left and returned to, so there is no record to work out a time
// or profit from.
TEST(WelcomeBackPopupTest, WithoutASessionEndRecordNothingIsShownAsEarned) {
  WelcomeBackTestWorld world;
  world.FirstLaunch();
  ASSERT_FALSE(world.game.sessionEnd->HasSessionEndState());
  world.ads->ready = true;
  world.Open(kPopup);
  EXPECT_EQ(world.ui.ReadText("WelcomeBackOfflineTime"), "00:00:00");
  EXPECT_EQ(world.ui.ReadText("WelcomeBackTotalProfit"), Utils::CurrencyAbbreviator::Abbreviate(0));
  EXPECT_EQ(world.ui.ReadText("WelcomeBackTotalProfitDoubled"), Utils::CurrencyAbbreviator::Abbreviate(0));
  // The video can still be chosen and watched. The event then carries the answer with a time of 0,
  // and the popup closes as usual.
  ASSERT_TRUE(world.ui.ClickButton("WelcomeBackAdsButton"));
  world.ads->Answer(true);
  world.harness().StepSeconds(0.5);
  EXPECT_FALSE(world.IsOpen(kPopup));
  EXPECT_EQ(world.WelcomeBackEvents(), std::vector<std::string>{"watched_video=1|time_away=0"});
}

TEST(WelcomeBackPopupTest, WithoutTheEconomyThePopupSaysSoAndCloses) {
  WelcomeBackTestWorld world;
  world.FirstLaunch();
  auto services = world.Services();
  services.economy = nullptr;
  // Registered before opening, so the popup is built from the services without an economy.
  WelcomeBackScenes::Register(services);
  // The error comes from Awake, during opening, so the capture must already be running.
  engine::LogCapture log;
  world.Open(kPopup);
  world.harness().Step();
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "no IGameEconomyController"));
  EXPECT_FALSE(world.IsOpen(kPopup));
  // Start returns early for a popup closed in Awake, so no second action was ever registered.
  EXPECT_EQ(world.backKey->Count(), 1u) << "only the root's action";
}

// A returning player, as the game root opens the popup eight hours later: the profit and
// "08:00:00"; the video doubles what the branches made offline, and the swipes after it take
// exactly what the branches hold.
TEST(WelcomeBackScenarioTest, EightHoursLaterTheVideoDoublesTheOfflineProfitOnce) {
  WelcomeBackTestWorld world;
  world.FirstLaunch();
  // Kept to show that neither the return nor the video touches the money; it changes only with the
  // swipes at the end.
  const double moneyAtQuit = world.player.Money();
  world.ComeBackAfter(8 * 3600);
  world.ads->ready = true;
  ASSERT_EQ(world.game.economy->GetTotalTimePassedOffline(), 8 * 3600);
  EXPECT_EQ(world.player.Money(), moneyAtQuit) << "offline money stays on the branches";
  // The gain for each branch, read before the popup opens, is what the video has to add to that
  // same branch.
  const auto offline = world.OfflineProfits();
  const auto stocksAtReturn = world.Stocks();
  // Adding up the branches gives a figure independent of the economy's own total, which the popup
  // displays.
  double profit = 0;
  for (const auto& [branch, amount] : offline) profit += amount;
  ASSERT_GT(profit, 0);

  world.Open(kPopup);
  world.harness().StepSeconds(0.5);
  EXPECT_EQ(world.ui.ReadText("WelcomeBackOfflineTime"), "08:00:00");
  EXPECT_EQ(world.ui.ReadText("WelcomeBackTotalProfit"), Utils::CurrencyAbbreviator::Abbreviate(profit));
  EXPECT_EQ(world.ui.ReadText("WelcomeBackTotalProfitDoubled"), Utils::CurrencyAbbreviator::Abbreviate(2 * profit));
  // The popup's screen is reported in Start; closing it replaces this entry with the main one
  // further down.
  EXPECT_EQ(world.Screens().back(), "WelcomeBack_Screen");
  ASSERT_TRUE(world.ui.ClickButton("WelcomeBackAdsButton"));
  // Taken right before the answer with no frame between, so each branch can be checked for the
  // exact amount.
  const auto beforeAnswer = world.Stocks();
  world.ads->Answer(true);
  for (const auto& [branch, stock] : world.Stocks())
    EXPECT_EQ(stock, beforeAnswer.at(branch) + offline.at(branch)) << branch;
  world.harness().StepSeconds(0.5);
  EXPECT_FALSE(world.IsOpen(kPopup));
  EXPECT_EQ(world.Screens().back(), "Main_Screen");
  // The time away is in whole seconds: 8 * 3600 is 28800.
  EXPECT_EQ(world.WelcomeBackEvents(), std::vector<std::string>{"watched_video=1|time_away=28800"});
  // Once: beyond it, only the branches' own cycles of the last second.
  for (const auto& [branch, stock] : world.Stocks())
    EXPECT_LT(stock, stocksAtReturn.at(branch) + 2 * offline.at(branch)) << branch;
  // Until the player swipes, the doubled profit lies on the branches and the money is what it was
  // at quitting.
  EXPECT_EQ(world.player.Money(), moneyAtQuit);

  // What a swipe takes is what the branch gives up, to the cent.
  world.player.ShowTree();
  const double before = world.player.Money();
  // The stocks are summed before and after with no frame stepped here, so the difference is what
  // the swipes took.
  double held = 0;
  for (const auto& [branch, stock] : world.Stocks()) held += stock;
  world.player.SwipeAll();
  double left = 0;
  for (const auto& [branch, stock] : world.Stocks()) left += stock;
  // Without this, swipes that took nothing would pass the next comparison as 0 equal to 0.
  EXPECT_GT(world.player.Money(), before);
  // Compared exactly, without a margin. If the branches hold 900 before and 0 after, the money
  // must rise by 900.
  EXPECT_EQ(world.player.Money() - before, held - left);

  world.harness().Restart();
  // The game is closed before its database file is read, and the file must then hold no bad
  // numbers.
  world.game.Close();
  EXPECT_EQ(plumtest::BadNumbersInFile(world.game.DatabasePath()), std::vector<std::string>{});
}

}  // namespace
}  // namespace Plumvale2::Popups::WelcomeBackPopup

// The managers' welcome-back popup: the overseers' offline fruit and money, the video that
// credits them once more (also when the exit animation has closed the popup meanwhile), OK and
// the back key.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "economy/i_automatic_collector.h"
#include "engine/log_capture.h"
#include "foundation/currency_abbreviator.h"
#include "hud/welcome_back/resource_fruit_ui.h"
#include "hud/welcome_back/welcome_back_managers.h"
#include "hud/welcome_back/welcome_back_test_world.h"

namespace Popups::WelcomeBackManagers {
namespace {

using plumtest::WelcomeBackTestWorld;
// Opens and looks up the popup under the view's own scene name, so a renamed scene needs no change
// here.
constexpr const char* kPopup = WelcomeBackManagers::sceneName;

enum class Choice { Video, Ok, BackKey };

// A row gives the first three values; the flags after them matter only to a video choice and stay
// false elsewhere.
struct Case {
  const char* name;
  bool videoReady;
  Choice choice;
  bool watched = false;
  bool answerAfterClose = false;
  bool answeredTwice = false;
};

// Each row plays in a world of its own, so no balance, placement or back-key action carries over
// from the row before.
TEST(WelcomeBackManagersTest, TheOverseersGainsArePaidOnceMoreOnlyForAWatchedVideo) {
  const std::vector<Case> cases = {
      {"a video watched at once", true, Choice::Video, true},
      {"a video watched after the exit animation closed the popup", true, Choice::Video, true, true},
      {"a video answered twice", true, Choice::Video, true, true, true},
      {"a video not watched", true, Choice::Video, false, true},
      {"OK", true, Choice::Ok},
      {"the back key", true, Choice::BackKey},
      {"no video ready: OK", false, Choice::Ok},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WelcomeBackTestWorld world;
    // The popup shows what overseers gathered, so this launch asks for one; the assertions below
    // need fruit and money above 0.
    world.FirstLaunch(/*overseer=*/true);
    world.ComeBackAfter(8 * 3600);
    world.ads->ready = c.videoReady;
    // Both amounts are read before the popup opens, and they are the exact sums that a watched
    // video must add later.
    const auto fruits = world.game.collector->OfflineCollectedFruits();
    const double money = world.game.collector->OfflineCollectedMoney();
    // With nothing collected, a paid and an unpaid video would leave the same balances and the row
    // would prove nothing.
    ASSERT_GT(money, 0);
    ASSERT_GT(fruits.at("Fruit_Apple"), 0);
    world.Open(kPopup);
    // This spans several of the view's 0.1 s readiness checks, so the video button has settled
    // before it is clicked.
    world.harness().StepSeconds(0.3);

    EXPECT_EQ(world.ui.ReadText("WelcomeBackManagersMoney"), Plumvale2::Utils::CurrencyAbbreviator::Abbreviate(money));
    EXPECT_EQ(world.ui.ReadText("WelcomeBackManagersDoubledMoney"),
              Plumvale2::Utils::CurrencyAbbreviator::Abbreviate(2 * money));
    // The button follows readiness: a click lands only on a ready video.
    if (!c.videoReady) {
      EXPECT_FALSE(world.ui.ClickButton("WelcomeBackManagersVideoButton"));
    }

    // Capturing starts after the popup has opened, so the "not watched" line looked for below
    // belongs to the choice and its answer.
    engine::LogCapture log;
    std::map<std::string, double> beforeAnswer, afterAnswer;
    switch (c.choice) {
      case Choice::Video:
        ASSERT_TRUE(world.ui.ClickButton("WelcomeBackManagersVideoButton"));
        // One press must disable both buttons, or a player could take the video and still press OK
        // while it plays.
        EXPECT_FALSE(world.ui.ClickButton("WelcomeBackManagersOkButton")) << "the choices are out of play";
        EXPECT_FALSE(world.ui.ClickButton("WelcomeBackManagersVideoButton"));
        if (c.answerAfterClose) {
          // Half a second is enough for the exit animation to reach its closing event, so the
          // answer below arrives when the popup is gone.
          world.harness().StepSeconds(0.5);
          EXPECT_FALSE(world.IsOpen(kPopup)) << "the exit animation ended while the video played";
        }
        // No frame between these, so the overseers' own collection adds nothing.
        beforeAnswer = world.Balances();
        world.ads->Answer(c.watched);
        // The second answer must find the claim settled: the balance check below expects one gain,
        // however many answers came.
        if (c.answeredTwice) world.ads->Answer(c.watched);
        afterAnswer = world.Balances();
        break;
      case Choice::Ok:
        ASSERT_TRUE(world.ui.ClickButton("WelcomeBackManagersOkButton"));
        EXPECT_FALSE(world.ui.ClickButton("WelcomeBackManagersOkButton"));
        break;
      case Choice::BackKey:
        // The back key runs the newest action, the popup's own, and needs no button to be in play.
        world.backKey->ExecuteBackKey();
        break;
    }
    world.harness().StepSeconds(0.5);
    EXPECT_FALSE(world.IsOpen(kPopup));
    EXPECT_EQ(world.backKey->Count(), 1u) << "only the root's action is left";
    // A placement is recorded when the video is asked for, so an unwatched video still leaves one
    // entry and the other ways out leave none.
    EXPECT_EQ(world.ads->placements,
              c.choice == Choice::Video ? std::vector<std::string>{"welcome_back_managers"} : std::vector<std::string>{});

    if (c.choice == Choice::Video) {
      // Every balance is checked, not only those paid: money goes to "SC" and fruit to the balance
      // under its own id. With 1500 money and 3 apples, "SC" must rise by 1500, "Fruit_Apple" by 3
      // and the rest by 0.
      for (const auto& [credit, balance] : afterAnswer) {
        double gained = 0;
        if (c.watched && credit == "SC") gained = money;
        if (c.watched && fruits.count(credit)) gained = fruits.at(credit);
        EXPECT_EQ(balance, beforeAnswer.at(credit) + gained) << credit;
      }
      // The comparison works both ways: the line must be there for an unwatched video and absent
      // for a watched one.
      EXPECT_EQ(log.Contains(engine::LogType::Log, "not watched"), !c.watched);
    }
    EXPECT_EQ(world.WelcomeBackEvents(), std::vector<std::string>{}) << "that event belongs to the other popup";
  }
}

// Offline fruit as the overseers might have gathered it, and money.
class FixedCollector final : public GameEconomy::IAutomaticCollector {
 public:
  const std::map<std::string, int>& OfflineCollectedFruits() const override { return fruits; }
  double OfflineCollectedMoney() const override { return money; }
  void SetOfflineCollectedMoney(double value) override { money = value; }
  void StartTierAutomaticCollector(int) override {}
  void StartTierFruitAutomaticCollector(int) override {}
  void CollectOfflineMoney() override {}
  // Hands back the amount it was given, and the starters above do nothing, so the figures stay as
  // the test set them.
  int CollectOfflineFruits(int produced, const std::string&, const std::string&) override { return produced; }

  std::map<std::string, int> fruits;
  double money = 0;
};

// Four fruits cover the cases: two ordinary ones, one with a count of 0 and one that has no
// configuration.
TEST(WelcomeBackManagersTest, OnlyFruitsCollectedAreListedEachWithItsIconAndCount) {
  WelcomeBackTestWorld world;
  world.FirstLaunch();
  auto collector = std::make_shared<FixedCollector>();
  collector->fruits = {{"Fruit_Apple", 3}, {"Fruit_Cherry", 0}, {"Fruit_Plum", 12}, {"Fruit_Unknown", 2}};
  collector->money = 1500;
  auto services = world.Services();
  // The scenes are registered again with the changed services before the popup opens, since the
  // popup takes its services when it is built.
  services.automaticCollector = collector;
  Plumvale2::Popups::WelcomeBackScenes::Register(services);
  world.Open(kPopup);

  EXPECT_EQ(world.ui.ReadText("WelcomeBackManagersMoney"), Plumvale2::Utils::CurrencyAbbreviator::Abbreviate(1500));
  EXPECT_EQ(world.ui.ReadText("WelcomeBackManagersDoubledMoney"),
            Plumvale2::Utils::CurrencyAbbreviator::Abbreviate(3000));
  auto* root = engine::GameObject::Find(kPopup);
  ASSERT_NE(root, nullptr);
  auto* view = root->GetComponent<WelcomeBackManagers>();
  ASSERT_NE(view, nullptr);
  std::vector<std::string> listed;
  std::map<std::string, std::string> icons, counts;
  // Names are kept in row order to check the sequence, while icons and counts are keyed by fruit
  // id to tie each to its fruit.
  for (const auto* row : view->FruitRows()) {
    listed.push_back(row->gameObject()->Name());
    icons[row->FruitId()] = row->GetComponentInChildren<engine::Image>()->GetSprite().name;
    counts[row->FruitId()] = row->GetComponentInChildren<engine::Text>()->GetText();
  }
  // The cherry's count of 0 gives no row. The other rows follow the key order of the collector's
  // map.
  EXPECT_EQ(listed, (std::vector<std::string>{"FruitRow_Fruit_Apple", "FruitRow_Fruit_Plum", "FruitRow_Fruit_Unknown"}));
  EXPECT_EQ(icons, (std::map<std::string, std::string>{
                       {"Fruit_Apple", "Icons/Apple"}, {"Fruit_Plum", "Icons/Plum"}, {"Fruit_Unknown", ""}}))
      << "a fruit without a configuration keeps the image as it was";
  EXPECT_EQ(counts, (std::map<std::string, std::string>{{"Fruit_Apple", "3"}, {"Fruit_Plum", "12"}, {"Fruit_Unknown", "2"}}));

  // Turned off and on again, it neither lists the fruits twice nor stacks a second back-key action.
  root->SetActive(false);
  // Disabling the popup must take its back-key action away, which leaves the root's one; enabling
  // it below brings the count back to 2.
  world.harness().Step();
  EXPECT_EQ(world.backKey->Count(), 1u);
  root->SetActive(true);
  world.harness().Step();
  EXPECT_EQ(view->FruitRows().size(), 3u);
  EXPECT_EQ(world.backKey->Count(), 2u);
}

// The economy is still there, so this shows that the collector alone is enough to stop the popup.
TEST(WelcomeBackManagersTest, WithoutItsCollectorThePopupSaysSoAndCloses) {
  WelcomeBackTestWorld world;
  world.FirstLaunch();
  auto services = world.Services();
  services.automaticCollector = nullptr;
  Plumvale2::Popups::WelcomeBackScenes::Register(services);
  // The capture has to start before the popup opens, because the error is logged while the popup
  // is starting.
  engine::LogCapture log;
  world.Open(kPopup);
  world.harness().Step();
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "no economy or automatic collector"));
  EXPECT_FALSE(world.IsOpen(kPopup));
  // A popup that gave up must not leave an action behind that the back key could still call.
  EXPECT_EQ(world.backKey->Count(), 1u);
}

}  // namespace
}  // namespace Popups::WelcomeBackManagers

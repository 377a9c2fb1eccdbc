/*
 * Passes result lists to the manager and compares the effects with expected text lines. The
 * recording fakes all write to one shared journal, so a test sees the order across services and
 * not only the calls to each. The fixture registers the fakes with the service locator, which is
 * where the result classes look for their services.
 */
#include "quests/results/quest_results_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/log_capture.h"
#include "engine/test_harness.h"
#include "features/breaking_news/i_breaking_news_service.h"
#include "foundation/game_services.h"
#include "hud/i_feedback_trigger.h"
#include "quests/breaking_news_quest_result_entry.h"
#include "quests/fame_points_quest_result_entry.h"
#include "services/review_webview/i_native_review_object.h"
#include "storage/fake_credits.h"
#include "storage/test_environment.h"

namespace Plumvale2::GameQuests::QuestResults {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Journal = std::shared_ptr<std::vector<std::string>>;

// Records the name inside the loaded config, not the path it came from: the path ending in
// Timelines/RankUp is expected to give "news RankUp".
class RecordingNews final : public BreakingNews::IBreakingNewsService {
 public:
  explicit RecordingNews(Journal journal) : journal(std::move(journal)) {}
  void ShowBreakingNews(std::shared_ptr<const BreakingNews::TimelineConfig> config) override {
    journal->push_back("news " + config->Name);
  }
  Journal journal;
};

class RecordingFeedback final : public FeedbackValueEffect::IFeedbackTrigger {
 public:
  explicit RecordingFeedback(Journal journal) : journal(std::move(journal)) {}
  bool RegisterFeedbackValue(const std::string&, double) override { return true; }
  void UnregisterFeedbackValue(const std::string&) override {}
  std::shared_ptr<FeedbackValueEffect::FeedbackValue> GetFeedbackValue(const std::string&) override { return nullptr; }
  bool RegisterFeedbackEffect(const std::string&, FeedbackValueEffect::IFeedbackEffect*) override { return true; }
  void UnregisterFeedbackEffect(const std::string&) override {}
  // The amount is cut to a whole number for the text, so 10.0 is written as 10. The suffix tells
  // that a non-empty callback was passed; the callback is not run.
  void NotifyFeedback(const std::string& effect, const std::string& value, double amount, std::function<void()> done) override {
    journal->push_back("feedback " + effect + " " + value + " " + std::to_string(static_cast<int>(amount)) +
                       (done ? " with callback" : ""));
  }
  Journal journal;
};

class RecordingReview final : public KXNativeReview::INativeReviewObject {
 public:
  explicit RecordingReview(Journal journal) : journal(std::move(journal)) {}
  // The task is already finished when it is returned, so the request is in the journal without
  // anything having to advance time.
  engine::Task<bool> RequestReview() override {
    journal->push_back("review");
    return engine::Task<bool>::FromResult(true);
  }
  Journal journal;
};

// Makes a base-class entry without payload. With "FamePoints" as the command it gives a known name
// whose cast to the payload class fails.
std::shared_ptr<const Quests::QuestResultEntry> Plain(const std::string& command) {
  auto entry = std::make_shared<Quests::QuestResultEntry>();
  entry->ResultCommand = command;
  return entry;
}
// The command can be replaced so that name and class disagree, as in a fame entry that carries
// "OpenBreakingNews".
std::shared_ptr<const Quests::QuestResultEntry> Fame(double amount, const std::string& command = "FamePoints") {
  auto entry = std::make_shared<FamePointsQuestResultEntry>();
  entry->ResultCommand = command;
  entry->FamePointsAmount = amount;
  return entry;
}
std::shared_ptr<const Quests::QuestResultEntry> News(const std::string& path) {
  auto entry = std::make_shared<BreakingNewsQuestResultEntry>();
  entry->ResultCommand = "OpenBreakingNews";
  entry->TimelineConfig = path;
  return entry;
}

class QuestResultsManagerTest : public ::testing::Test {
 protected:
  // The members declared below are constructed before this body runs, so journal and credits are
  // ready to be handed out here.
  QuestResultsManagerTest() {
    ServiceLocator::GameServices::RegisterService<KorvixGames::ICredits>(credits);
    ServiceLocator::GameServices::RegisterService<FeedbackValueEffect::IFeedbackTrigger>(std::make_shared<RecordingFeedback>(journal));
    ServiceLocator::GameServices::RegisterService<BreakingNews::IBreakingNewsService>(std::make_shared<RecordingNews>(journal));
    ServiceLocator::GameServices::RegisterService<KXNativeReview::INativeReviewObject>(std::make_shared<RecordingReview>(journal));
  }

  plumtest::TestEnvironment env;
  engine::TestHarness harness;
  // Must stay declared before credits: members are initialised in declaration order, and the
  // initialiser of credits reads this pointer.
  Journal journal = std::make_shared<std::vector<std::string>>();
  std::shared_ptr<plumtest::FakeCredits> credits = std::make_shared<plumtest::FakeCredits>(journal);
  QuestResultsManager manager;
};

TEST_F(QuestResultsManagerTest, ResultsRunInListOrderAndWhatCannotRunIsSkipped) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    Quests::QuestResultList results;
    std::vector<std::string> effects;
  };
  // In the unknown-command case, "Confetti" matches no name and "famepoints" differs in letter
  // case, so only the first and last of the four entries leave lines. The wallet line comes before
  // the feedback line because the points are added before the feedback is told.
  const std::vector<Case> cases = {
      {"fame points, then the news",
       {Fame(10), News("Configs/BreakingNews/Timelines/RankUp")},
       {"FameCurrency +10 FamePointsQuestResult", "feedback QuestsCurrencyFeedback FamePoints 10 with callback",
        "news RankUp"}},
      {"the news, then fame points", {News("Configs/BreakingNews/Timelines/RankUp"), Fame(3)},
       {"news RankUp", "FameCurrency +3 FamePointsQuestResult", "feedback QuestsCurrencyFeedback FamePoints 3 with callback"}},
      {"an unknown command between two", {Fame(1), Plain("Confetti"), Plain("famepoints"), Plain("AppReview")},
       {"FameCurrency +1 FamePointsQuestResult", "feedback QuestsCurrencyFeedback FamePoints 1 with callback", "review"}},
      {"Default does nothing", {Plain("Default")}, {}},
      {"an empty list", {}, {}},
      {"fame points of the plain class", {Plain("FamePoints"), Plain("OpenBreakingNews")}, {}},
      {"news of the fame class", {Fame(5, "OpenBreakingNews")}, {}},
      {"negative fame points", {Fame(-5)}, {}},
      {"fame points that are not a number", {Fame(kNaN), Fame(std::numeric_limits<double>::infinity())}, {}},
      {"a news that is not there", {News("Configs/BreakingNews/Timelines/Nope")}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The vector is emptied in place. Giving journal a new vector would leave the fakes writing to
    // the old one.
    journal->clear();
    manager.ProcessRankResults(c.results);
    EXPECT_EQ(*journal, c.effects);
    journal->clear();
    // The same list runs a second time through the other method, with the journal emptied in
    // between so that one set of expected lines serves both.
    manager.ProcessQuestResults(c.results);
    EXPECT_EQ(*journal, c.effects) << "quests and ranks run the same way";
  }
}

// One entry of 7 should mean one addition and one save, so the save count is checked as well as
// the balance.
TEST_F(QuestResultsManagerTest, FamePointsReachTheWalletInTheClaimsRequest) {
  manager.ProcessQuestResults({Fame(7)});
  EXPECT_EQ(credits->GetCreditValue("FameCurrency"), 7);
  EXPECT_EQ(credits->saves, 1);
}

TEST_F(QuestResultsManagerTest, AMissingServiceSkipsOnlyItsEffect) {
  // Only the news and feedback services are taken away. ICredits stays registered, so the fame
  // points behind the failed news must still be paid.
  ServiceLocator::GameServices::DeregisterService<BreakingNews::IBreakingNewsService>();
  ServiceLocator::GameServices::DeregisterService<FeedbackValueEffect::IFeedbackTrigger>();
  engine::LogCapture log;
  manager.ProcessRankResults({News("Configs/BreakingNews/Timelines/RankUp"), Fame(2)});
  EXPECT_THAT(*journal, ElementsAre("FameCurrency +2 FamePointsQuestResult"));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "IBreakingNewsService is not registered"));
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "IFeedbackTrigger is not registered"));
  // Counted after the first run, so the second run must add no line at all. The flags that silence
  // repeats are fields of the result objects, so this holds only if the same objects serve both
  // calls.
  const std::size_t lines = log.Entries().size();
  manager.ProcessRankResults({News("Configs/BreakingNews/Timelines/RankUp"), Fame(2)});
  EXPECT_EQ(log.Entries().size(), lines) << "said once";
  // Silence is not a skip: both runs pay 2, which makes 4.
  EXPECT_EQ(credits->GetCreditValue("FameCurrency"), 4);
}

}  // namespace
}  // namespace Plumvale2::GameQuests::QuestResults

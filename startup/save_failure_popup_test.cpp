/*
 * Runs the popup component with the real scene loader and real popup scenes, and reads the texts
 * as the player would see them. The first two tests record failures and successes on the shared
 * save health by hand, the third calls the static load-failure screen, and the last lets a real
 * database report its own outcomes. Scene loads and the component's Update need frames to take
 * effect, so each test steps the harness between causing something and checking it.
 */
#include "startup/save_failure_popup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/test_harness.h"
#include "engine/ui_test_driver.h"
#include "foundation/game_services.h"
#include "foundation/threading_utility.h"
#include "startup/application_popups.h"
#include "startup/error_popup_args.h"
#include "startup/scene_loader.h"
#include "storage/database_provider.h"
#include "storage/persistent_data.h"
#include "storage/sql_database.h"

namespace Plumvale2::Popups {
namespace {

using KorvixGames::Database::SaveHealth;
using ::testing::ElementsAre;
using SceneManagement::ISceneLoader;
using SceneManagement::SceneLoader;

// Stands in for the game's texts. An unknown key comes back in angle brackets, so a test can
// recognise a popup opened with keys that are not listed here.
std::string Text(const std::string& key) {
  static const std::map<std::string, std::string> texts = {
      {"save_failed_title", "Progress cannot be saved"},
      {"save_failed_description", "Your progress cannot be saved: {0}."},
      {"save_load_failed_title", "Saved game cannot be read"},
      {"save_load_failed_description", "Your saved game cannot be read: {0}."},
  };
  const auto found = texts.find(key);
  return found == texts.end() ? "<" + key + ">" : found->second;
}

// The game after start-up: the popups registered, "GameScene" open, the save-failure popup on a
// kept object.
class SaveFailurePopupTest : public ::testing::Test {
 protected:
  SaveFailurePopupTest() {
    ServiceLocator::GameServices::Clear();
    ServiceLocator::GameServices::RegisterService<ISceneLoader>(loader);
    ApplicationPopups::Register(&Text);
    engine::SceneManager::Register("GameScene", [](engine::Scene&) {});
    loader->LoadScene("GameScene", engine::LoadMode::Single);
    // The load is carried out at the end of a frame, so this step has "GameScene" open before the
    // kept object is made.
    harness.Step();
    engine::GameObject* startup = engine::GameObject::Create("Startup");
    engine::Object::DontDestroyOnLoad(startup);
    startup->AddComponent<SaveFailurePopup>(health, loader);
  }
  // The service registry is static and would otherwise carry this test's loader into the next
  // test.
  ~SaveFailurePopupTest() override { ServiceLocator::GameServices::Clear(); }

  // Loads end with the frame; the new scene starts in the next.
  void Frames() { harness.Step(3); }
  // Asks the engine rather than the loader's list, which already names a scene while it is still
  // loading.
  bool PopupOpen() const { return engine::SceneManager::IsLoaded(ApplicationPopups::kErrorPopup); }
  // The click runs a frame, whose end unloads the popup.
  void Close() {
    ASSERT_TRUE(ui.ClickButton("OkButton"));
    ASSERT_FALSE(PopupOpen());
  }
  void ExpectPopup(const std::string& title, const std::string& description) {
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ(ui.ReadText("Title"), title);
    EXPECT_EQ(ui.ReadText("Description"), description);
  }

  // Declared first, so it is built before the other members and destroyed after them; the UI
  // driver keeps a pointer to it.
  engine::TestHarness harness;
  std::shared_ptr<SceneLoader> loader = std::make_shared<SceneLoader>();
  std::shared_ptr<SaveHealth> health = std::make_shared<SaveHealth>();
  engine::UiTestDriver ui{&harness};
};

TEST_F(SaveFailurePopupTest, ShowsOncePerFailureStreakWithTheReason) {
  health->RecordFailure("GameDatabase.CreditsDAO", "database or disk is full");
  Frames();
  ExpectPopup("Progress cannot be saved", "Your progress cannot be saved: database or disk is full.");
  Close();

  // The same streak: the checkpoint's retries fail again, and again, without a word.
  health->RecordFailure("GameDatabase.CreditsDAO", "database or disk is full");
  // Another source failing within the streak does not start a new one.
  health->RecordFailure("GameDatabase.ClocksDAO", "database or disk is full");
  Frames();
  EXPECT_FALSE(PopupOpen());

  // Both sources succeed, which ends the streak, so the failure that follows counts as new and
  // brings its own reason.
  health->RecordSuccess("GameDatabase.CreditsDAO");
  health->RecordSuccess("GameDatabase.ClocksDAO");
  health->RecordFailure("GameDatabase.ClocksDAO", "attempt to write a readonly database");
  Frames();
  ExpectPopup("Progress cannot be saved", "Your progress cannot be saved: attempt to write a readonly database.");
}

TEST_F(SaveFailurePopupTest, WaitsForAnOpenErrorPopupAndDropsAStreakThatEndedMeanwhile) {
  // The fixture is shared by both passes, so the first has to leave no popup open and no streak
  // running.
  for (const bool recovers : {false, true}) {
    SCOPED_TRACE(recovers ? "saved again before the other popup closed" : "still failing");
    loader->LoadScene(ApplicationPopups::kErrorPopup, engine::LoadMode::Additive,
                      std::make_shared<ErrorPopupArgs>("shop_purchase_error_title", "shop_purchase_error_description"));
    Frames();
    health->RecordFailure("GameDatabase.PersistentDataDAO", "disk I/O error");
    // The recovery comes while the other popup is still open, so it clears the pending reason
    // before Update could use it.
    if (recovers) health->RecordSuccess("GameDatabase.PersistentDataDAO");
    Frames();
    // Still the first popup: the failure neither replaced it nor changed its texts.
    ExpectPopup("<shop_purchase_error_title>", "<shop_purchase_error_description>");
    Close();
    // Gives Update frames in which no error popup is loaded, which is when a waiting reason is
    // shown.
    Frames();
    if (recovers) {
      EXPECT_FALSE(PopupOpen());
    } else {
      ExpectPopup("Progress cannot be saved", "Your progress cannot be saved: disk I/O error.");
      Close();
      // Ends the streak; otherwise the failure of the second pass would belong to it and start
      // nothing.
      health->RecordSuccess("GameDatabase.PersistentDataDAO");
    }
  }
}

TEST_F(SaveFailurePopupTest, ALoadThatFailsOpensTheErrorScreenWithTheCause) {
  std::exception_ptr error;
  try {
    try {
      throw std::runtime_error("database disk image is malformed");
    } catch (...) {
      // Wraps the exception being handled, so the error carries two messages; the popup has to
      // show the inner one, not this one.
      std::throw_with_nested(std::runtime_error("Getting table of type CreditsDAO failed"));
    }
  } catch (...) {
    error = std::current_exception();
  }
  SaveFailurePopup::ShowLoadFailure(*loader, error);
  Frames();
  ExpectPopup("Saved game cannot be read", "Your saved game cannot be read: database disk image is malformed.");
}

// The whole way: a real database whose folder takes no new file, the key-value store on it.
TEST_F(SaveFailurePopupTest, AWriteThatFailsKeepsTheValueShowsThePopupOnceAndASuccessfulWriteResetsIt) {
  engine::Log::SetStderrEnabled(false);
  KorvixGames::ThreadingUtility::ResetForTests();
  const auto path = (harness.PersistentDataPath() / "GameDatabase.db").string();
  // Shares the fixture's save health, so the outcomes of the database's writes reach the popup
  // component.
  auto provider = KorvixGames::Database::DatabaseProvider::Create(
      "GameDatabase", path, KorvixGames::Database::DataMigrationOptions::Ignore, false, health);
  auto store = harness.Await(KorvixGames::PersistentData::Create(provider));
  // SQLite keeps its rollback journal in a file named after the database plus "-journal". A
  // directory of that name keeps the file from being created, so writes fail until the directory
  // is removed.
  auto blockJournal = [&](bool blocked) {
    if (blocked) {
      std::filesystem::create_directory(path + "-journal");
    } else {
      std::filesystem::remove(path + "-journal");
    }
  };
  // Frames until `done`, capped only so a broken test ends; the worker needs real time, so each
  // frame yields a little.
  auto frameUntil = [&](const std::function<bool()>& done) {
    // The sleeps alone add up to at least 10 s (20000 times 500 microseconds) before this gives
    // up.
    for (int i = 0; i < 20000 && !done(); ++i) {
      harness.Step();
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // Asked again after the loop, so running into the cap gives false and fails the caller's
    // assertion.
    return done();
  };
  // Until every write queued so far has its outcome recorded: requests are served in order, and
  // each hands its outcome to the main thread before the next one runs.
  auto settle = [&] {
    // Shared with the callback, so the flag outlives this call even if the wait gives up before
    // the request is served.
    auto served = std::make_shared<std::atomic<bool>>(false);
    // A request that touches no data: being served only shows that the writes queued before it
    // have run.
    provider->GetDatabase(false)->EnqueueRequest(std::make_shared<KorvixGames::Database::AsyncDatabaseRequest>(
        [](KorvixGames::Database::DatabaseSession&, bool, std::any&) { return true; }, std::nullopt,
        [served](KorvixGames::Database::AsyncDatabaseRequest&) { *served = true; }));
    ASSERT_TRUE(frameUntil([&] { return served->load(); }));
    // One more frame lets the main thread take in outcomes handed over just before the flag was
    // seen.
    harness.Step();
  };

  // The second pass shows that a successful write resets the popup: the same failure has to open
  // it again.
  for (int streak = 0; streak < 2; ++streak) {
    SCOPED_TRACE(streak == 0 ? "first streak" : "second streak");
    blockJournal(true);
    // 100 in the first pass and 101 in the second, so each pass writes a new value.
    store->SetValue("Gems", 100 + streak);
    ASSERT_TRUE(frameUntil([&] { return PopupOpen(); }));
    Frames();
    ExpectPopup("Progress cannot be saved", "Your progress cannot be saved: disk I/O error.");
    Close();

    store->SetValue("Level", 3);  // fails as well: no second popup
    settle();
    Frames();
    EXPECT_TRUE(health->IsFailing());
    EXPECT_TRUE(store->HasUnsavedValues());
    EXPECT_FALSE(PopupOpen());
    // The failed write did not cost the value: a lost one would read as the default, 0.
    EXPECT_EQ(store->GetValue("Gems", 0), 100 + streak);

    blockJournal(false);
    // Writes both failed values, "Gems" and "Level", again, now that the journal can be created.
    store->SaveUnsaved();
    settle();
    EXPECT_FALSE(store->HasUnsavedValues());
    EXPECT_FALSE(health->IsFailing());
    Frames();
    EXPECT_FALSE(PopupOpen());
  }

  // Stops the database before the locals and the harness that it was used with go away.
  std::dynamic_pointer_cast<KorvixGames::Database::SQLDatabase>(provider->GetDatabase(false))->Shutdown();
  engine::Log::SetStderrEnabled(true);
}

}  // namespace
}  // namespace Plumvale2::Popups

/*
 * Tests the loader against the engine's real scene manager, comparing three views of the same
 * events: the loader's own list and records, which change at once, the engine's open scenes, which
 * change at the end of a frame, and the records that the scenes read when they start. Each
 * registered test scene holds a reader component that fetches its record through the service
 * registry and appends the value to a vector of the fixture. A test therefore steps one frame to
 * see scenes open or close, and two to see what a new scene has read.
 */
#include "startup/scene_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/test_harness.h"
#include "foundation/game_services.h"
#include "startup/error_popup_args.h"
#include "storage/test_environment.h"

namespace Plumvale2::SceneManagement {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A record with a number in it, so that a test can tell which of several requests a scene was
// given.
struct CountArgs : SceneArguments {
  explicit CountArgs(int v) : value(v) {}
  int value;
};

// A scene's view reading its record when it starts, as popups do.
class ArgsReader : public engine::Component {
 public:
  explicit ArgsReader(std::vector<int>* seen) : seen_(seen) {}

 protected:
  void Start() override {
    auto loader = ServiceLocator::GameServices::GetService<ISceneLoader>();
    // Looks the record up by the name of its own scene, so one reader class serves all the test
    // scenes.
    auto args = loader->GetSceneArgumentsAs<CountArgs>(gameObject()->GetScene()->Name());
    // -1 stands for no record as well as for one of another type, since the typed getter gives
    // null for both.
    seen_->push_back(args ? args->value : -1);
  }

 private:
  std::vector<int>* seen_;
};

// Holds the loader under test, registers it as the service that the readers ask for, and collects
// what they read in the order in which their scenes start.
class SceneLoaderTest : public ::testing::Test {
 protected:
  SceneLoaderTest() {
    ServiceLocator::GameServices::RegisterService<ISceneLoader>(loader);
    for (const char* name : {"GameScene", "ErrorPopup", "SettingsPopup", "GachaPopup"})
      engine::SceneManager::Register(name, [this](engine::Scene& scene) {
        scene.CreateObject("View")->AddComponent<ArgsReader>(&seen);
      });
  }

  // The engine's view, in its own order, to set against the loader's list.
  std::vector<std::string> OpenScenes() const {
    std::vector<std::string> names;
    for (engine::Scene* s : engine::SceneManager::OpenScenes()) names.push_back(s->Name());
    return names;
  }

  plumtest::TestEnvironment env;
  engine::TestHarness harness;
  std::shared_ptr<SceneLoader> loader = std::make_shared<SceneLoader>();
  std::vector<int> seen;
};

TEST_F(SceneLoaderTest, SingleLoadsReplaceEverythingAdditiveLoadsStack) {
  loader->LoadScene("GameScene", engine::LoadMode::Single);
  loader->LoadScene("ErrorPopup", engine::LoadMode::Additive, std::make_shared<CountArgs>(1));
  // A record on its own opens nothing and leaves the current scene as it is.
  loader->SetArgumentsForScene("GachaPopup", std::make_shared<CountArgs>(2));
  // Nothing is open until the end of the frame; the list and the records are already in place.
  EXPECT_THAT(OpenScenes(), IsEmpty());
  EXPECT_EQ(loader->GetCurrentScene(), "ErrorPopup");
  harness.Step();
  EXPECT_THAT(OpenScenes(), ElementsAre("GameScene", "ErrorPopup"));
  EXPECT_TRUE(loader->IsSceneLoaded("ErrorPopup"));

  // The record of "GachaPopup" is dropped too, though that scene was never opened.
  loader->LoadScene("SettingsPopup", engine::LoadMode::Single, std::make_shared<CountArgs>(3));
  // Right after the call: the list is replaced at once, while the engine still has the old scenes
  // open.
  EXPECT_THAT(loader->LoadedScenes(), ElementsAre("SettingsPopup"));
  EXPECT_EQ(loader->GetSceneArguments("ErrorPopup"), nullptr);
  EXPECT_EQ(loader->GetSceneArguments("GachaPopup"), nullptr);
  // The single load clears the old records before it stores its own, so the record passed with it
  // survives.
  ASSERT_NE(loader->GetSceneArgumentsAs<CountArgs>("SettingsPopup"), nullptr);
  harness.Step(2);
  EXPECT_THAT(OpenScenes(), ElementsAre("SettingsPopup"));
}

TEST_F(SceneLoaderTest, TheOpenedSceneReadsItsRecordWhenItStarts) {
  struct Case {
    const char* what;
    // Shows that a load without a record leaves one stored earlier in place.
    bool storeFirst;          // SetArgumentsForScene before a load without a record
    bool otherType;           // a record of another type counts as absent
    int expected;
  };
  const Case cases[] = {
      {"given with the load", false, false, 7},
      {"stored just before the load", true, false, 7},
      {"of another record type", false, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    seen.clear();
    // Also drops the record of the previous case, so none can leak into this one.
    loader->LoadScene("GameScene", engine::LoadMode::Single);
    std::shared_ptr<SceneArguments> args;
    if (c.otherType) {
      args = std::make_shared<Popups::ErrorPopupArgs>("t", "d");
    } else {
      args = std::make_shared<CountArgs>(7);
    }
    if (c.storeFirst) {
      loader->SetArgumentsForScene("ErrorPopup", args);
      loader->LoadScene("ErrorPopup", engine::LoadMode::Additive);
    } else {
      loader->LoadScene("ErrorPopup", engine::LoadMode::Additive, args);
    }
    // The first frame carries out both loads, the second starts the new scenes and so runs their
    // readers.
    harness.Step(2);
    // In opening order: "GameScene" gives -1, then the popup gives 7, or -1 for the record of
    // another type.
    EXPECT_THAT(seen, ElementsAre(-1, c.expected));  // GameScene has no record
  }
}

TEST_F(SceneLoaderTest, UnloadTakesTheEntryOfTheNameAndItsRecord) {
  loader->LoadScene("GameScene", engine::LoadMode::Single);
  loader->LoadScene("ErrorPopup", engine::LoadMode::Additive, std::make_shared<CountArgs>(1));
  loader->LoadScene("SettingsPopup", engine::LoadMode::Additive);
  loader->LoadScene("GachaPopup", engine::LoadMode::Additive);
  harness.Step();
  EXPECT_THAT(OpenScenes(), ElementsAre("GameScene", "ErrorPopup", "SettingsPopup", "GachaPopup"));

  loader->UnloadScene("ErrorPopup");
  // The name leaves the middle of the list at once and the order of the rest stays; the engine
  // follows at the end of the frame.
  EXPECT_THAT(loader->LoadedScenes(), ElementsAre("GameScene", "SettingsPopup", "GachaPopup"));
  EXPECT_EQ(loader->GetSceneArguments("ErrorPopup"), nullptr);
  EXPECT_EQ(loader->GetCurrentScene(), "GachaPopup");
  harness.Step();
  EXPECT_THAT(OpenScenes(), ElementsAre("GameScene", "SettingsPopup", "GachaPopup"));

  // Closing by current scene takes the one opened last.
  loader->UnloadScene(loader->GetCurrentScene());
  harness.Step();
  EXPECT_THAT(OpenScenes(), ElementsAre("GameScene", "SettingsPopup"));
  EXPECT_EQ(loader->GetCurrentScene(), "SettingsPopup");
}

TEST_F(SceneLoaderTest, AnAdditiveLoadOfAPopupOpenOrLoadingIsIgnoredWithAWarning) {
  // Its builder throws, so each load of it is carried out but leaves no scene open.
  engine::SceneManager::Register("BrokenPopup", [](engine::Scene&) { throw std::runtime_error("broken"); });
  struct Case {
    const char* what;
    // Done to "ErrorPopup" before the second additive load, in the same frame.
    void (*before)(SceneLoader&, engine::TestHarness&);
    // The second load is turned away with the warning.
    bool ignored;
    // Whether the scene has already read record 1 and stays open with it; otherwise record 2
    // counts, even where the second load itself is ignored.
    bool keepsFirstRecord;
  };
  const Case cases[] = {
      {"still loading", [](SceneLoader&, engine::TestHarness&) {}, true, false},
      {"open", [](SceneLoader&, engine::TestHarness& h) { h.Step(); }, true, true},
      {"closing in this frame",
       [](SceneLoader& l, engine::TestHarness& h) {
         h.Step();
         // The unload is now the latest request under the name and still pending, so the popup
         // counts as closed although the engine has it open.
         l.UnloadScene("ErrorPopup");
       },
       false, false},
      {"closed",
       [](SceneLoader& l, engine::TestHarness& h) {
         h.Step();
         l.UnloadScene("ErrorPopup");
         h.Step();
       },
       false, false},
      {"closed and opened again in this frame",
       [](SceneLoader& l, engine::TestHarness& h) {
         h.Step();
         l.UnloadScene("ErrorPopup");
         // Three requests under one name; the last is a pending load, so the second load of the
         // test is ignored but still replaces record 1 with 2.
         l.LoadScene("ErrorPopup", engine::LoadMode::Additive, std::make_shared<CountArgs>(1));
       },
       true, false},
      {"about to be closed by a single load",
       [](SceneLoader& l, engine::TestHarness& h) {
         h.Step();
         // Clears the requests kept by name, so only the pending single load tells the loader that
         // the open popup is about to go.
         l.LoadScene("GameScene", engine::LoadMode::Single);
       },
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    loader->LoadScene("GameScene", engine::LoadMode::Single);
    harness.Step();
    seen.clear();
    loader->LoadScene("ErrorPopup", engine::LoadMode::Additive, std::make_shared<CountArgs>(1));
    c.before(*loader, harness);
    // Made after the preparation, so that only the second load can supply the warning.
    engine::LogCapture log;
    loader->LoadScene("ErrorPopup", engine::LoadMode::Additive, std::make_shared<CountArgs>(2));
    harness.Step(2);
    EXPECT_EQ(log.Contains(engine::LogType::Warning, "'ErrorPopup' is open or loading already"), c.ignored);
    const auto open = OpenScenes();
    // Whichever load won, the engine and the loader's list each hold the popup exactly once.
    EXPECT_EQ(std::count(open.begin(), open.end(), "ErrorPopup"), 1);
    EXPECT_EQ(std::count(loader->LoadedScenes().begin(), loader->LoadedScenes().end(), "ErrorPopup"), 1);
    // A popup starts with the latest record; an open one keeps the record it read.
    EXPECT_EQ(seen.back(), c.keepsFirstRecord ? 1 : 2);
    ASSERT_NE(loader->GetSceneArgumentsAs<CountArgs>("ErrorPopup"), nullptr);
    EXPECT_EQ(loader->GetSceneArgumentsAs<CountArgs>("ErrorPopup")->value, c.keepsFirstRecord ? 1 : 2);
  }

  // A load that failed blocks nothing: the next one is tried again.
  engine::LogCapture log;
  loader->LoadScene("BrokenPopup", engine::LoadMode::Additive);
  harness.Step();
  // The first load is done, though it failed, so the loader asks the engine, finds the scene not
  // open and tries again.
  loader->LoadScene("BrokenPopup", engine::LoadMode::Additive);
  harness.Step();
  EXPECT_EQ(log.Count(engine::LogType::Warning), 0u);
  // One exception for each attempt, which shows that the second load did reach the engine.
  EXPECT_EQ(log.Count(engine::LogType::Exception), 2u);
}

TEST_F(SceneLoaderTest, WithNothingOpenedThereIsNoCurrentSceneToClose) {
  engine::LogCapture log;
  engine::SceneManager::LoadScene("GameScene", engine::LoadMode::Single);  // opened by the engine, not the loader
  harness.Step();
  EXPECT_EQ(loader->GetCurrentScene(), "");
  // Passes an empty name, for which the loader returns before it asks the engine; "GameScene"
  // stays open and no error is logged.
  loader->UnloadScene(loader->GetCurrentScene());
  harness.Step();
  EXPECT_THAT(OpenScenes(), ElementsAre("GameScene"));
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

TEST_F(SceneLoaderTest, UnloadingANameNotInTheListStillDropsItsRecord) {
  loader->SetArgumentsForScene("ErrorPopup", std::make_shared<CountArgs>(1));
  loader->SetArgumentsForScene("ErrorPopup", std::make_shared<CountArgs>(2));  // replaces
  EXPECT_EQ(loader->GetSceneArgumentsAs<CountArgs>("ErrorPopup")->value, 2);
  engine::LogCapture log;
  // Nothing was loaded, so there is no list entry to take, but the record goes and the engine is
  // still asked.
  loader->UnloadScene("ErrorPopup");
  EXPECT_EQ(loader->GetSceneArguments("ErrorPopup"), nullptr);
  harness.Step();
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "not loaded"));  // the engine's report

  loader->SetArgumentsForScene("GachaPopup", std::make_shared<CountArgs>(3));
  // Drops the record alone, with no request to the engine.
  loader->UnloadSceneArguments("GachaPopup");
  EXPECT_EQ(loader->GetSceneArguments("GachaPopup"), nullptr);
}

}  // namespace
}  // namespace Plumvale2::SceneManagement

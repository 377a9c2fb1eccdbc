/*
 * Runs scene loads, unloads and templates against a live runtime. Builders create marker objects
 * that journal their Awake and OnDestroy; tests queue requests, run a frame, and compare the
 * journal, the open scenes and the returned operations. Scene requests take effect only inside
 * Frame, so checks placed before it see the old state, while templates are built and woken within
 * the Instantiate call itself.
 */
#include "engine/scene_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/log_capture.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/templates.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Journal = std::vector<std::string>;

class Marker : public Component {
 public:
  Marker(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  const std::string& Label() const { return label_; }
  Marker* partner = nullptr;  // wired by a builder
  // Stays empty if the partner was not yet wired when Awake ran, which is how tests tell that
  // waking waited for the builder.
  std::string partnerSeenInAwake;

 protected:
  void Awake() override {
    if (partner != nullptr) partnerSeenInAwake = partner->Label();
    journal_->push_back(label_ + ".Awake");
  }
  void OnDestroy() override { journal_->push_back(label_ + ".OnDestroy"); }

 private:
  Journal* journal_;
  std::string label_;
};

class SceneManagerTest : public ::testing::Test {
 protected:
  // Registration goes to the current runtime; the member has already been constructed when this
  // body runs.
  SceneManagerTest() {
    // Each scene holds one root named after the scene with a Marker of the same label.
    for (const char* name : {"Title", "Town", "Overlay"}) {
      // The name is captured as a pointer, which stays good because it refers to a string literal.
      SceneManager::Register(name, [this, name](Scene& scene) {
        scene.CreateObject(name)->AddComponent<Marker>(&journal, name);
      });
    }
  }
  Journal Take() { return std::exchange(journal, {}); }
  void Frame() { runtime.RunFrame(1.0 / 60); }
  static std::vector<std::string> OpenNames() {
    std::vector<std::string> names;
    for (Scene* s : SceneManager::OpenScenes()) names.push_back(s->Name());
    return names;
  }

  Journal journal;
  // Declared after the journal so that it is destroyed first, as markers still write OnDestroy
  // entries during teardown.
  Runtime runtime;
};

TEST_F(SceneManagerTest, LoadCompletesAtTheEndOfTheFrameAndWakesTheSceneWhenBuilt) {
  // The first object's Awake sees what the builder wired after creating it.
  SceneManager::Register("Pair", [this](Scene& scene) {
    auto* first = scene.CreateObject("first")->AddComponent<Marker>(&journal, "first");
    auto* second = scene.CreateObject("second")->AddComponent<Marker>(&journal, "second");
    // Wired after both components were added. Had "first" woken when it was added, it would have
    // seen no partner.
    first->partner = second;
    // Checked inside the builder: two components exist by now and neither has woken.
    EXPECT_THAT(journal, IsEmpty());
  });
  auto op = SceneManager::LoadScene("Pair");
  int completions = 0;
  op->OnCompleted([&] { ++completions; });
  // Until a frame runs, the request has no visible effect: the operation is open, the scene is not
  // listed and its objects can't be found.
  EXPECT_FALSE(op->IsDone());
  EXPECT_FALSE(SceneManager::IsLoaded("Pair"));
  EXPECT_EQ(GameObject::Find("first"), nullptr);

  // A request made while loads run waits for the next frame.
  std::shared_ptr<AsyncOperation> chained;
  // A second callback on the same operation. It runs during the load phase, so the scene it asks
  // for opens one frame later than "Pair".
  op->OnCompleted([&] { chained = SceneManager::LoadScene("Overlay", LoadMode::Additive); });
  Frame();
  EXPECT_TRUE(op->IsDone());
  EXPECT_TRUE(op->Succeeded());
  EXPECT_EQ(completions, 1);
  EXPECT_THAT(Take(), ElementsAre("first.Awake", "second.Awake"));
  EXPECT_EQ(GameObject::Find("first")->GetComponent<Marker>()->partnerSeenInAwake, "second");
  EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Pair");
  // Fatal on failure, because the next lines dereference the pointer.
  ASSERT_TRUE(chained);
  EXPECT_FALSE(chained->IsDone());
  Frame();
  EXPECT_TRUE(chained->IsDone());
  EXPECT_THAT(OpenNames(), ElementsAre("Pair", "Overlay"));

  int late = 0;
  op->OnCompleted([&] { ++late; });  // already done: at once
  EXPECT_EQ(late, 1);
}

TEST_F(SceneManagerTest, SingleLoadDestroysAllButTheKeptObjects) {
  SceneManager::LoadScene("Title");
  // Both requests are carried out in the same frame, in the order they were made, so Title is open
  // and active before Overlay is added.
  SceneManager::LoadScene("Overlay", LoadMode::Additive);
  Frame();
  GameObject* keeper = GameObject::Create("keeper");
  keeper->AddComponent<Marker>(&journal, "keeper");
  GameObject* keptChild = GameObject::Create("keptChild", keeper);
  // Given a component, this keeps the object that the component sits on.
  Object::DontDestroyOnLoad(keeper->GetComponent<Marker>());
  Object::DontDestroyOnLoad(keptChild);  // not a root: refused, but kept with its root anyway
  // A handle and not a pointer, so that it can be tested after the object is destroyed.
  Handle<GameObject> title = GameObject::Find("Title");
  EXPECT_TRUE(keeper->IsKeptAcrossLoads());
  EXPECT_TRUE(keptChild->IsKeptAcrossLoads());
  EXPECT_FALSE(title->IsKeptAcrossLoads());
  EXPECT_THAT(OpenNames(), ElementsAre("Title", "Overlay"));
  Take();

  SceneManager::LoadScene("Town");
  Frame();
  // Both old scenes are closed before the new one wakes, and the keeper has no entry because it
  // was not destroyed.
  EXPECT_THAT(Take(), ElementsAre("Title.OnDestroy", "Overlay.OnDestroy", "Town.Awake"));
  EXPECT_FALSE(title);
  EXPECT_EQ(GameObject::Find("keeper"), keeper);
  EXPECT_EQ(keptChild->Parent(), keeper);
  EXPECT_THAT(OpenNames(), ElementsAre("Town"));
  EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Town");
  EXPECT_FALSE(SceneManager::IsLoaded("Title"));
}

TEST_F(SceneManagerTest, AdditiveScenesFindAcrossAndUnload) {
  SceneManager::LoadScene("Title");
  SceneManager::LoadScene("Town", LoadMode::Additive);
  Frame();
  EXPECT_THAT(OpenNames(), ElementsAre("Title", "Town"));
  EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Title");  // additive does not take over

  // Find order: scenes in load order, kept objects last, inactive objects never.
  EXPECT_EQ(Object::FindObjectOfType<Marker>()->Label(), "Title");
  // Hides the first match, so the search has to move on to the next scene. The steps below do the
  // same until nothing active is left.
  GameObject::Find("Title")->SetActive(false);
  EXPECT_EQ(Object::FindObjectOfType<Marker>()->Label(), "Town");
  GameObject* kept = GameObject::Create("kept");
  kept->AddComponent<Marker>(&journal, "kept");
  Object::DontDestroyOnLoad(kept);
  // The kept object is found only after the open scenes, so Town still wins here.
  EXPECT_EQ(Object::FindObjectOfType<Marker>()->Label(), "Town");
  GameObject::Find("Town")->SetActive(false);
  EXPECT_EQ(Object::FindObjectOfType<Marker>()->Label(), "kept");
  kept->SetActive(false);
  EXPECT_EQ(Object::FindObjectOfType<Marker>(), nullptr);
  Take();

  auto op = SceneManager::UnloadScene("Title");
  // The unload is only queued so far.
  EXPECT_TRUE(SceneManager::IsLoaded("Title"));
  Frame();
  EXPECT_TRUE(op->Succeeded());
  EXPECT_THAT(Take(), ElementsAre("Title.OnDestroy"));  // inactive now, but it was awake
  EXPECT_THAT(OpenNames(), ElementsAre("Town"));
  // Closing the active scene passes the role to the first one left, even though Town's only root
  // is inactive.
  EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Town");

  // A new object goes to the active scene.
  EXPECT_EQ(GameObject::Create("fresh")->GetScene()->Name(), "Town");
}

TEST_F(SceneManagerTest, UnknownScenesFailWithoutHarm) {
  SceneManager::LoadScene("Title");
  Frame();
  Take();
  LogCapture log;
  auto load = SceneManager::LoadScene("Nowhere");
  auto unload = SceneManager::UnloadScene("Town");
  // An unknown load is reported when it is requested, before any frame has run.
  EXPECT_TRUE(log.Contains(LogType::Error, "Nowhere"));
  Frame();
  EXPECT_TRUE(load->IsDone());
  EXPECT_FALSE(load->Succeeded());
  EXPECT_TRUE(unload->IsDone());
  EXPECT_FALSE(unload->Succeeded());
  // An unload is reported only when it is carried out, so this check has to follow the frame.
  EXPECT_TRUE(log.Contains(LogType::Error, "Town"));
  EXPECT_THAT(OpenNames(), ElementsAre("Title"));  // the failed single load destroyed nothing
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(SceneManagerTest, AThrowingBuilderLeavesNoHalfBuiltScene) {
  SceneManager::Register("Broken", [this](Scene& scene) {
    scene.CreateObject("half")->AddComponent<Marker>(&journal, "half");
    throw std::runtime_error("broken scene");
  });
  struct Case {
    LoadMode mode;
    std::vector<std::string> open;  // what is open afterwards; the first is active
  };
  // A single load closes Title before the builder throws, so nothing is open afterwards. An
  // additive one leaves Title open and active.
  const Case cases[] = {{LoadMode::Single, {}}, {LoadMode::Additive, {"Title"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode == LoadMode::Single ? "single" : "additive");
    // Starts each round from the same state, with Title as the only open scene whatever the
    // previous round left.
    SceneManager::LoadScene("Title");
    Frame();
    Take();
    LogCapture log;
    auto op = SceneManager::LoadScene("Broken", c.mode);
    Frame();
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Succeeded());
    EXPECT_TRUE(log.Contains(LogType::Exception, "broken scene"));
    EXPECT_TRUE(log.Contains(LogType::Error, "'Broken'"));
    EXPECT_EQ(OpenNames(), c.open);
    Scene* active = SceneManager::GetActiveScene();
    EXPECT_EQ(active != nullptr ? active->Name() : "", c.open.empty() ? "" : c.open.front());
    EXPECT_EQ(GameObject::Find("half"), nullptr);
    // The half-built scene never woke.
    const Journal closedTitle = {"Title.OnDestroy"};
    // An object that never woke gets no OnDestroy either, so "half" leaves no trace. Only the
    // single load adds an entry, from closing Title.
    EXPECT_EQ(Take(), c.mode == LoadMode::Single ? closedTitle : Journal{});
  }
}

TEST_F(SceneManagerTest, TemplatesBuildThenWake) {
  Templates::Register("Card", [this](GameObject& root) {
    auto* front = GameObject::Create("Front", &root)->AddComponent<Marker>(&journal, "front");
    auto* back = GameObject::Create("Back", &root)->AddComponent<Marker>(&journal, "back");
    front->partner = back;
  });
  Templates::Register("Broken", [this](GameObject& root) {
    // Added before the throw, so that there is a partly built tree to get rid of.
    root.AddComponent<Marker>(&journal, "broken");
    throw std::runtime_error("broken template");
  });
  // No scene has been loaded in this test, so this object opens the untitled scene that the last
  // check looks at.
  GameObject* table = GameObject::Create("Table");

  GameObject* card = Templates::Instantiate("Card", table);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->Name(), "Card(Clone)");
  EXPECT_EQ(card->Parent(), table);
  // Compared without running a frame: the template's objects are awake by the time Instantiate
  // returns.
  EXPECT_THAT(Take(), ElementsAre("front.Awake", "back.Awake"));
  EXPECT_EQ(card->GetComponentInChildren<Marker>()->partnerSeenInAwake, "back");

  LogCapture log;
  EXPECT_EQ(Templates::Instantiate("Missing"), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "Missing"));
  EXPECT_EQ(Templates::Instantiate("Broken"), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Exception, "broken template"));
  Frame();
  EXPECT_EQ(GameObject::Find("Broken(Clone)"), nullptr);
  EXPECT_THAT(Take(), IsEmpty());  // the partial tree never woke
  // Only the table is left as a root: the card hangs below it, and the failed template left no
  // root of its own.
  EXPECT_THAT(SceneManager::GetActiveScene()->RootObjects(), ElementsAre(table));
}

}  // namespace
}  // namespace engine

/*
 * Drives the frame loop by hand and checks it through a shared journal. Probe components, phase
 * hooks and coroutines append strings to it, and tests compare the whole sequence, so a missing,
 * extra or reordered call fails. The fixture owns one Runtime and steps it by 0.1 s per frame.
 * Tests queue work from inside or between frames, run frames, then take the journal; teardown is
 * tested by resetting the runtime pointer while the journal is still alive.
 */
#include "engine/runtime.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/awaitables.h"
#include "engine/completion_source.h"
#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/scheduler.h"
#include "engine/spawn.h"
#include "engine/time.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Journal = std::vector<std::string>;

// Started during an Update, this writes its entry only after the render hook of the same frame has
// run.
Task<void> NoteAtEndOfFrame(Journal* journal, std::stop_token token) {
  auto wait = EndOfFrame(token);
  co_await wait;
  journal->push_back("end of frame");
}

// Records frame and application calls as "<label>.<call>"; can be told to throw from Update.
class Probe : public Component {
 public:
  Probe(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  bool throwInUpdate = false;
  // Runs once, in the next Update.
  std::function<void()> nextUpdate;

 protected:
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    // Emptied before the call, so the callback runs once even if it throws, and it may set a new
    // one for the following Update.
    if (auto once = std::exchange(nextUpdate, nullptr)) once();
    // Comes after the note and the callback, so a failing Update still leaves its entry in the
    // journal.
    if (throwInUpdate) throw std::runtime_error(label_ + " failed");
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationFocus(bool hasFocus) override { Note(hasFocus ? "Focus(true)" : "Focus(false)"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }
  void OnApplicationQuit() override { Note("Quit"); }

 private:
  void Note(const std::string& call) { journal_->push_back(label_ + "." + call); }
  Journal* journal_;
  std::string label_;
};

class RuntimeTest : public ::testing::Test {
 protected:
  // Hands over the entries and leaves the journal empty, so each check covers only what happened
  // since the previous one.
  Journal Take() { return std::exchange(journal, {}); }
  void Frame() { runtime->RunFrame(0.1); }

  Journal journal;
  // Declared after the journal and so destroyed before it: components still write OnDisable and
  // OnDestroy entries while the runtime goes down.
  std::unique_ptr<Runtime> runtime = std::make_unique<Runtime>();
};

TEST_F(RuntimeTest, FramePhasesRunInOrder) {
  // The hooks are added in the reverse of the order they are expected to run in, so the result
  // can't come from registration order.
  runtime->AddPhaseHook(Runtime::Phase::Render, [&] { journal.push_back("render"); });
  runtime->AddPhaseHook(Runtime::Phase::Tweens, [&] { journal.push_back("tweens"); });
  runtime->AddPhaseHook(Runtime::Phase::Input, [&] { journal.push_back("input"); });
  const auto removed = runtime->AddPhaseHook(Runtime::Phase::Input, [&] { journal.push_back("removed"); });
  runtime->RemovePhaseHook(removed);
  SceneManager::Register("Next", [&](Scene&) { journal.push_back("scene load"); });

  auto* probe = GameObject::Create("probe")->AddComponent<Probe>(&journal, "p");
  GameObject* doomed = GameObject::Create("doomed");
  doomed->AddComponent<Probe>(&journal, "d");
  // Four requests made in one Update land at four different points: the posted task before
  // LateUpdate, the coroutine after rendering, the destruction after that, and the scene load
  // last.
  probe->nextUpdate = [&] {
    Scheduler::Main().Post([&] { journal.push_back("task"); });
    probe->Routines().Start([&](std::stop_token token) { return NoteAtEndOfFrame(&journal, token); });
    Object::Destroy(doomed);
    SceneManager::LoadScene("Next", LoadMode::Additive);
  };
  Frame();
  EXPECT_THAT(Take(), ElementsAre("input", "p.Start", "d.Start", "p.Update", "d.Update", "task", "p.LateUpdate",
                                  "d.LateUpdate", "tweens", "render", "end of frame", "d.OnDisable", "d.OnDestroy", "scene load"));
  EXPECT_EQ(Time::FrameCount(), 1);
  EXPECT_DOUBLE_EQ(Time::UnscaledDeltaTime(), 0.1);
}

TEST_F(RuntimeTest, ExceptionsAreLoggedAndTheFrameGoesOn) {
  LogCapture log;
  auto* first = GameObject::Create("first")->AddComponent<Probe>(&journal, "a");
  first->throwInUpdate = true;
  GameObject::Create("second")->AddComponent<Probe>(&journal, "b");
  // Writes nothing to the journal; it shows up only in the log count.
  struct ThrowsInAwake : Component {
    void Awake() override { throw std::runtime_error("awake failed"); }
  };
  GameObject::Create("third")->AddComponent<ThrowsInAwake>();
  runtime->AddPhaseHook(Runtime::Phase::Input, [] { throw std::runtime_error("hook failed"); });
  runtime->AddPhaseHook(Runtime::Phase::Render, [&] { journal.push_back("render"); });
  Frame();
  Frame();
  // A throwing Update does not take the component out of the loop: "a" still gets LateUpdate in
  // that frame and Update in the next one.
  EXPECT_THAT(Take(), ElementsAre("a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate",
                                  "render", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "render"));
  // Over two frames Update and the input hook throw twice each and Awake throws once: 2 + 2 + 1 =
  // 5.
  EXPECT_EQ(log.Count(LogType::Exception), 5u);
  for (const char* message : {"a failed", "awake failed", "hook failed"})
    EXPECT_TRUE(log.Contains(LogType::Exception, message)) << message;
}

TEST_F(RuntimeTest, PausedRuntimeDoesNotTick) {
  GameObject::Create("probe")->AddComponent<Probe>(&journal, "p");
  // Gets Start out of the way, so the lists below hold only what pausing and resuming cause.
  Frame();
  Take();
  bool posted = false;
  // Queued before the pause, so the paused frames have work they could wrongly run.
  Scheduler::Main().Post([&] { posted = true; });
  runtime->SetPaused(true);
  runtime->SetPaused(true);  // a repeat is not delivered again
  EXPECT_TRUE(runtime->IsPaused());
  Frame();
  Frame();
  EXPECT_THAT(Take(), ElementsAre("p.Pause(true)"));
  EXPECT_FALSE(posted);
  // Still 1 from the frame before the pause; the two paused frames are not counted.
  EXPECT_EQ(Time::FrameCount(), 1);
  runtime->SetPaused(false);
  Frame();
  EXPECT_THAT(Take(), ElementsAre("p.Pause(false)", "p.Update", "p.LateUpdate"));
  EXPECT_TRUE(posted);
  EXPECT_EQ(Time::FrameCount(), 2);
}

TEST_F(RuntimeTest, FocusAndQuitReachAwakeComponentsOnActiveObjects) {
  GameObject::Create("active")->AddComponent<Probe>(&journal, "a");
  // Disabled only after it was added to an active object, so it has already woken. Being awake is
  // what counts for these messages, not being enabled.
  GameObject::Create("disabled")->AddComponent<Probe>(&journal, "d")->SetEnabled(false);
  GameObject* asleep = GameObject::Create("asleep");
  // Must come before AddComponent: on an inactive object the component does not wake, so "never"
  // appears in no list below.
  asleep->SetActive(false);
  asleep->AddComponent<Probe>(&journal, "never");
  GameObject* hidden = GameObject::Create("hidden");
  hidden->AddComponent<Probe>(&journal, "h");
  // The opposite order to "asleep": this component wakes first and is hidden afterwards. It gets
  // no focus or quit message, but does get OnDestroy at teardown.
  hidden->SetActive(false);
  Take();

  EXPECT_TRUE(runtime->HasFocus());
  // Three calls give two rounds of messages, since the second one changes nothing.
  runtime->SetFocus(false);
  runtime->SetFocus(false);
  runtime->SetFocus(true);
  EXPECT_THAT(Take(), ElementsAre("a.Focus(false)", "d.Focus(false)", "a.Focus(true)", "d.Focus(true)"));

  EXPECT_FALSE(runtime->IsQuitRequested());
  runtime->Quit();
  runtime->Quit();
  EXPECT_TRUE(runtime->IsQuitRequested());
  EXPECT_THAT(Take(), ElementsAre("a.Quit", "d.Quit"));
  runtime.reset();
  // Teardown: no second Quit; OnDisable for what was live, OnDestroy for what ever woke.
  EXPECT_THAT(Take(), ElementsAre("a.OnDisable", "a.OnDestroy", "d.OnDestroy", "h.OnDestroy"));
}

TEST_F(RuntimeTest, TeardownWithoutQuitDestroysEverythingAndResetsTheLoop) {
  SceneManager::Register("Level", [&](Scene& scene) { scene.CreateObject("level")->AddComponent<Probe>(&journal, "l"); });
  GameObject* kept = GameObject::Create("kept");
  kept->AddComponent<Probe>(&journal, "k");
  Object::DontDestroyOnLoad(kept);
  SceneManager::LoadScene("Level");
  Frame();
  Take();
  bool posted = false;
  // Posted after the last frame, so it is still waiting when the runtime goes down.
  Scheduler::Main().Post([&] { posted = true; });
  EXPECT_THROW(Runtime(), std::logic_error);  // one at a time

  runtime.reset();
  EXPECT_EQ(Runtime::Current(), nullptr);
  // Objects of open scenes go before the kept ones, although "kept" was created first.
  EXPECT_THAT(Take(), ElementsAre("l.OnDisable", "l.OnDestroy", "k.OnDisable", "k.OnDestroy"));
  EXPECT_EQ(Time::FrameCount(), 0);

  runtime = std::make_unique<Runtime>();
  Frame();
  EXPECT_FALSE(posted);  // the old runtime's pending work was dropped
  EXPECT_THAT(SceneManager::OpenScenes(), IsEmpty());
  EXPECT_EQ(GameObject::Find("kept"), nullptr);
}

// Waits on `never` with a local whose destructor reads the component it was given.
Task<void> HoldOn(Component* owner, Journal* journal, std::string what, Task<void> never) {
  // Its destructor reads the component and its game object, so the coroutine frame has to be
  // destroyed while both still exist.
  struct Guard {
    Component* owner;
    Journal* journal;
    std::string what;
    ~Guard() { journal->push_back(what + " freed beside " + owner->gameObject()->Name()); }
  } guard{owner, journal, std::move(what)};
  // The test never completes this wait, so the guard can run only when the suspended frame is
  // destroyed.
  co_await std::move(never);
}

TEST_F(RuntimeTest, TeardownFreesWaitingFramesBeforeTheObjects) {
  CompletionSource<void> never;
  auto* probe = GameObject::Create("holder")->AddComponent<Probe>(&journal, "p");
  // Two ways to hold a waiting frame are covered: a free-standing spawned task, and a routine that
  // belongs to the component.
  Spawn(HoldOn(probe, &journal, "spawned", never.Task()), "Holding on");
  probe->Routines().Start(
      [probe, this, &never](std::stop_token) { return HoldOn(probe, &journal, "routine", never.Task()); });
  Frame();
  Take();
  runtime.reset();
  EXPECT_THAT(Take(), ElementsAre("spawned freed beside holder", "routine freed beside holder", "p.OnDisable",
                                  "p.OnDestroy"));
}

}  // namespace
}  // namespace engine

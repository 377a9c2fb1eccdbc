/*
 * Checks how a component's routines follow its life: when they may start, what stops them and in
 * which order their clean-up runs. Each test drives a Runtime by hand with RunFrame, and the
 * components and routines write to a journal or string owned by the test. Comparing that record
 * after each step shows both what ran and in which frame.
 */
#include "engine/component.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/awaitables.h"
#include "engine/completion_source.h"
#include "engine/handle.h"
#include "engine/log_capture.h"
#include "engine/runtime.h"
#include "engine/task.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Journal = std::vector<std::string>;

// Notes the label before its first wait, so starting it leaves one entry at once and each later
// frame adds one. The loop has no exit of its own: it ends when the token is stopped.
Task<void> Tick(Journal* journal, std::string label, std::stop_token token) {
  for (;;) {
    journal->push_back(label);
    auto wait = NextFrame(token);
    co_await wait;
  }
}

// Starts a routine that notes its label once per frame.
class Ticker : public Component {
 public:
  Ticker(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}

 protected:
  void Start() override {
    // Captures copies of the pointer and the label, not this, so the routine never reaches back
    // into the component.
    Routines().Start([journal = journal_, label = label_](std::stop_token token) { return Tick(journal, label, token); });
  }

 private:
  Journal* journal_;
  std::string label_;
};

TEST(ComponentRoutinesTest, RoutinesEndWithDeactivationAndDestructionOnly) {
  Journal journal;
  // Declared after the journal and so destroyed before it, while the pointers to the journal are
  // still valid.
  Runtime runtime;
  auto Frame = [&] {
    runtime.RunFrame(0.1);
    // Hands over the entries and leaves the journal empty, so each call returns one frame's
    // entries only.
    return std::exchange(journal, {});
  };
  GameObject* a = GameObject::Create("a");
  auto* ticker = a->AddComponent<Ticker>(&journal, "a");
  GameObject* b = GameObject::Create("b");
  b->AddComponent<Ticker>(&journal, "b");
  EXPECT_THAT(Frame(), ElementsAre("a", "b"));  // started in Start, run to the first wait
  EXPECT_THAT(Frame(), ElementsAre("a", "b"));

  ticker->SetEnabled(false);  // a disabled component keeps its routines
  EXPECT_THAT(Frame(), ElementsAre("a", "b"));
  EXPECT_TRUE(ticker->Routines().HasRunning());

  a->SetActive(false);  // at once
  Object::Destroy(b);   // at the end of the frame
  EXPECT_THAT(Frame(), ElementsAre("b"));
  EXPECT_THAT(Frame(), IsEmpty());
  EXPECT_FALSE(ticker->Routines().HasRunning());
  a->SetActive(true);
  ticker->SetEnabled(true);
  EXPECT_THAT(Frame(), IsEmpty());  // Start ran before: nothing restarts them
}

// Waits a frame at a time until stopped; its clean-up reads its component, as game code does.
class Watcher : public Component {
 public:
  explicit Watcher(Journal* journal) : journal_(journal) {}
  void Note(const std::string& what) { journal_->push_back(what + " sees " + gameObject()->Name()); }

 protected:
  void Start() override {
    Routines().Start([this](std::stop_token token) { return Watch(this, std::move(token)); });
  }
  void OnDisable() override { journal_->push_back("OnDisable"); }
  void OnDestroy() override { journal_->push_back("OnDestroy"); }

 private:
  static Task<void> Watch(Watcher* self, std::stop_token token) {
    // Declared outside the try block, so its destructor runs after the catch block has finished.
    // That fixes the order "catch", then "guard".
    struct Guard {
      Watcher* self;
      ~Guard() { self->Note("guard"); }
    } guard{self};
    try {
      for (;;) co_await NextFrame(token);
    } catch (const OperationCanceled&) {
      self->Note("catch");
    }
  }
  Journal* journal_;
};

// Both notes read gameObject()->Name(), so the clean-up has to run while the component and its
// object still exist.
TEST(ComponentRoutinesTest, StoppedRoutinesCleanUpAtOnceWhileTheirComponentLives) {
  struct Case {
    const char* name;
    std::function<void(Watcher*)> stop;
    bool inFrame;  // a destroy is carried out at the end of the frame
  };
  const Case cases[] = {
      {"component destroyed", [](Watcher* w) { Object::Destroy(w); }, true},
      {"object destroyed", [](Watcher* w) { Object::Destroy(w->gameObject()); }, true},
      {"object deactivated", [](Watcher* w) { w->gameObject()->SetActive(false); }, false},
      {"parent deactivated", [](Watcher* w) { w->gameObject()->Parent()->SetActive(false); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Journal journal;
    Runtime runtime;
    GameObject* parent = GameObject::Create("parent");
    auto* watcher = GameObject::Create("w", parent)->AddComponent<Watcher>(&journal);
    runtime.RunFrame(0.1);
    // The first frame runs Start up to the first wait and the second resumes the routine once, so
    // the stop meets a routine already looping.
    runtime.RunFrame(0.1);
    c.stop(watcher);
    // The deactivation cases skip this frame, so their clean-up must have happened inside
    // SetActive itself.
    if (c.inFrame) runtime.RunFrame(0.1);
    // Routines stop between the two callbacks: after OnDisable and, for a destroy, before
    // OnDestroy.
    Journal expected = {"OnDisable", "catch sees w", "guard sees w"};
    if (c.inFrame) expected.push_back("OnDestroy");
    EXPECT_EQ(journal, expected);
    journal.clear();
    // One more frame shows that nothing is cleaned up twice or resumed late.
    runtime.RunFrame(0.1);
    EXPECT_THAT(journal, IsEmpty());
  }
}

// Notes the value it awaited, or that it was canceled. Its awaits of tasks take the routine's
// token without being told.
Task<void> AwaitValue(Task<int> input, std::string* seen, std::stop_token /*token*/) {
  try {
    const int value = co_await std::move(input);
    *seen = "value " + std::to_string(value);
  } catch (const OperationCanceled&) {
    *seen = "canceled";
  }
}

class Reader : public Component {
 public:
  Reader(std::string* seen, Task<int> input) : seen_(seen), input_(std::move(input)) {}

 protected:
  void Start() override {
    // Moves the task out of the member, so this start works only once; Start itself also runs
    // once.
    Routines().Start([this](std::stop_token token) { return AwaitValue(std::move(input_), seen_, std::move(token)); });
  }

 private:
  std::string* seen_;
  Task<int> input_;
};

TEST(ComponentRoutinesTest, ARoutineAwaitingATaskIsNotResumedAfterItsComponentIsGone) {
  Runtime runtime;
  std::string seen;
  CompletionSource<int> source;
  GameObject* go = GameObject::Create("reader");
  go->AddComponent<Reader>(&seen, source.Task());
  runtime.RunFrame(0.1);
  // The routine is waiting on the unset source by now. The next frame carries out the destroy,
  // which cancels that wait.
  Object::Destroy(go);
  runtime.RunFrame(0.1);
  EXPECT_EQ(seen, "canceled");
  // The source outlives its reader. Had the routine still been waiting, this would have changed
  // seen to "value 7".
  source.SetResult(7);
  runtime.RunFrame(0.1);
  EXPECT_EQ(seen, "canceled");
}

TEST(ComponentRoutinesTest, RoutinesStartOnlyOnActiveObjects) {
  struct Case {
    const char* name;
    std::function<void(GameObject* host)> deactivate;
  };
  const Case cases[] = {
      {"inactive object", [](GameObject* host) { host->SetActive(false); }},
      {"inactive parent", [](GameObject* host) { host->Parent()->SetActive(false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Journal journal;
    Runtime runtime;
    GameObject* host = GameObject::Create("host", GameObject::Create("parent"));
    struct Plain : Component {};
    auto* plain = host->AddComponent<Plain>();
    auto start = [&] { plain->Routines().Start([&journal](std::stop_token token) { return Tick(&journal, "tick", token); }); };
    c.deactivate(host);
    // Installed before the attempt, so that it catches the error logged by the refused start.
    LogCapture log;
    start();
    EXPECT_TRUE(log.Contains(LogType::Error, "not started"));
    EXPECT_FALSE(plain->Routines().HasRunning());
    runtime.RunFrame(0.1);
    // Two empty frames show that the refused start was dropped, not kept for later.
    runtime.RunFrame(0.1);
    EXPECT_THAT(journal, IsEmpty());

    // Activates both, whichever one the case switched off, as the host needs an active parent too.
    host->SetActive(true);
    host->Parent()->SetActive(true);
    start();
    runtime.RunFrame(0.1);
    // One tick comes from start() itself, which runs to the first wait, and one from the single
    // frame after it.
    EXPECT_THAT(journal, ElementsAre("tick", "tick"));
  }
}

}  // namespace
}  // namespace engine

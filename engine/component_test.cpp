#include "engine/component.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/awaitables.h"
#include "engine/handle.h"
#include "engine/runtime.h"
#include "engine/task.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Journal = std::vector<std::string>;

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
    Routines().Start([journal = journal_, label = label_](std::stop_token token) { return Tick(journal, label, token); });
  }

 private:
  Journal* journal_;
  std::string label_;
};

TEST(ComponentRoutinesTest, RoutinesEndWithDeactivationAndDestructionOnly) {
  Journal journal;
  Runtime runtime;
  auto Frame = [&] {
    runtime.RunFrame(0.1);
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

}  // namespace
}  // namespace engine

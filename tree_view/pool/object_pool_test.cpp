/*
 * Exercises the pool through its static interface, and the checks made when its configuration is
 * read. The fixture's Fill brings up a started, filled pool, and the tests built on it take
 * copies, send them back and step frames to let clean-up passes run. Pool state is static, so
 * tests stay apart only because each one owns a harness whose end makes the pool forget its
 * contents. The configuration tests need no harness, as they call FromJson directly on JSON text.
 */
#include "tree_view/pool/object_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/json_fields.h"
#include "engine/log_capture.h"
#include "engine/rigidbody_2d.h"
#include "engine/templates.h"
#include "engine/test_harness.h"
#include "tree_view/pool/object_pool_config.h"

namespace Plumvale2::Tools::ObjectPool {
namespace {

using engine::GameObject;

// A pool over two templates: a text and a fruit with a physics body. Frames of 0.02 s put a
// clean-up pass (0.1 s apart) every five frames.
class PoolFixture : public ::testing::Test {
 protected:
  // The order matters: templates and configuration are in place before the component starts, and
  // InitPool runs only after that.
  void Fill(bool elastic, int amount = 20) {
    engine::Templates::Register("ProfitText", [](GameObject&) {});
    engine::Templates::Register("AppleFruit", [](GameObject& root) { root.AddComponent<engine::Rigidbody2D>(); });
    ObjectPoolConfig config;
    config.IsElasticPool = elastic;
    config.ObjectList = {{"ProfitText", amount}, {"AppleFruit", amount}};
    // Set before the step below, or the starting component would load the record instead.
    ObjectPool::UseConfigForTests(config);
    GameObject::Create("ObjectPool")->AddComponent<ObjectPool>();
    // Lets the new component start, which InitPool depends on.
    harness.Step();
    ObjectPool::InitPool();
  }

  // Copies are taken active, so none is free for the next request. Where the pool has nothing to
  // give, the result holds null.
  std::vector<GameObject*> Take(const char* name, int count) {
    std::vector<GameObject*> taken;
    for (int i = 0; i < count; ++i) taken.push_back(ObjectPool::GetFromPool(name, true));
    return taken;
  }

  // Declared before the log, so the log is destroyed first and the harness outlives it.
  engine::TestHarness harness{{.frameTime = 0.02}};
  engine::LogCapture log;
};

// What request 21 does to a pool of twenty: `given` tells whether it yields a copy, `copies` how
// many exist afterwards.
struct TwentyFirstCase {
  const char* name;
  bool elastic;
  bool given;
  std::size_t copies;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second Test base
// beside the fixture's.
class PoolTwentyFirstTest : public PoolFixture, public ::testing::WithParamInterface<TwentyFirstCase> {};

TEST_P(PoolTwentyFirstTest, TwentyFirstRequest) {
  Fill(GetParam().elastic);
  const auto first = Take("ProfitText", 20);
  for (GameObject* go : first) ASSERT_NE(go, nullptr);
  EXPECT_EQ(ObjectPool::CopyCount("ProfitText"), 20u) << "the first twenty come from the filled pool";
  // Twenty copies are in use here, so a copy can only come from growth: the elastic pool makes
  // number 21, the fixed one gives null.
  EXPECT_EQ(ObjectPool::GetFromPool("ProfitText", true) != nullptr, GetParam().given);
  EXPECT_EQ(ObjectPool::CopyCount("ProfitText"), GetParam().copies);
}

INSTANTIATE_TEST_SUITE_P(Pools, PoolTwentyFirstTest,
                         ::testing::Values(TwentyFirstCase{"fixed", false, false, 20},
                                           TwentyFirstCase{"elastic", true, true, 21}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PoolFixture, CleanUpShrinksBackOneCopyPerPass) {
  Fill(true);
  // Take finishes before the first copy goes back, so forty are in use at once and the pool has to
  // grow from 20 to 40. Returning each one before the next request would reuse a single copy.
  for (GameObject* go : Take("ProfitText", 40)) ObjectPool::SendBackToPool(go);
  ASSERT_EQ(ObjectPool::CopyCount("ProfitText"), 40u);
  std::size_t last = 40;
  int passes = 0;
  // Twenty surplus copies at one pass every five frames need about 100 frames. The limit of 200
  // ends the loop if the clean-up stalls.
  for (int frame = 0; frame < 200 && last > 20; ++frame) {
    harness.Step();
    const std::size_t now = ObjectPool::CopyCount("ProfitText");
    // The counts are unsigned, so a growing pool would wrap to a huge difference and fail here
    // too.
    ASSERT_LE(last - now, 1u) << "more than one copy in a frame";
    passes += now < last ? 1 : 0;
    last = now;
  }
  EXPECT_EQ(last, 20u);
  EXPECT_EQ(passes, 20);
  // Time for about ten more passes, which must not take the pool below its configured size.
  harness.StepSeconds(1);
  EXPECT_EQ(ObjectPool::CopyCount("ProfitText"), 20u);
  EXPECT_EQ(ObjectPool::CopyCount("AppleFruit"), 20u) << "a template within its size is left alone";
}

TEST_F(PoolFixture, CleanUpKeepsCopiesInUse) {
  Fill(true);
  // Five copies above the configured twenty, but all active, so the passes in the next two seconds
  // find no free one to remove.
  const auto taken = Take("ProfitText", 25);
  harness.StepSeconds(2);
  EXPECT_EQ(ObjectPool::CopyCount("ProfitText"), 25u);
  for (GameObject* go : taken) EXPECT_TRUE(go->ActiveSelf());
}

TEST_F(PoolFixture, AFallenObjectIsAtRestAndKinematicWhenReused) {
  // With a single copy in a fixed pool, the second request can only return the same object, which
  // keeps `body` valid.
  Fill(false, 1);
  GameObject* fruit = ObjectPool::GetFromPool("AppleFruit", true);
  ASSERT_NE(fruit, nullptr);
  auto* body = fruit->GetComponent<engine::Rigidbody2D>();
  // Made dynamic so that it falls, and given a spin, so that both velocities have something to
  // lose on return.
  body->SetBodyType(engine::RigidbodyType2D::Dynamic);
  body->SetAngularVelocity(90);
  harness.Step(10);
  ASSERT_LT(body->Velocity().y, 0) << "it was falling";
  ObjectPool::SendBackToPool(fruit);
  GameObject* again = ObjectPool::GetFromPool("AppleFruit", true);
  ASSERT_EQ(again, fruit);
  EXPECT_TRUE(body->IsKinematic());
  EXPECT_EQ(body->Velocity().x, 0);
  EXPECT_EQ(body->Velocity().y, 0);
  EXPECT_EQ(body->AngularVelocity(), 0);
  // Zero velocity alone would not prove rest: a body that was still dynamic would pick up speed
  // again over these ten frames.
  const float y = fruit->GetTransform().Position().y;
  harness.Step(10);
  EXPECT_EQ(fruit->GetTransform().Position().y, y);
}

TEST_F(PoolFixture, SentBackObjectsLeaveTheirParent) {
  Fill(false, 1);
  GameObject* slot = GameObject::Create("Slot");
  GameObject* fruit = ObjectPool::GetFromPool("AppleFruit", true);
  fruit->SetParent(slot);
  ObjectPool::SendBackToPool(fruit);
  // A null parent means the object is at the scene root, no longer under the slot.
  EXPECT_EQ(fruit->Parent(), nullptr);
  EXPECT_FALSE(fruit->ActiveSelf());
}

// Being free is read from the object's own active flag, not from a record of what was handed out.
// Someone who takes a copy inactive must activate it before the next request, or that request gets
// the same object, even with a second copy available.
TEST_F(PoolFixture, ACopyHandedOutInactiveStillCountsAsFree) {
  Fill(false, 2);
  GameObject* first = ObjectPool::GetFromPool("ProfitText", false);
  EXPECT_EQ(ObjectPool::GetFromPool("ProfitText", false), first);
}

TEST_F(PoolFixture, DestroyedCopiesLeaveTheListsAndAFixedPoolKeepsItsSize) {
  Fill(false, 2);
  const auto taken = Take("AppleFruit", 2);
  engine::Object::Destroy(taken[0]);
  // The step lets the destruction take effect before the copies are counted.
  harness.Step();
  EXPECT_EQ(ObjectPool::CopyCount("AppleFruit"), 1u);
  // One live copy of a configured two leaves room for one, so even a fixed pool makes a
  // replacement. After it both are in use, and the last request gives null.
  GameObject* fresh = ObjectPool::GetFromPool("AppleFruit", true);
  ASSERT_NE(fresh, nullptr) << "a destroyed copy kept its place in the fixed pool";
  EXPECT_NE(fresh, taken[1]);
  EXPECT_EQ(ObjectPool::CopyCount("AppleFruit"), 2u);
  EXPECT_EQ(ObjectPool::GetFromPool("AppleFruit", true), nullptr);
}

TEST_F(PoolFixture, NothingToGiveIsLoggedOncePerTemplate) {
  Fill(false, 1);
  Take("ProfitText", 1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ObjectPool::GetFromPool("ProfitText", true), nullptr);
    EXPECT_EQ(ObjectPool::GetFromPool("Unknown", true), nullptr);
  }
  // Six failed requests leave two errors: one for the exhausted template, one for the unknown
  // name.
  EXPECT_EQ(log.Count(engine::LogType::Error), 2u);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "'ProfitText'"));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "'Unknown' is not configured"));
}

TEST_F(PoolFixture, TheLoadCheckNamesEveryTemplateNotConfigured) {
  Fill(true);
  const auto missing = ObjectPool::CheckConfigured({"ProfitText", "CurrencyAddedFeedback", "PlumFruit"}, "VisualBranch");
  // The vectors are compared in order, so the missing names must come back in the order they were
  // asked for.
  EXPECT_EQ(missing, (std::vector<std::string>{"CurrencyAddedFeedback", "PlumFruit"}));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "VisualBranch: template 'PlumFruit' is not configured"));
}

// Sets the pool up by hand, because Fill registers both templates it configures.
TEST_F(PoolFixture, AConfiguredTemplateThatIsNotRegisteredIsLeftOutWithAnError) {
  ObjectPoolConfig config;
  config.ObjectList = {{"Missing", 3}};
  ObjectPool::UseConfigForTests(config);
  GameObject::Create("ObjectPool")->AddComponent<ObjectPool>();
  harness.Step();
  ObjectPool::InitPool();
  EXPECT_FALSE(ObjectPool::IsConfigured("Missing"));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "'Missing', which is not registered"));
}

// Uses no fixture, since it needs two runtimes in turn. The inner scope ends the first harness
// before the second is created.
TEST(ObjectPoolState, IsForgottenWithTheRuntime) {
  {
    engine::TestHarness harness;
    engine::Templates::Register("ProfitText", [](GameObject&) {});
    ObjectPoolConfig config;
    config.ObjectList = {{"ProfitText", 2}};
    ObjectPool::UseConfigForTests(config);
    GameObject::Create("ObjectPool")->AddComponent<ObjectPool>();
    harness.Step();
    ObjectPool::InitPool();
    ASSERT_EQ(ObjectPool::CopyCount("ProfitText"), 2u);
  }
  engine::TestHarness harness;
  EXPECT_FALSE(ObjectPool::IsConfigured("ProfitText"));
  EXPECT_EQ(ObjectPool::CopyCount("ProfitText"), 0u);
}

struct BadConfigCase {
  const char* name;
  const char* json;
  const char* named;  // what the error must name
};

class ObjectPoolConfigErrorTest : public ::testing::TestWithParam<BadConfigCase> {};

// Only JsonRecordError is caught, so another exception type fails the test too. FAIL covers a
// record that is accepted without an error.
TEST_P(ObjectPoolConfigErrorTest, NamesTheEntry) {
  const auto json = nlohmann::ordered_json::parse(GetParam().json);
  try {
    ObjectPoolConfig::FromJson(json);
    FAIL() << "accepted";
  } catch (const engine::JsonRecordError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().named), std::string::npos) << e.what();
  }
}

// The indexes in the expected names count from 0. The entry without a Prefab keeps an empty name
// and is refused for that, and the rate cases need no ObjectList because the rate is checked
// first.
INSTANTIATE_TEST_SUITE_P(
    Records, ObjectPoolConfigErrorTest,
    ::testing::Values(
        BadConfigCase{"repeated", R"({"ObjectList":[{"Prefab":"A"},{"Prefab":"B"},{"Prefab":"A"}]})",
                      "ObjectList[2].Prefab: 'A' is listed twice"},
        BadConfigCase{"negative", R"({"ObjectList":[{"Prefab":"A","PooledAmount":-1}]})",
                      "ObjectList[0].PooledAmount"},
        BadConfigCase{"no_template", R"({"ObjectList":[{"PooledAmount":3}]})", "ObjectList[0].Prefab"},
        BadConfigCase{"rate_zero", R"({"CleanupTimeRate":0})", "CleanupTimeRate"},
        BadConfigCase{"rate_negative", R"({"CleanupTimeRate":-0.5})", "CleanupTimeRate"},
        BadConfigCase{"wrong_type", R"({"ObjectList":[{"Prefab":"A","PooledAmount":"many"}]})",
                      "ObjectList[0].PooledAmount"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the template name is given, so the other values must come from the struct's initialisers.
TEST(ObjectPoolConfigRecord, DefaultsForMissingMembers) {
  const auto config = ObjectPoolConfig::FromJson(nlohmann::ordered_json::parse(R"({"ObjectList":[{"Prefab":"A"}]})"));
  EXPECT_TRUE(config.IsElasticPool);
  EXPECT_FLOAT_EQ(config.CleanupTimeRate, 0.1f);
  ASSERT_EQ(config.ObjectList.size(), 1u);
  EXPECT_EQ(config.ObjectList[0].PooledAmount, 20);
}

}  // namespace
}  // namespace Plumvale2::Tools::ObjectPool

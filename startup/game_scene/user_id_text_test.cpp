/*
 * Checks the label against two kinds of backend. A stub with a fixed id covers what text each id
 * produces, and the real analytics class over a scripted local service covers an id that arrives
 * later through sign-in. Both tests share a fixture that resets the global service registry and
 * the static analytics state, and both advance the component by stepping the harness.
 */
#include "startup/game_scene/user_id_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/test_harness.h"
#include "engine/text.h"
#include "foundation/fake_logger.h"
#include "foundation/game_services.h"
#include "platform/analytics/local_analytics_service.h"
#include "platform/analytics/local_crash_report_log.h"
#include "platform/service_fault.h"
#include "services/analytics/firebase_analytics.h"
#include "services/analytics/firebase_initializer.h"
#include "storage/test_environment.h"

namespace Plumvale2 {
namespace {

using KorvixGames::Firebase::Analytics::Wrappers::FirebaseAnalytics;
using KorvixGames::Firebase::Analytics::Wrappers::FirebaseInitializer;

// A backend whose user id the test sets.
class IdBackend final : public FirebaseAnalytics {
 public:
  explicit IdBackend(std::string id)
      : FirebaseAnalytics(std::make_shared<plumtest::FakeLogger>(), std::make_shared<platform::LocalAnalyticsService>(),
                          std::make_shared<platform::LocalCrashReportLog>()),
        id(std::move(id)) {}
  std::string GetUserId() const override { return id; }
  std::string id;
};

class UserIdTextTest : public ::testing::Test {
 protected:
  // Reset on both sides of a test, because this state is static and would otherwise carry over
  // from one test to the next.
  UserIdTextTest() { FirebaseInitializer::ResetForTests(); }
  ~UserIdTextTest() override {
    ServiceLocator::GameServices::Clear();
    FirebaseInitializer::ResetForTests();
    platform::ServiceFault::ResetForTests();
  }

  // The placeholder text lets a test tell a label nobody has written to from one cleared to an
  // empty string.
  engine::Text* Label() {
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* go = engine::GameObject::Create("UserIdText", canvas);
    auto* text = go->AddComponent<engine::Text>();
    text->SetText("placeholder");
    go->AddComponent<UserIdText>()->SetUserIdText(text);
    return text;
  }

  // Declared before the harness, so it is built first and destroyed last.
  plumtest::TestEnvironment env;
  engine::TestHarness harness;
};

TEST_F(UserIdTextTest, ShowsTheIdOnceTheBackendIsRegisteredAndClearsAnInvalidOne) {
  struct Case {
    const char* id;
    const char* shown;
  };
  for (const Case& c : {Case{"a1b2c3", "User ID: a1b2c3"}, Case{"INVALID", ""}, Case{"", ""}}) {
    SCOPED_TRACE(c.id);
    engine::Text* text = Label();
    // Several frames pass with no service registered, so the component's repeated lookups must
    // leave the text alone.
    harness.Step(3);
    EXPECT_EQ(text->GetText(), "placeholder") << "nothing before the backend exists";
    ServiceLocator::GameServices::RegisterService<FirebaseAnalytics>(std::make_shared<IdBackend>(c.id));
    harness.Step();
    EXPECT_EQ(text->GetText(), c.shown);
    // The registry is emptied before the next case, or its new label would find this case's
    // backend during the three waiting frames. Destroying the parent canvas takes the label with
    // it.
    ServiceLocator::GameServices::Clear();
    engine::Object::Destroy(text->gameObject()->Parent());
    harness.Step();
  }
}

TEST_F(UserIdTextTest, FollowsTheSignInAndLetsGoWhenDestroyed) {
  auto service = std::make_shared<platform::LocalAnalyticsService>();
  service->Script({platform::LocalAnalyticsService::SignInAnswer::Success, {},
                   platform::LocalAnalyticsService::AnswerThread::Caller});
  auto backend = std::make_shared<FirebaseAnalytics>(std::make_shared<plumtest::FakeLogger>(), service,
                                                     std::make_shared<platform::LocalCrashReportLog>());
  ServiceLocator::GameServices::RegisterService<FirebaseAnalytics>(backend);
  engine::Text* text = Label();
  harness.Step();
  // The placeholder has become empty, which shows the component already found the backend and is
  // now waiting for a change event.
  EXPECT_EQ(text->GetText(), "") << "not signed in yet";

  backend->Initialize();
  harness.Step(3);
  service->WaitUntilIdle();
  ASSERT_TRUE(service->CurrentUser());
  EXPECT_EQ(text->GetText(), "User ID: " + service->CurrentUser()->userId);

  // The label goes while the test still holds the backend, so the subscription is dropped before
  // its source.
  engine::Object::Destroy(text->gameObject());
  harness.Step();
  ServiceLocator::GameServices::Clear();
  backend.reset();  // raises nothing into the destroyed label
}

}  // namespace
}  // namespace Plumvale2

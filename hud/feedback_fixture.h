#pragma once

// The base of the feedback tests (header only, so it stays out of the library).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "engine/test_harness.h"
#include "engine/time.h"
#include "foundation/game_services.h"
#include "hud/feedback_trigger.h"
#include "hud/feedback_value.h"
#include "storage/test_environment.h"

namespace plumtest {

// A headless runtime at 60 frames per second with a FeedbackTrigger registered as the service,
// holding one value "Coins" at 0.
class FeedbackFixture : public ::testing::Test {
 protected:
  FeedbackFixture() {
    ServiceLocator::GameServices::RegisterService<FeedbackValueEffect::IFeedbackTrigger>(trigger);
    trigger->RegisterFeedbackValue("Coins", 0);
    coins = trigger->GetFeedbackValue("Coins");
  }
  ~FeedbackFixture() override { engine::Time::SetTimeScale(1); }

  // An object built inactive, so its components wake with their settings in place.
  static engine::GameObject* Inactive(const std::string& name, engine::Vector3 position = {}) {
    auto* object = engine::GameObject::Create(name);
    object->SetActive(false);
    object->GetTransform().SetPosition(position);
    return object;
  }

  // Steps until the value shows its real value (at most `seconds`); false if it never does.
  bool StepUntilSettled(double seconds = 5) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      harness.Step();
      if (!coins->Roller && coins->DisplayedValue() == coins->RealValue()) return true;
    }
    return false;
  }

  TestEnvironment env;
  std::shared_ptr<FeedbackValueEffect::FeedbackTrigger> trigger =
      std::make_shared<FeedbackValueEffect::FeedbackTrigger>();
  std::shared_ptr<FeedbackValueEffect::FeedbackValue> coins;
  engine::LogCapture log;
  engine::TestHarness harness;
};

}  // namespace plumtest

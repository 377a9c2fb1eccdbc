/*
 * Checks the order of precedence for faults: a test's override hides the setting, and removing it
 * brings the setting back.
 */
#include "platform/service_fault.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/settings.h"

namespace platform {
namespace {

TEST(ServiceFaultTest, ATestChoiceWinsOverTheSettingAndIsUndone) {
  ::setenv("PLUMVALE_CONSENT_FAULT", "form_unavailable", 1);
  // Reloads so that the variable just set is seen; the last reload likewise follows its removal.
  engine::Settings::Reload();
  EXPECT_EQ(ServiceFault::Get("consent"), "form_unavailable");
  EXPECT_EQ(ServiceFault::Get("review"), "");

  ServiceFault::SetForTests("consent", "error");
  EXPECT_EQ(ServiceFault::Get("consent"), "error");
  ServiceFault::SetForTests("consent", std::nullopt);
  EXPECT_EQ(ServiceFault::Get("consent"), "form_unavailable");

  ServiceFault::SetForTests("review", "launch_error");
  // Clears the overrides of all services, here the one for "review".
  ServiceFault::ResetForTests();
  EXPECT_EQ(ServiceFault::Get("review"), "");
  ::unsetenv("PLUMVALE_CONSENT_FAULT");
  engine::Settings::Reload();
}

}  // namespace
}  // namespace platform

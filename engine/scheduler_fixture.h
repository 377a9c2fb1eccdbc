#pragma once

#include <gtest/gtest.h>

#include "engine/scheduler.h"
#include "engine/time.h"

namespace engine {

// For tests of the async core without a Runtime: a clean scheduler bound to this thread and
// frame time from zero, before and after each test.
class SchedulerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    TimeDriver::Reset();
    Scheduler::Main().BindToCurrentThread();
    Scheduler::Main().Reset();
  }
  void TearDown() override {
    Scheduler::Main().Reset();
    TimeDriver::Reset();
  }
};

}  // namespace engine

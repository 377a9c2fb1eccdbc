#pragma once

#include <gtest/gtest.h>

#include "engine/scheduler.h"
#include "engine/time.h"

namespace plumtest {

// For tests of the async core without a Runtime: a clean scheduler bound to this thread and
// frame time from zero, before and after each test.
class SchedulerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::TimeDriver::Reset();
    engine::Scheduler::Main().BindToCurrentThread();
    engine::Scheduler::Main().Reset();
  }
  void TearDown() override {
    engine::Scheduler::Main().Reset();
    engine::TimeDriver::Reset();
  }
};

}  // namespace plumtest

#include "foundation/game_services.h"

#include <gtest/gtest.h>

#include <memory>

namespace ServiceLocator {
namespace {

struct IClock {
  virtual ~IClock() = default;
  virtual int Now() const = 0;
};
struct FixedClock : IClock {
  explicit FixedClock(int now) : now(now) {}
  int Now() const override { return now; }
  int now;
};

class GameServicesTest : public testing::Test {
 protected:
  void SetUp() override { GameServices::Clear(); }
  void TearDown() override { GameServices::Clear(); }
};

TEST_F(GameServicesTest, SecondRegistrationReplacesFirst) {
  GameServices::RegisterService<IClock>(std::make_shared<FixedClock>(1));
  auto second = std::make_shared<FixedClock>(2);
  GameServices::RegisterService<IClock>(second);
  EXPECT_EQ(GameServices::GetService<IClock>(), second);
}

TEST_F(GameServicesTest, KeyIsExactlyTheRegisteredType) {
  auto clock = std::make_shared<FixedClock>(7);
  GameServices::RegisterService<IClock>(clock);
  EXPECT_EQ(GameServices::GetService<FixedClock>(), nullptr);
  GameServices::RegisterService<FixedClock>(clock);  // one object, two entries
  GameServices::DeregisterService<IClock>();
  EXPECT_EQ(GameServices::GetService<IClock>(), nullptr);
  EXPECT_EQ(GameServices::GetService<FixedClock>(), clock);
  GameServices::DeregisterService<IClock>();  // nothing left under it: no effect
  EXPECT_EQ(GameServices::GetService<FixedClock>()->Now(), 7);
}

}  // namespace
}  // namespace ServiceLocator

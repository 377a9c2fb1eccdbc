/*
 * Tests the service locator through a small clock interface and one implementation whose number
 * tells instances apart. The cases cover replacement, lookup by exact type, and the throwing
 * lookups. All of them work on the same process-wide map, so the fixture empties it around each
 * case.
 */
#include "foundation/game_services.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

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
  // Clearing on both sides keeps entries left by other code out of a case, and this case's entries
  // out of later ones.
  void SetUp() override { GameServices::Clear(); }
  void TearDown() override { GameServices::Clear(); }
};

TEST_F(GameServicesTest, SecondRegistrationReplacesFirst) {
  GameServices::RegisterService<IClock>(std::make_shared<FixedClock>(1));
  auto second = std::make_shared<FixedClock>(2);
  GameServices::RegisterService<IClock>(second);
  // Compares pointers, so a different clock that also reads 2 would not pass.
  EXPECT_EQ(GameServices::GetService<IClock>(), second);
}

TEST_F(GameServicesTest, KeyIsExactlyTheRegisteredType) {
  auto clock = std::make_shared<FixedClock>(7);
  GameServices::RegisterService<IClock>(clock);
  EXPECT_EQ(GameServices::GetService<FixedClock>(), nullptr);
  GameServices::RegisterService<FixedClock>(clock);  // one object, two entries
  GameServices::DeregisterService<IClock>();
  EXPECT_EQ(GameServices::GetService<IClock>(), nullptr);
  // Removing the interface entry dropped one owner only; the entry under the concrete type still
  // holds the same object.
  EXPECT_EQ(GameServices::GetService<FixedClock>(), clock);
  GameServices::DeregisterService<IClock>();  // nothing left under it: no effect
  EXPECT_EQ(GameServices::GetService<FixedClock>()->Now(), 7);
}

TEST_F(GameServicesTest, RequireGivesTheRegisteredServiceOrFailsNamingTheInterface) {
  auto clock = std::make_shared<FixedClock>(3);
  GameServices::RegisterService<IClock>(clock);
  EXPECT_EQ(&GameServices::Require<IClock>(), clock.get());
  EXPECT_EQ(GameServices::RequireShared<IClock>(), clock);

  GameServices::DeregisterService<IClock>();
  // The unary plus turns each lambda into a plain function pointer; two closures have different
  // types and could not share one braced list.
  for (const auto& require : {+[] { static_cast<void>(GameServices::Require<IClock>()); },
                              +[] { static_cast<void>(GameServices::RequireShared<IClock>()); }}) {
    try {
      require();
      ADD_FAILURE() << "no throw without a registration";
    } catch (const std::logic_error& e) {
      // The whole message is compared, so it depends on how the demangler spells the unnamed
      // namespace.
      EXPECT_EQ(std::string(e.what()), "No service is registered under ServiceLocator::(anonymous namespace)::IClock");
    }
  }
  // Only the exact key counts, as for GetService.
  GameServices::RegisterService<FixedClock>(clock);
  EXPECT_THROW(static_cast<void>(GameServices::Require<IClock>()), std::logic_error);
}

}  // namespace
}  // namespace ServiceLocator

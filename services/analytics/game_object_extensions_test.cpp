/*
 * Checks, for an active and an inactive host, that a component added through AddComponentWithInit
 * sees its configured value when it wakes.
 */
#include "services/analytics/game_object_extensions.h"

#include <gtest/gtest.h>

#include "engine/test_harness.h"

namespace KorvixGames {
namespace {

class Configured final : public engine::Component {
 public:
  int setting = 0;
  // Stays -1 until Awake runs, which tells a component that has not woken from one that woke with
  // the default setting of 0.
  int seenOnAwake = -1;

 protected:
  void Awake() override { seenOnAwake = setting; }
};

TEST(GameObjectExtensionsTest, TheComponentWakesOnlyAfterItsInitAndTheHostKeepsItsActiveState) {
  engine::TestHarness harness;
  for (const bool active : {true, false}) {
    SCOPED_TRACE(active);
    auto* host = engine::GameObject::Create("Host");
    host->SetActive(active);
    auto* component = GameObjectExtensions::AddComponentWithInit<Configured>(*host, [](Configured& c) {
      EXPECT_EQ(c.seenOnAwake, -1) << "not awake while configured";
      c.setting = 7;
    });
    EXPECT_EQ(host->ActiveSelf(), active);
    // The inactive host is still inactive here, so its component first wakes at the
    // SetActive(true) below.
    EXPECT_EQ(component->seenOnAwake, active ? 7 : -1);
    host->SetActive(true);
    EXPECT_EQ(component->seenOnAwake, 7);
  }
}

}  // namespace
}  // namespace KorvixGames

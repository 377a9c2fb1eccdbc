/*
 * Checks that the values from 0 to F12 survive the trip to a name and back, and that sample names
 * are spelled as expected.
 */
#include "engine/key_code.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(KeyCodeTest, EveryKeyHasAUniqueNameThatReadsBack) {
  for (int i = 0; i <= static_cast<int>(KeyCode::F12); ++i) {
    const auto key = static_cast<KeyCode>(i);
    // A name used twice fails here, as the search returns the first match.
    EXPECT_EQ(KeyCodeFromName(KeyCodeName(key)), key) << KeyCodeName(key);
  }
  EXPECT_EQ(KeyCodeName(KeyCode::Q), "Q");
  EXPECT_EQ(KeyCodeName(KeyCode::Alpha7), "Alpha7");
  EXPECT_EQ(KeyCodeName(KeyCode::F12), "F12");
  EXPECT_EQ(KeyCodeFromName("f5"), std::nullopt);
}

}  // namespace
}  // namespace engine

/*
 * Checks InputScript from both ends: which scripts Parse refuses and in what words, and what an
 * accepted script does to engine::Input frame by frame. The refusals are rows of one table run
 * through a single parameterised test, so another rule needs a row and not a test of its own. The
 * last test follows the order of main's loops, Apply for a frame and then the frame itself, and
 * reads the input state after each step.
 */
#include "app/input_script.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/input.h"
#include "engine/test_harness.h"

namespace app {
namespace {

// One refused script. `name` ends up in the test's name, so it has to be unique and a valid
// identifier part; `says` is only a fragment of the message, which leaves the wording around it
// free to change.
struct BadScript {
  const char* name;
  const char* text;
  const char* says;
};

class InputScriptBadFileTest : public ::testing::TestWithParam<BadScript> {};

TEST_P(InputScriptBadFileTest, IsRefusedNamingWhatIsWrong) {
  const BadScript& c = GetParam();
  try {
    InputScript::Parse(c.text, "first_launch.json");
    // Reached only when Parse did not throw; FAIL() records the failure and returns from the test.
    FAIL() << "accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    // rfind from position 0 can match only at the very start, so the message has to open with the
    // source name given to Parse.
    EXPECT_EQ(std::string(e.what()).rfind("first_launch.json: ", 0), 0u) << e.what();
  }
}

// Events are counted from 0 in the messages: UnknownType has a sound event 0 and a bad second one,
// hence "event 1". NoKeyAtAll uses "None", which is an enumerator of KeyCode but no key to press.
INSTANTIATE_TEST_SUITE_P(
    Files, InputScriptBadFileTest,
    ::testing::Values(
        BadScript{"NotJson", "{\"events\": [", "not JSON"},
        BadScript{"NoEvents", "{\"taps\": []}", "\"events\""},
        BadScript{"NegativeFrame", R"({"events": [{"frame": -1, "type": "key_down", "key": "Escape"}]})",
                  "event 0: \"frame\""},
        BadScript{"FractionalFrame", R"({"events": [{"frame": 1.5, "type": "key_down", "key": "Escape"}]})",
                  "event 0: \"frame\""},
        BadScript{"UnknownType",
                  R"({"events": [{"frame": 1, "type": "key_down", "key": "Escape"}, {"frame": 2, "type": "tap"}]})",
                  "event 1: \"type\""},
        BadScript{"OffScreen", R"({"events": [{"frame": 1, "type": "pointer_down", "x": 1.2, "y": 0.5}]})",
                  "event 0: \"x\""},
        BadScript{"NoPosition", R"({"events": [{"frame": 1, "type": "pointer_up", "x": 0.5}]})", "event 0: \"y\""},
        BadScript{"UnknownKey", R"({"events": [{"frame": 1, "type": "key_up", "key": "F13"}]})", "event 0: \"key\""},
        BadScript{"LowerCaseLetter", R"({"events": [{"frame": 1, "type": "key_down", "key": "q"}]})",
                  "A to Z, Alpha0 to Alpha9 (digits), F1 to F12"},
        BadScript{"NoKeyAtAll", R"({"events": [{"frame": 1, "type": "key_down", "key": "None"}]})",
                  "event 0: \"key\" must name a key"},
        BadScript{"KeyNotAName", R"({"events": [{"frame": 1, "type": "key_down", "key": 7}]})", "event 0: \"key\""},
        BadScript{"Typo", R"({"events": [{"frame": 1, "type": "key_up", "key": "Escape", "frmae": 2}]})",
                  "unknown member \"frmae\""}),
    [](const ::testing::TestParamInfo<BadScript>& info) { return std::string(info.param.name); });

// A, Z, Alpha0, Alpha9, F1 and F12 are the ends of their ranges, where a key worked out one off
// would show; F13, just past the end, is among the refusals above.
TEST(InputScriptTest, NamesEveryKeyTheEngineHasAsTheEngineNamesIt) {
  const std::pair<const char*, engine::KeyCode> cases[] = {
      {"Escape", engine::KeyCode::Escape}, {"DownArrow", engine::KeyCode::DownArrow}, {"A", engine::KeyCode::A},
      {"Q", engine::KeyCode::Q},           {"Z", engine::KeyCode::Z},                 {"Alpha0", engine::KeyCode::Alpha0},
      {"Alpha9", engine::KeyCode::Alpha9}, {"F1", engine::KeyCode::F1},               {"F12", engine::KeyCode::F12}};
  for (const auto& [name, key] : cases) {
    const auto script = InputScript::Parse(
        std::string(R"({"events": [{"frame": 0, "type": "key_down", "key": ")") + name + R"("}]})", "script");
    // Stops here on an empty script, before Events()[0] is read.
    ASSERT_EQ(script.Events().size(), 1u) << name;
    EXPECT_EQ(script.Events()[0].key, key) << name;
  }
}

// The file lists frame 2 before frame 1, so this passes only if events are played by frame and not
// by their place in the file.
TEST(InputScriptTest, EventsReachTheGameOnTheirFramesAtTheirPlaceOnTheScreen) {
  engine::TestHarness harness;
  auto script = InputScript::Parse(R"({"events": [
      {"frame": 2, "type": "key_down", "key": "Escape"},
      {"frame": 1, "type": "pointer_down", "pointer": 3, "x": 0.25, "y": 0.5},
      {"frame": 3, "type": "key_up", "key": "Escape"}]})",
                                   "script");
  std::vector<std::string> seen;
  for (long frame = 0; frame < 4; ++frame) {
    script.Apply(frame);
    harness.Step();
    for (const auto& pointer : engine::Input::Pointers())
      if (pointer.id == 3)
        seen.push_back(std::to_string(frame) + ": pointer at " + std::to_string(static_cast<int>(pointer.position.x)) +
                       "," + std::to_string(static_cast<int>(pointer.position.y)));
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) seen.push_back(std::to_string(frame) + ": Escape down");
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) seen.push_back(std::to_string(frame) + ": Escape up");
  }
  // On a screen of 1080 by 1920, 0.25 and 0.5 become 270 and 960. Pointer 3 is never lifted, so it
  // is still listed on frames 2 and 3, while frame 0 has no events and adds nothing.
  EXPECT_EQ(seen, (std::vector<std::string>{"1: pointer at 270,960", "2: pointer at 270,960", "2: Escape down",
                                            "3: pointer at 270,960", "3: Escape up"}));
}

}  // namespace
}  // namespace app

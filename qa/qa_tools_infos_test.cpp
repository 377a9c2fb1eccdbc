/*
 * Tests the descriptors and the registry without a panel. Commands are made from plain functions
 * that append a line to the static Calls::log, then wrapped in a descriptor and invoked. The
 * outcome is read from two places: Calls::log shows what ran and with which values, and the
 * captured engine log shows why something did not run. The fixture clears the first for each test.
 */
#include "qa/qa_tools_infos.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log_capture.h"
#include "qa/qa_tools_registry.h"

namespace QAToolsPanel {
namespace {

enum class Fruit { Apple, Pear };
// Gives the enum its type name and its lookup by member name. A name it does not know, such as
// "Plum", gives no value, which must keep the command from running.
struct FruitNames {
  static constexpr std::string_view kTypeName = "Fruit";
  static std::optional<Fruit> Parse(const std::string& name) {
    if (name == "Apple") return Fruit::Apple;
    if (name == "Pear") return Fruit::Pear;
    return std::nullopt;
  }
};

}  // namespace

// The unnamed namespace is closed around this because a specialization belongs to the namespace of
// its template. It also has to come before the first command that takes a Fruit.
template <>
struct ArgTraits<Fruit> : EnumArgTraits<Fruit, FruitNames> {};

namespace {

struct Calls {
  static inline std::vector<std::string> log;
};

void TwoInts(int a, int b) { Calls::log.push_back("TwoInts " + std::to_string(a) + " " + std::to_string(b)); }
// Takes one parameter of each kind an input row can convert. The numbers are logged through
// std::to_string, hence the six decimals in the expected lines.
void Mixed(std::string s, float f, double d, bool b, int i) {
  Calls::log.push_back("Mixed " + s + " " + std::to_string(f) + " " + std::to_string(d) + " " + (b ? "true" : "false") +
                       " " + std::to_string(i));
}
void PickFruit(Fruit fruit, double amount) {
  Calls::log.push_back(std::string("PickFruit ") + (fruit == Fruit::Apple ? "Apple" : "Pear") + " " +
                       std::to_string(amount));
}

class QAToolsInfosTest : public ::testing::Test {
 protected:
  QAToolsInfosTest() { Calls::log.clear(); }
  // Deduces the signature from the function pointer. The command gets no declarations of its own,
  // as the tests hand them straight to the descriptors.
  template <class R, class... A>
  std::shared_ptr<const QAToolsCommand> Command(const char* name, R (*fn)(A...)) {
    return std::make_shared<const QAToolsCommand>(MakeCommand(name, fn, {}));
  }
  engine::LogCapture log;
};

TEST_F(QAToolsInfosTest, TypedTextsConvertByKindOrTheCommandDoesNotRun) {
  struct Case {
    std::vector<std::string> texts;
    std::string ran;        // empty: not run
    std::string error;      // an engine log line expected
    engine::LogType type = engine::LogType::Error;
  };
  // 2147483648 is one above the largest 32-bit int and must be refused, not wrapped. A leading
  // space and a plus sign are accepted. A wrong number of texts is logged as a plain message, not
  // as an error.
  const Case cases[] = {
      {{"5", "7"}, "TwoInts 5 7", ""},
      {{" -12", "+3"}, "TwoInts -12 3", ""},
      {{"5", "x"}, "", "Could not convert x to int"},
      {{"2147483648", "1"}, "", "Could not convert 2147483648 to int"},
      {{"1.5", "1"}, "", "Could not convert 1.5 to int"},
      {{"1", "2", "3"}, "", "Invalid amount of args to execute the funcion TwoInts", engine::LogType::Log},
      {{"1"}, "", "Invalid amount of args to execute the funcion TwoInts", engine::LogType::Log},
  };
  const QAToolsInputTextInfo info(Command("TwoInts", &TwoInts), {{"Cheats"}, "two", 1, 1, 1});
  for (const Case& c : cases) {
    // Both logs are emptied for each case, as several cases expect the same message and an earlier
    // one could otherwise satisfy a later check.
    Calls::log.clear();
    log.Clear();
    info.Invoke(c.texts);
    EXPECT_EQ(Calls::log, c.ran.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.ran})
        << ::testing::PrintToString(c.texts);
    if (!c.error.empty()) {
      EXPECT_TRUE(log.Contains(c.type, c.error)) << c.error;
    }
  }
}

TEST_F(QAToolsInfosTest, EveryKindConvertsItsText) {
  const QAToolsInputTextInfo info(Command("Mixed", &Mixed), {{"Cheats"}, "mixed", 1, 1, 1});
  EXPECT_EQ(info.ArgTypes(),
            (std::vector<ArgTypes>{ArgTypes::String, ArgTypes::Float, ArgTypes::Double, ArgTypes::Bool, ArgTypes::Int}));
  // Covers exponent notation (1e3 is 1000) and a bool in capitals.
  info.Invoke({"a b", "0.5", "1e3", "TRUE", "-4"});
  // An empty text is a valid string, which leaves the two spaces after "Mixed" in the second
  // expected line.
  info.Invoke({"", "2", "3", "False", "0"});
  EXPECT_EQ(Calls::log, (std::vector<std::string>{"Mixed a b 0.500000 1000.000000 true -4",
                                                  "Mixed  2.000000 3.000000 false 0"}));
  info.Invoke({"s", "1", "2", "yes", "0"});
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Could not convert yes to bool"));
  info.Invoke({"s", "one", "2", "true", "0"});
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Could not convert one to float"));
  info.Invoke({"s", "1", "two", "true", "0"});
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Could not convert two to double"));
  // Still the two lines from the good calls: the three failed conversions ran nothing.
  EXPECT_EQ(Calls::log.size(), 2u);
}

TEST_F(QAToolsInfosTest, AnUnsupportedParameterTypeIsNamedWhenTheRowIsBuiltAndNeverRuns) {
  const QAToolsInputTextInfo info(Command("PickFruit", &PickFruit), {{"Cheats"}, "pick", 1, 1, 1});
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Type Fruit not implemented"));
  EXPECT_FALSE(info.Supported());
  // The unsupported parameter and every later one keep Int.
  EXPECT_EQ(info.ArgTypes(), (std::vector<ArgTypes>{ArgTypes::Int, ArgTypes::Int}));
  // Both texts would convert as Int, the kind left in place, so only the supported flag holds the
  // command back.
  info.Invoke({"0", "1"});
  EXPECT_TRUE(Calls::log.empty());
}

TEST_F(QAToolsInfosTest, ButtonsRunWithTheirDeclaredArgumentsAndEnumsByMemberName) {
  // The enum argument is declared as the text of its member name and becomes a Fruit only when the
  // command is called.
  QAToolsButtonAttribute pear{{"Cheats"}, "+2 Pear", {std::string("Pear"), 2.0}, 6.0f, 1, 0.8f};
  const QAToolsButtonInfo button(Command("PickFruit", &PickFruit), pear);
  EXPECT_EQ(button.ButtonName(), "+2 Pear");
  // Colour components are used as declared, above 1 included; buttons are opaque.
  EXPECT_EQ(button.Color().r, 6.0f);
  EXPECT_EQ(button.Color().a, 1.0f);
  button.Invoke();
  QAToolsButtonAttribute plum{{"Cheats"}, "+1 Plum", {std::string("Plum"), 1.0}, 1, 1, 1};
  // Building the button with an unknown member succeeds; the error comes at the call, and the log
  // below keeps only the Pear line.
  QAToolsButtonInfo(Command("PickFruit", &PickFruit), plum).Invoke();
  EXPECT_EQ(Calls::log, std::vector<std::string>{"PickFruit Pear 2.000000"});
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "an argument of PickFruit is not a Fruit"));
}

engine::Task<std::string> Greeting(std::string who) { co_return "hello " + who; }

TEST_F(QAToolsInfosTest, ALabelAwaitsTheCommandsText) {
  QAToolsLabel declaration{{"Info"}, {std::string("tester")}, 0.25f, 0, 0.24f, 0.5f};
  const QAToolsLabelInfo info(Command("Greeting", &Greeting), declaration);
  auto task = info.GetValue();
  // Greeting has nothing to wait for, so its task must be finished on return and can be read
  // without running any frames.
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Result(), "hello tester");
  EXPECT_EQ(info.UpdateFrequency(), 0.25f);
  EXPECT_FLOAT_EQ(info.Color().a, 0.9f);
}

TEST(QAToolsRegistryTest, CategoriesComeInRegistrationOrder) {
  QAToolsRegistry registry;
  // B is declared before A to tell first appearance from alphabetical order. The second command
  // names B again, which must not list it twice.
  registry.Add("TwoInts", &TwoInts,
               {QAToolsButtonAttribute{{"B"}, "b", {1, 2}, 1, 1, 1}, QAToolsButtonAttribute{{"A"}, "a", {1, 2}, 1, 1, 1}});
  registry.Add("Mixed", &Mixed,
               {QAToolsInputText{{"B"}, "m", 1, 1, 1},
                Widgets::KeyboardShortcut::QAToolsKeyboardShortcutAttribute{engine::KeyCode::F5, "mix"}});
  EXPECT_EQ(registry.Categories(), (std::vector<std::string>{"B", "A", "Keyboard Shortcuts"}));
  // These names are what the input row maps to its kinds: float appears as "Single" and int as
  // "Int32".
  EXPECT_EQ(registry.Commands()[1]->parameterTypeNames,
            (std::vector<std::string>{"String", "Single", "Double", "Boolean", "Int32"}));
}

}  // namespace
}  // namespace QAToolsPanel

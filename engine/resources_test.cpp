/*
 * Runs the loaders against a temporary folder on the real file system. SetUp builds it anew for
 * each test, points the data path at its "data" subfolder and leaves one file outside for the
 * tests of refused paths. Put adds files relative to the temporary folder, not to the data folder.
 * LogCapture tells quiet misses from logged failures, which look the same in the return value.
 */
#include "engine/resources.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/application.h"
#include "engine/json_text.h"
#include "engine/log_capture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so the pattern must be a writable string;
    // afterwards it holds the real path.
    std::string pattern = (fs::temp_directory_path() / "resources_test_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    Application::ResetForTests();
    Application::SetDataPath(dir_ / "data");
    // The keys are not in alphabetical order, so a parser that sorted them would fail the member
    // order test.
    Put("data/Configs/Tree/TreeConfig.json", R"({"zeta": 1, "alpha": [1, 2], "mid": {"b": 1, "a": 2}})");
    Put("data/Configs/Broken.json", R"({"a": )");
    Put("outside.json", R"({"secret": true})");
  }
  void TearDown() override {
    Application::ResetForTests();
    fs::remove_all(dir_);
  }

  void Put(const std::string& relative, const std::string& text) {
    const fs::path file = dir_ / relative;
    fs::create_directories(file.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // when Put returns.
    std::ofstream(file, std::ios::binary) << text;
  }

  // The parent of the data folder, which lets tests place files just outside it.
  fs::path dir_;
};

TEST_F(ResourcesTest, LoadJsonKeepsMemberOrder) {
  LogCapture log;
  const auto record = Resources::LoadJson("Configs/Tree/TreeConfig");
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->dump(), R"({"zeta":1,"alpha":[1,2],"mid":{"b":1,"a":2}})");
  EXPECT_FALSE(Resources::LoadJson("Configs/Tree/Missing").has_value());
  EXPECT_FALSE(Resources::LoadJson("Configs/Tree/TreeConfig.json").has_value());  // the extension is implied
  // Neither miss may log. The second one looked for TreeConfig.json.json, a well-formed path with
  // no file behind it.
  EXPECT_EQ(log.Count(LogType::Error), 0u);
}

TEST_F(ResourcesTest, MalformedJsonIsLoggedAndAbsent) {
  LogCapture log;
  EXPECT_FALSE(Resources::LoadJson("Configs/Broken").has_value());
  EXPECT_TRUE(log.Contains(LogType::Error, "Broken.json"));
}

TEST_F(ResourcesTest, JsonNestedPastTheDepthLimitIsMalformed) {
  // The outer object is one level, so depth - 1 arrays make up the rest: nested(3) is {"x": [[]]}.
  const auto nested = [](int depth) { return R"({"x": )" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}"; };
  Put("data/Configs/AtLimit.json", nested(JsonText::kMaxDepth));
  Put("data/Configs/PastLimit.json", nested(JsonText::kMaxDepth + 1));
  LogCapture log;
  EXPECT_TRUE(Resources::LoadJson("Configs/AtLimit").has_value());
  EXPECT_EQ(log.Count(LogType::Error), 0u);
  EXPECT_FALSE(Resources::LoadJson("Configs/PastLimit").has_value());
  // The number is part of the expected message, so changing kMaxDepth means changing this text
  // too.
  EXPECT_TRUE(log.Contains(LogType::Error, "PastLimit.json: arrays and objects nest deeper than 64 levels"));
  const auto all = Resources::LoadAll("Configs");
  ASSERT_EQ(all.size(), 1u);  // Broken and PastLimit are left out
  EXPECT_EQ(all[0].first, "AtLimit");
}

TEST_F(ResourcesTest, LoadTextTriesJsonThenTxtThenExactName) {
  Put("data/Texts/Both.json", "from json");
  Put("data/Texts/Both.txt", "from txt");
  Put("data/Texts/Plain.txt", "plain");
  Put("data/Texts/Readme.md", "markdown");
  struct Case { const char* path; std::optional<std::string> text; };
  // "Texts/Both" has two candidates and the .json one wins. "Texts/Readme" finds nothing because
  // .md is not among the extensions tried.
  const Case cases[] = {
      {"Texts/Both", "from json"},
      {"Texts/Plain", "plain"},
      {"Texts/Readme.md", "markdown"},
      {"Texts/Readme", std::nullopt},
      {"Texts", std::nullopt},  // a folder is no text
  };
  for (const auto& c : cases) EXPECT_EQ(Resources::LoadText(c.path), c.text) << c.path;
}

TEST_F(ResourcesTest, LoadAllIsSortedByFileNameAndFlat) {
  Put("data/Set/b.json", R"({"n": "b"})");
  Put("data/Set/a.json", R"({"n": "a"})");
  // Must be a different file from b.json, which takes a file system that tells upper and lower
  // case apart.
  Put("data/Set/B.json", R"({"n": "B"})");
  Put("data/Set/a10.json", R"({"n": "a10"})");
  Put("data/Set/a2.json", R"({"n": "a2"})");
  Put("data/Set/bad.json", "{");
  Put("data/Set/notes.txt", "not json");
  Put("data/Set/Sub/deep.json", R"({"n": "deep"})");
  LogCapture log;
  std::vector<std::string> names;
  for (const auto& [name, record] : Resources::LoadAll("Set/")) {
    EXPECT_EQ(record.at("n"), name);
    names.push_back(name);
  }
  // Capitals sort before small letters, and "a10" before "a2" because '1' is less than '2'. The
  // broken file, the text file and the one in the subfolder are absent.
  EXPECT_EQ(names, (std::vector<std::string>{"B", "a", "a10", "a2", "b"}));
  EXPECT_TRUE(log.Contains(LogType::Error, "bad.json"));
  EXPECT_TRUE(Resources::LoadAll("NoSuchFolder").empty());
}

TEST_F(ResourcesTest, PathsLeavingTheDataFolderAreRefused) {
  fs::create_symlink(dir_ / "outside.json", dir_ / "data" / "Link.json");
  // Leads to the parent of the data folder, so "Escape/outside" names a file that exists and its
  // refusal is not a mere miss.
  fs::create_directory_symlink(dir_, dir_ / "data" / "Escape");
  const char* refused[] = {
      "",
      "/etc/passwd",
      "../outside",
      "Configs/../../outside",
      "Configs/..",
      "Configs\\Tree\\TreeConfig",
      "Configs//Tree/TreeConfig",
      "./Configs/Tree/TreeConfig",
      "Link",
      "Escape/outside",
  };
  for (const char* path : refused) {
    LogCapture log;
    EXPECT_FALSE(Resources::LoadJson(path).has_value()) << path;
    EXPECT_FALSE(Resources::LoadText(path).has_value()) << path;
    // At least one error from each of the two loads, which shows that both refused the path.
    EXPECT_GE(log.Count(LogType::Error), 2u) << path;
  }
  Put("data/Mixed/inside.json", R"({"n": "inside"})");
  fs::create_symlink(dir_ / "outside.json", dir_ / "data" / "Mixed" / "linked.json");
  LogCapture log;
  const auto mixed = Resources::LoadAll("Mixed");
  ASSERT_EQ(mixed.size(), 1u);
  EXPECT_EQ(mixed[0].first, "inside");
  EXPECT_TRUE(Resources::LoadAll("Escape").empty());
  EXPECT_TRUE(Resources::LoadAll("..").empty());
  // One each for linked.json, for the folder link "Escape" and for the path "..".
  EXPECT_EQ(log.Count(LogType::Error), 3u);
}

}  // namespace
}  // namespace engine

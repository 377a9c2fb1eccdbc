/*
 * Loads JSON records and text files from the data folder and refuses paths that lead out of it.
 * Resolve judges the path by its spelling, then ReadFile looks for the file and has
 * InsideDataFolder check where its links end. The loaders share these steps and differ in the file
 * names they try. Failures come back as an absent or empty result or a skipped entry, and are
 * logged unless nothing was found.
 */
#include "engine/resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/application.h"
#include "engine/json_text.h"
#include "engine/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Checks the parts between slashes one by one. "Configs//Tree" fails on its empty middle part,
// while "Set/" passes because its empty part ends the path. The path must not be empty, since
// front() is read first; Resolve sees to that.
bool WellFormed(std::string_view path) {
  if (path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos)
    return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, end - start);
    // An empty part is only allowed as a trailing slash.
    if ((part.empty() && end != path.size()) || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

// Compares whole components rather than text, so a folder "data2" does not count as inside "data".
// Both paths must already be canonical, because ".." is not interpreted here. The root counts as
// inside itself.
bool Inside(const fs::path& root, const fs::path& full) {
  auto f = full.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++f) {
    if (r->empty() && std::next(r) == root.end()) break;  // a trailing slash on the root
    if (f == full.end() || *r != *f) return false;
  }
  return true;
}

// Follows symbolic links, so a link inside the data folder that points out of it is caught.
bool InsideDataFolder(const fs::path& file, std::string_view path) {
  std::error_code ec;
  const fs::path realRoot = fs::weakly_canonical(Application::DataPath(), ec);
  // Skipped when the root could not be resolved, since a second call would overwrite the error
  // that the message reports.
  const fs::path realFile = ec ? fs::path() : fs::weakly_canonical(file, ec);
  if (ec) {
    Log::Error("Resources: cannot resolve \"" + std::string(path) + "\": " + ec.message());
    return false;
  }
  if (!Inside(realRoot, realFile)) {
    Log::Error("Resources: refused \"" + std::string(path) + "\", which leads outside the data folder");
    return false;
  }
  return true;
}

// The file or folder a resource path names, or nullopt (error logged) when the path is refused.
std::optional<fs::path> Resolve(std::string_view path, bool allowEmpty) {
  if (path.empty()) {
    if (allowEmpty) return Application::DataPath();
    Log::Error("Resources: refused an empty resource path");
    return std::nullopt;
  }
  if (!WellFormed(path)) {
    Log::Error("Resources: refused the resource path \"" + std::string(path) + "\"");
    return std::nullopt;
  }
  // The path has to be relative by now: joining an absolute path would replace the data folder
  // instead of extending it.
  return Application::DataPath() / fs::path(std::string(path));
}

// Missing lets LoadText go on to the next extension, while Refused ends its search. Text is filled
// only for Read.
struct FileRead {
  enum class Outcome { Missing, Refused, Read } outcome = Outcome::Missing;
  std::string text;
};

FileRead ReadFile(const fs::path& file, std::string_view path) {
  std::error_code ec;
  // A folder, or a file whose status cannot be read, counts as missing and is not logged.
  if (!fs::is_regular_file(file, ec)) return {};
  if (!InsideDataFolder(file, path)) return {FileRead::Outcome::Refused, {}};
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("Resources: cannot open " + file.string());
    return {FileRead::Outcome::Refused, {}};
  }
  std::stringstream text;
  text << in.rdbuf();
  return {FileRead::Outcome::Read, text.str()};
}

std::optional<nlohmann::ordered_json> ParseJson(const fs::path& file, const std::string& text) {
  try {
    return JsonText::Parse<nlohmann::ordered_json>(text);
  } catch (const nlohmann::json::parse_error& e) {
    Log::Error("Resources: malformed JSON in " + file.string() + ": " + e.what());
  } catch (const JsonTooDeepError& e) {
    Log::Error("Resources: malformed JSON in " + file.string() + ": " + e.what());
  }
  return std::nullopt;
}

}  // namespace

std::optional<nlohmann::ordered_json> Resources::LoadJson(std::string_view path) {
  const auto resolved = Resolve(path, false);
  if (!resolved) return std::nullopt;
  fs::path file = *resolved;
  // Appends to the name instead of replacing an extension, so a record called "v1.2" is looked up
  // as "v1.2.json" and not "v1.json".
  file += ".json";
  const FileRead read = ReadFile(file, path);
  if (read.outcome != FileRead::Outcome::Read) return std::nullopt;
  return ParseJson(file, read.text);
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  const auto resolved = Resolve(path, false);
  if (!resolved) return std::nullopt;
  for (const char* extension : {".json", ".txt", ""}) {
    fs::path file = *resolved;
    file += extension;
    FileRead read = ReadFile(file, path);
    if (read.outcome == FileRead::Outcome::Read) return std::move(read.text);
    if (read.outcome == FileRead::Outcome::Refused) return std::nullopt;
  }
  return std::nullopt;
}

std::vector<std::pair<std::string, nlohmann::ordered_json>> Resources::LoadAll(std::string_view folder) {
  std::vector<std::pair<std::string, nlohmann::ordered_json>> records;
  const auto resolved = Resolve(folder, true);
  std::error_code ec;
  if (!resolved || !fs::is_directory(*resolved, ec) || !InsideDataFolder(*resolved, folder)) return records;

  std::vector<fs::path> files;
  // With error codes in place of exceptions, a failure while listing ends the loop and keeps the
  // files found so far.
  for (fs::directory_iterator it(*resolved, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    // The type test follows links, so a linked file is collected too; ReadFile later decides on
    // each one by where it leads.
    if (it->path().extension() == ".json" && it->is_regular_file(typeError)) files.push_back(it->path());
  }
  // Plain character order, not numeric: "a10.json" comes before "a2.json".
  std::sort(files.begin(), files.end(),
            [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
  for (const auto& file : files) {
    const std::string name = file.stem().string();
    // The joined name serves log messages only. "Set" and "Set/" both give "Set/a", and an empty
    // folder gives "a".
    const FileRead read = ReadFile(file, std::string(folder) + (folder.empty() || folder.back() == '/' ? "" : "/") + name);
    if (read.outcome != FileRead::Outcome::Read) continue;
    if (auto record = ParseJson(file, read.text)) records.emplace_back(name, std::move(*record));
  }
  return records;
}

}  // namespace engine

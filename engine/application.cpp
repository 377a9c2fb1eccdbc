/*
 * Answers process-wide questions about the running program: its folders, language, device id,
 * network state and whether it is quitting. A value that can be overridden is taken from its
 * setter first, and where environment variables apply they come next, before a built-in default.
 * Overrides and caches live in one shared state behind one mutex, which the public methods lock
 * for themselves. That mutex is not recursive, so a method that needs another one's answer must
 * ask before it takes the lock.
 */
#include "engine/application.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <system_error>
#include <vector>

#include "build_info.h"
#include "engine/atomic_file.h"
#include "engine/corrupt_file.h"
#include "engine/log.h"

namespace engine {
namespace {

constexpr const char* kAppFolder = "plumvale2";
constexpr const char* kDeviceIdFile = "device_id";
constexpr const char* kIdentifier = "com.korvixgames.plumvale2";

struct LanguageInfo {
  SystemLanguage language;
  std::string_view name;
  std::string_view iso;
};

// Searched from the top by value, name or ISO code. The Unknown row has an empty code, so no
// locale can match it, but its name can be looked up.
constexpr std::array<LanguageInfo, 17> kLanguages{{
    {SystemLanguage::English, "English", "en"},
    {SystemLanguage::Portuguese, "Portuguese", "pt"},
    {SystemLanguage::Spanish, "Spanish", "es"},
    {SystemLanguage::French, "French", "fr"},
    {SystemLanguage::German, "German", "de"},
    {SystemLanguage::Italian, "Italian", "it"},
    {SystemLanguage::Russian, "Russian", "ru"},
    {SystemLanguage::Turkish, "Turkish", "tr"},
    {SystemLanguage::Japanese, "Japanese", "ja"},
    {SystemLanguage::Korean, "Korean", "ko"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified", "zh"},
    {SystemLanguage::Indonesian, "Indonesian", "id"},
    {SystemLanguage::Polish, "Polish", "pl"},
    {SystemLanguage::Dutch, "Dutch", "nl"},
    {SystemLanguage::Arabic, "Arabic", "ar"},
    {SystemLanguage::Hindi, "Hindi", "hi"},
    {SystemLanguage::Unknown, "Unknown", ""},
}};

std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast matters: passing a negative char, such as a byte of UTF-8 text, to tolower is
  // undefined behaviour.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::optional<std::string> Env(const char* name) {
  const char* value = std::getenv(name);
  // A variable set to nothing counts as unset, which also lets AbsoluteEnv read the first
  // character without a length check.
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

// XDG base folders must be absolute; a relative value is to be ignored.
std::optional<std::filesystem::path> AbsoluteEnv(const char* name) {
  auto value = Env(name);
  if (!value || value->front() != '/') return std::nullopt;
  return std::filesystem::path(*value);
}

// Tries HOME, then the user's entry in the password database, and falls back to the working
// directory, so the result can depend on where the program was started.
std::filesystem::path HomeFolder() {
  if (auto home = AbsoluteEnv("HOME")) return *home;
  // The strings in the passwd entry point into this buffer, so it must stay alive until the folder
  // has been copied into the returned path.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  return std::filesystem::current_path();
}

// The program's own variable names the final folder and is used as it stands, even if relative. An
// XDG variable names a shared base, so the app folder is added: /data becomes /data/ followed by
// kAppFolder.
std::filesystem::path XdgFolder(const char* overrideVar, const char* xdgVar, const char* homeRelative) {
  if (auto path = Env(overrideVar)) return *path;
  if (auto base = AbsoluteEnv(xdgVar)) return *base / kAppFolder;
  return HomeFolder() / homeRelative / kAppFolder;
}

// Accepts exactly 32 hex digits in either case, the length that NewDeviceId produces.
bool IsDeviceId(std::string_view text) {
  if (text.size() != 32) return false;
  for (char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string NewDeviceId() {
  std::random_device device;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  // Four words of eight hex digits make 32. The lowest four bits are written first, so the word
  // 0x1f becomes \"f1000000\"; the order does not matter for a random id.
  for (int word = 0; word < 4; ++word) {
    std::uint32_t bits = device();
    for (int nibble = 0; nibble < 8; ++nibble, bits >>= 4) id.push_back(kHex[bits & 0xF]);
  }
  return id;
}

// An empty path or optional means no override. The mutex guards all the other fields, so none may
// be read or written without it.
struct State {
  std::mutex mutex;
  std::filesystem::path persistentDataOverride;
  std::filesystem::path configOverride;
  std::filesystem::path dataOverride;
  std::filesystem::path generatedAssetsOverride;
  std::optional<bool> developmentOverride;
  std::optional<std::string> identifierOverride;
  std::optional<SystemLanguage> languageOverride;
  std::optional<NetworkReachability> reachabilityOverride;
  std::function<void()> quitHandler;
  bool quitting = false;
  std::filesystem::path createdPersistentPath;  // avoids a folder check on every call
  std::filesystem::path deviceIdFolder;         // the config folder the cached id belongs to
  std::string deviceId;
  std::string warnedLanguageValue;  // a bad PLUMVALE_LANGUAGE is reported once, not per call
};

State& S() {
  // Created on first use, which C++ makes thread-safe, so it also works when called while other
  // statics are being initialised.
  static State state;
  return state;
}

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
  for (const auto& info : kLanguages)
    if (info.language == language) return info.name;
  return "Unknown";
}

// Ignores case. \"Unknown\" is itself a listed name and gives SystemLanguage::Unknown, while a
// name not in the table gives no value.
std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name) {
  const std::string wanted = Lower(name);
  for (const auto& info : kLanguages)
    if (Lower(info.name) == wanted) return info.language;
  return std::nullopt;
}

std::string_view SystemLanguageIsoCode(SystemLanguage language) {
  for (const auto& info : kLanguages)
    if (info.language == language) return info.iso;
  return "";
}

// For \"pt_BR.UTF-8\" the codeset is cut off, leaving \"pt_BR\"; the part before the separator,
// \"pt\", is then looked up as an ISO code and gives Portuguese.
SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier], or a tag such as zh-Hant-TW.
  const std::string_view base = locale.substr(0, locale.find_first_of(".@"));
  if (base == "C" || base == "POSIX") return SystemLanguage::English;
  const std::size_t split = base.find_first_of("_-");
  const std::string language = Lower(base.substr(0, split));
  if (language.empty()) return SystemLanguage::Unknown;
  // Chinese needs more than its language code, as the table has only the simplified form.
  // \"zh_TW\" leaves \"tw\" and \"zh-Hant-HK\" leaves \"hant-hk\", and both give Unknown;
  // \"zh_CN\" or plain \"zh\" gives ChineseSimplified.
  if (language == "zh") {
    std::string rest = split == std::string_view::npos ? "" : Lower(base.substr(split + 1));
    // Locale names use underscores and language tags use hyphens; making them alike lets one split
    // handle both.
    for (char& c : rest)
      if (c == '_') c = '-';
    std::stringstream parts(rest);
    for (std::string part; std::getline(parts, part, '-');)
      if (part == "hant" || part == "tw" || part == "hk" || part == "mo") return SystemLanguage::Unknown;
    return SystemLanguage::ChineseSimplified;
  }
  // "in" is the code Indonesian had before 1989, still reported by some systems.
  if (language == "in") return SystemLanguage::Indonesian;
  for (const auto& info : kLanguages)
    if (!info.iso.empty() && info.iso == language) return info.language;
  return SystemLanguage::Unknown;
}

std::filesystem::path Application::PersistentDataPath() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  std::filesystem::path path = !s.persistentDataOverride.empty()
                                   ? s.persistentDataOverride
                                   : XdgFolder("PLUMVALE_DATA_DIR", "XDG_DATA_HOME", ".local/share");
  // True on the first call and again whenever an override or variable changes the path. A failed
  // creation is not remembered, so the next call tries again; the path is returned in either case.
  if (path != s.createdPersistentPath) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) {
      Log::Error("Application: cannot create the persistent data folder " + path.string() + ": " + ec.message());
    } else {
      s.createdPersistentPath = path;
    }
  }
  return path;
}

void Application::SetPersistentDataPath(const std::filesystem::path& path) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  // An empty path removes the override and brings back the environment and the defaults; the other
  // path setters work the same way.
  s.persistentDataOverride = path;
}

std::filesystem::path Application::ConfigPath() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  if (!s.configOverride.empty()) return s.configOverride;
  return XdgFolder("PLUMVALE_CONFIG_DIR", "XDG_CONFIG_HOME", ".config");
}

void Application::SetConfigPath(const std::filesystem::path& path) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  s.configOverride = path;
}

std::filesystem::path Application::DataPath() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  if (!s.dataOverride.empty()) return s.dataOverride;
  // Taken as the complete folder, with nothing appended. Unlike the persistent data folder, this
  // one is not created here.
  if (auto env = Env("PLUMVALE_RESOURCES_DIR")) return *env;
  return build_info::kDataDir;
}

void Application::SetDataPath(const std::filesystem::path& path) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  s.dataOverride = path;
}

// Takes no lock itself, since DataPath does; it follows an override of the data folder.
std::filesystem::path Application::StreamingAssetsPath() { return DataPath() / "StreamingAssets"; }

std::filesystem::path Application::GeneratedStreamingAssetsPath() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  if (!s.generatedAssetsOverride.empty()) return s.generatedAssetsOverride;
  if (auto env = Env("PLUMVALE_GENERATED_ASSETS_DIR")) return *env;
  return build_info::kGeneratedStreamingAssetsDir;
}

void Application::SetGeneratedStreamingAssetsPath(const std::filesystem::path& path) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  s.generatedAssetsOverride = path;
}

std::string Application::Version() { return build_info::kVersion; }

std::string Application::Identifier() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  return s.identifierOverride.value_or(kIdentifier);
}

void Application::SetIdentifier(std::optional<std::string> identifier) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  // An empty optional restores the built-in identifier, whereas an empty string would be returned
  // as the identifier.
  s.identifierOverride = std::move(identifier);
}

bool Application::IsDevelopmentBuild() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  return s.developmentOverride.value_or(build_info::kDevelopmentBuild);
}

void Application::SetDevelopmentBuild(std::optional<bool> development) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  s.developmentOverride = development;
}

// The return type is qualified because inside the class this method's own name hides the enum.
engine::SystemLanguage Application::SystemLanguage() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  if (s.languageOverride) return *s.languageOverride;
  if (auto value = Env("PLUMVALE_LANGUAGE")) {
    // Tried as a name first, so \"german\" works, and then as a locale, so \"de_DE\" works too.
    // The name \"Unknown\" is accepted here and ends the search without looking at the system
    // locale.
    if (auto named = SystemLanguageFromName(*value)) return *named;
    const auto fromLocale = SystemLanguageFromLocale(*value);
    if (fromLocale != engine::SystemLanguage::Unknown) return fromLocale;
    // Compares with the last value warned about, so a different bad value is reported again.
    if (s.warnedLanguageValue != *value) {
      s.warnedLanguageValue = *value;
      Log::Warning("Application: PLUMVALE_LANGUAGE=" + *value + " names no known language; using the locale");
    }
  }
  // The order is the POSIX precedence. The first variable that is not empty decides, even if its
  // language is not in the table: with LC_ALL=xx and LANG=de_DE the answer is Unknown.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (auto value = Env(name)) return SystemLanguageFromLocale(*value);
  // With no locale set, the \"C\" locale applies, which is treated as English.
  return SystemLanguageFromLocale("C");
}

void Application::SetSystemLanguage(std::optional<engine::SystemLanguage> language) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  s.languageOverride = language;
}

std::string Application::DeviceUniqueIdentifier() {
  // Asked for before locking, because ConfigPath takes the same mutex and would deadlock
  // otherwise.
  const std::filesystem::path folder = ConfigPath();
  auto& s = S();
  std::lock_guard lock(s.mutex);
  // The cached id counts only for the folder it was read from or made for, so changing the config
  // folder leads to that folder's own id.
  if (!s.deviceId.empty() && s.deviceIdFolder == folder) return s.deviceId;

  const std::filesystem::path file = folder / kDeviceIdFile;
  std::string stored;
  bool unreadable = false;
  // A missing file skips this block and leads to a new id without a warning. An existing file with
  // no valid id, even an empty one, is reported and set aside.
  if (std::ifstream in(file); in) {
    in >> stored;
    if (IsDeviceId(stored)) {
      // Stored in lower case, so an id written with capitals compares equal to the form
      // NewDeviceId makes.
      s.deviceId = Lower(stored);
      s.deviceIdFolder = folder;
      return s.deviceId;
    }
    unreadable = true;
  }
  if (unreadable) {
    Log::Warning("Application: " + file.string() + " holds no device id; making a new one");
    // Comes before the new id is written, because that write goes to the same path.
    CorruptFile::SetAside(file, "Application");
  }
  s.deviceId = NewDeviceId();
  s.deviceIdFolder = folder;
  // Still answers with the new id this run if it cannot be stored; the error says why.
  AtomicFile::Write(file, s.deviceId + "\n");
  return s.deviceId;
}

NetworkReachability Application::InternetReachability() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  if (s.reachabilityOverride) return *s.reachabilityOverride;
  if (auto offline = Env("PLUMVALE_OFFLINE")) {
    const std::string value = Lower(*offline);
    // Only these three values, in any case, mean offline; \"0\" or other text leaves the network
    // reported as reachable. No connection is tested here.
    if (value == "1" || value == "true" || value == "yes") return NetworkReachability::NotReachable;
  }
  return NetworkReachability::ReachableViaLocalAreaNetwork;
}

void Application::SetInternetReachability(std::optional<NetworkReachability> reachability) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  s.reachabilityOverride = reachability;
}

void Application::SetQuitHandler(std::function<void()> handler) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  s.quitHandler = std::move(handler);
}

void Application::Quit() {
  std::function<void()> handler;
  {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    // The check and the set share one lock, so of several callers, including the handler itself
    // calling Quit again, only the first goes on.
    if (s.quitting) return;
    s.quitting = true;
    // Copied so that it can be called after the lock is released, even if another thread replaces
    // the stored handler meanwhile.
    handler = s.quitHandler;
  }
  // Called outside the lock: the handler may well ask for application facts.
  if (handler) {
    handler();
  } else {
    Log::Warning("Application: Quit requested but no runtime has installed a quit handler");
  }
}

bool Application::IsQuitting() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  return s.quitting;
}

// Clears the caches along with the overrides, so the next calls read the environment and the
// device id file afresh. Environment variables are left as they are.
void Application::ResetForTests() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  s.persistentDataOverride.clear();
  s.configOverride.clear();
  s.dataOverride.clear();
  s.generatedAssetsOverride.clear();
  s.developmentOverride.reset();
  s.identifierOverride.reset();
  s.languageOverride.reset();
  s.reachabilityOverride.reset();
  s.quitHandler = nullptr;
  s.quitting = false;
  s.createdPersistentPath.clear();
  s.deviceIdFolder.clear();
  s.deviceId.clear();
  s.warnedLanguageValue.clear();
}

}  // namespace engine

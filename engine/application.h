#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The languages the game can tell apart; names as the original engine spelled them.
enum class SystemLanguage {
  English,
  Portuguese,
  Spanish,
  French,
  German,
  Italian,
  Russian,
  Turkish,
  Japanese,
  Korean,
  ChineseSimplified,
  Indonesian,
  Polish,
  Dutch,
  Arabic,
  Hindi,
  Unknown,
};

// "ChineseSimplified", "Unknown", ...
std::string_view SystemLanguageName(SystemLanguage language);
// Case-insensitive inverse of SystemLanguageName.
std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name);
// ISO 639-1 code ("en", "pt", "zh"); empty for Unknown.
std::string_view SystemLanguageIsoCode(SystemLanguage language);
// Reads a POSIX locale or a language tag: "pt_BR.UTF-8", "de", "zh-CN", "sr@latin". Traditional
// Chinese (zh_TW, zh_HK, zh_MO, zh-Hant) is Unknown, as is anything unlisted. "C" and "POSIX"
// are English, since that is the language of their messages.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// Facts about the running application. Every fact resolves in this order: a setter's override
// (for tests; an empty path or nullopt removes it), then a PLUMVALE_* environment variable, then
// the platform default. Environment variables are read on every call. Safe from any thread.
class Application {
 public:
  // Where the game keeps its saves: PLUMVALE_DATA_DIR, else $XDG_DATA_HOME/plumvale2, else
  // ~/.local/share/plumvale2. Created on first use, as the original engine guarantees it exists.
  static std::filesystem::path PersistentDataPath();
  static void SetPersistentDataPath(const std::filesystem::path& path);

  // Settings of this machine kept apart from the saves (preferences, the device id):
  // PLUMVALE_CONFIG_DIR, else $XDG_CONFIG_HOME/plumvale2, else ~/.config/plumvale2.
  static std::filesystem::path ConfigPath();
  static void SetConfigPath(const std::filesystem::path& path);

  // The read-only resource root: PLUMVALE_RESOURCES_DIR, else the data folder of the build.
  static std::filesystem::path DataPath();
  static void SetDataPath(const std::filesystem::path& path);
  // Files shipped beside the resources and read by file name: <DataPath>/StreamingAssets.
  static std::filesystem::path StreamingAssetsPath();
  // Streaming assets made by the build instead of kept in the repository (the sound clips), read
  // after those of StreamingAssetsPath: PLUMVALE_GENERATED_ASSETS_DIR, else the build tree's
  // generated/StreamingAssets.
  static std::filesystem::path GeneratedStreamingAssetsPath();
  static void SetGeneratedStreamingAssetsPath(const std::filesystem::path& path);

  static std::string Version();
  // The application's reverse-domain identifier, as the store knows it; the setter overrides it.
  static std::string Identifier();
  static void SetIdentifier(std::optional<std::string> identifier);
  // True without NDEBUG (presets debug, ci, tsan), false in release; the game never changes it.
  // The setter is the tests' switch, to play a release build's rules in a test binary.
  static bool IsDevelopmentBuild();
  static void SetDevelopmentBuild(std::optional<bool> development);

  // The setter, else PLUMVALE_LANGUAGE (a name such as "German" or a locale such as "de_AT"),
  // else the locale of LC_ALL, LC_MESSAGES or LANG, the first that is set.
  static engine::SystemLanguage SystemLanguage();
  static void SetSystemLanguage(std::optional<engine::SystemLanguage> language);

  // 32 lowercase hex digits, made once and kept in <ConfigPath>/device_id.
  static std::string DeviceUniqueIdentifier();

  // The setter, else NotReachable when PLUMVALE_OFFLINE is 1/true/yes, else the local network.
  static NetworkReachability InternetReachability();
  static void SetInternetReachability(std::optional<NetworkReachability> reachability);

  // The runtime installs what quitting means; Quit() calls it once, on the first request.
  static void SetQuitHandler(std::function<void()> handler);
  static void Quit();
  static bool IsQuitting();

  // Drops every override, the quit state and handler, and the remembered device id.
  static void ResetForTests();
};

}  // namespace engine

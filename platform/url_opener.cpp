#include "platform/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/log.h"
#include "engine/settings.h"

extern char** environ;

namespace platform {

namespace {

constexpr const char* kService = "url_opener";
constexpr const char* kHelper = "xdg-open";
constexpr std::string_view kScheme = "https://";

bool StartsWithScheme(std::string_view url) {
  if (url.size() < kScheme.size()) return false;
  for (std::size_t i = 0; i < kScheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
  return true;
}

}  // namespace

UrlOpener::Mode UrlOpener::ModeFromSettings() {
  const auto value = engine::Settings::Get(kService);
  if (!value || value->empty() || *value == "launch") return Mode::Launch;
  if (*value == "record") return Mode::Record;
  engine::Log::Warning(std::string("UrlOpener: the setting ") + kService + " is neither \"record\" nor \"launch\"; pages open in the browser");
  return Mode::Launch;
}

UrlOpener::UrlOpener(Mode mode) : mode_(mode), calls_(kService) {}

UrlOpener::~UrlOpener() { ReapChildren(); }

bool UrlOpener::IsOpenable(std::string_view url) {
  if (!StartsWithScheme(url)) return false;
  const bool printable = std::all_of(url.begin(), url.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte > 0x20 && byte != 0x7f;
  });
  if (!printable) return false;
  const std::string_view rest = url.substr(kScheme.size());
  const std::size_t hostEnd = rest.find_first_of("/?#");
  const std::string_view authority = rest.substr(0, hostEnd);
  // Whatever precedes an '@' is user information, not the host.
  const std::string_view host = authority.substr(authority.find('@') == std::string_view::npos ? 0 : authority.find('@') + 1);
  return !host.empty() && host.front() != ':';
}

bool UrlOpener::Open(const std::string& url) {
  ReapChildren();
  if (!IsOpenable(url)) {
    // The address itself stays out of the log: it may come from remote data.
    engine::Log::Error("UrlOpener: refused to open an address that is not an https URL with a host");
    calls_.Record("Refused");
    return false;
  }
  calls_.Record("Open", {{"url", url}, {"mode", mode_ == Mode::Record ? "record" : "launch"}});
  if (mode_ == Mode::Record) return true;

  std::string helper = kHelper;
  std::string argument = url;
  char* argv[] = {helper.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int error = ::posix_spawnp(&pid, kHelper, nullptr, nullptr, argv, environ);
  if (error != 0) {
    engine::Log::Error(std::string("UrlOpener: cannot start ") + kHelper + ": " + std::strerror(error));
    return false;
  }
  children_.push_back(pid);
  return true;
}

void UrlOpener::ReapChildren() {
  // A browser helper may run for as long as the browser it started; it is never waited for.
  std::erase_if(children_, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace platform

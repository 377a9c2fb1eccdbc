#include "platform/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include "engine/log.h"
#include "engine/settings.h"
#include "platform/https_url_check.h"

extern char** environ;

namespace platform {

namespace {

constexpr const char* kService = "url_opener";
constexpr const char* kHelper = "xdg-open";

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

bool UrlOpener::IsOpenable(std::string_view url) { return HttpsUrlCheck::IsValid(url); }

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

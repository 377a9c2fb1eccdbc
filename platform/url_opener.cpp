/*
 * Checks an https address or the parts of a mail and hands the result to xdg-open as a single
 * argument. Open and OpenMailto take the same path: collect ended helpers, check the input, record
 * the call, then return true in record mode or go on to Launch. A refused input is logged and
 * recorded without its text. Launch keeps the pid of a started helper in children_ until
 * ReapChildren finds that it has ended.
 */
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

// RFC 3986 unreserved characters; RFC 6068 lets everything else in a header value be encoded.
bool Unreserved(unsigned char c) {
  return std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~';
}

std::string PercentEncoded(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // A plain char may be negative, and c >> 4 would then index outside kHex. As unsigned, the
    // byte 0xC3 gives 12 and 3, so "%C3".
    const auto c = static_cast<unsigned char>(ch);
    if (Unreserved(c)) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

// A plain mail address: an atom-like local part, '@', a host name of letters, digits, '-' and '.'.
bool IsMailAddress(std::string_view address) {
  const std::size_t at = address.find('@');
  // Both sides of the first '@' must hold at least one character, which also makes front() and
  // back() on the host valid below. A second '@' lands in the host and fails its character check.
  if (at == std::string_view::npos || at == 0 || at + 1 >= address.size()) return false;
  const std::string_view local = address.substr(0, at);
  const std::string_view host = address.substr(at + 1);
  const bool localOk = std::all_of(local.begin(), local.end(), [](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return std::isalnum(c) != 0 || std::string_view("!#$'*+-/=^_`{|}~.").find(ch) != std::string_view::npos;
  });
  const bool hostOk = std::all_of(host.begin(), host.end(), [](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return std::isalnum(c) != 0 || ch == '-' || ch == '.';
  });
  return localOk && hostOk && host.front() != '.' && host.back() != '.';
}

// At most `limit` bytes ending with the mark, cut before a UTF-8 continuation byte.
std::string Capped(const std::string& body, std::size_t limit, std::string_view mark) {
  if (body.size() <= limit) return body;
  // body[keep] is the first byte dropped, so a continuation byte there means the cut falls inside
  // a character. With a limit of 32768 and the 11-byte mark, keep starts at 32757 and moves back
  // to the lead byte of a split character. The limit must be at least as long as the mark, or this
  // subtraction wraps.
  std::size_t keep = limit - mark.size();
  while (keep > 0 && (static_cast<unsigned char>(body[keep]) & 0xC0) == 0x80) --keep;
  return body.substr(0, keep) + std::string(mark);
}

}  // namespace

std::string UrlOpener::MailtoUrl(const std::string& address, const std::string& subject, const std::string& body) {
  if (!IsMailAddress(address)) return {};
  // The host has only unreserved characters; the local part's others ('+', '/') are encoded.
  const std::size_t at = address.find('@');
  // The body is capped before it is encoded, so the limit counts raw bytes; encoding can make it
  // up to three times as long.
  return "mailto:" + PercentEncoded(address.substr(0, at)) + "@" + address.substr(at + 1) + "?subject=" +
         PercentEncoded(subject) + "&body=" + PercentEncoded(Capped(body, kMaxMailBodyBytes, kTruncatedMark));
}

bool UrlOpener::OpenMailto(const std::string& address, const std::string& subject, const std::string& body) {
  ReapChildren();
  const std::string url = MailtoUrl(address, subject, body);
  if (url.empty()) {
    engine::Log::Error("UrlOpener: refused a mail to an address that is not a plain e-mail address");
    calls_.Record("Refused");
    return false;
  }
  // Recorded before the launch, so the entry shows what was asked for even when the helper then
  // fails to start.
  calls_.Record("OpenMailto", {{"url", url}, {"mode", mode_ == Mode::Record ? "record" : "launch"}});
  if (mode_ == Mode::Record) return true;
  return Launch(url);
}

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
  return Launch(url);
}

bool UrlOpener::Launch(const std::string& url) {
  std::string helper = kHelper;
  std::string argument = url;
  // The argument vector needs writable strings, hence the local copies, and a null pointer at its
  // end.
  char* argv[] = {helper.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // The error comes back as the return value, not through errno. Success means that the helper was
  // started, not that a page was shown.
  const int error = ::posix_spawnp(&pid, kHelper, nullptr, nullptr, argv, environ);
  if (error != 0) {
    engine::Log::Error(std::string("UrlOpener: cannot start ") + kHelper + ": " + std::strerror(error));
    return false;
  }
  children_.push_back(pid);
  return true;
}

// With WNOHANG, waitpid returns 0 for a helper that is still running, which stays in the list. A
// pid (ended and collected) or -1 (nothing to wait for) removes the entry.
void UrlOpener::ReapChildren() {
  // A browser helper may run for as long as the browser it started; it is never waited for.
  std::erase_if(children_, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace platform

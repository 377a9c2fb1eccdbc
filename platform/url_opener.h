#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "platform/call_log.h"

namespace platform {

// Opens web pages in the system browser: `xdg-open` started with posix_spawnp and an argument
// vector, never through a shell, and only for https addresses. In record mode (headless runs and
// tests) nothing is started. Either way every address is recorded in the call log
// (<persistent data>/platform/url_opener/calls.jsonl). One instance per process, as the log is
// started afresh when it is made. Main thread only.
class UrlOpener {
 public:
  enum class Mode { Launch, Record };

  // The setting "url_opener" ("record" or "launch"); Launch when it is unset.
  static Mode ModeFromSettings();

  explicit UrlOpener(Mode mode = ModeFromSettings());
  ~UrlOpener();
  UrlOpener(const UrlOpener&) = delete;
  UrlOpener& operator=(const UrlOpener&) = delete;

  // False, with the reason logged, for an address that fails HttpsUrlCheck, and when the browser
  // helper cannot be started.
  bool Open(const std::string& url);

  // A new mail in the mail program: "mailto:" + address + "?subject=" + subject + "&body=" + body,
  // subject and body percent-encoded as RFC 6068 asks (space as %20, every byte outside the
  // unreserved set encoded). A body over kMaxMailBodyBytes is cut, at a character boundary, and
  // ends with kTruncatedMark, so one argument can carry it. False, with the reason logged, for an
  // address that is not a plain mail address (local part, '@', host name).
  static constexpr std::size_t kMaxMailBodyBytes = 32 * 1024;
  static constexpr std::string_view kTruncatedMark = "[truncated]";
  bool OpenMailto(const std::string& address, const std::string& subject, const std::string& body);
  // Public for tests: the link OpenMailto opens; empty for a refused address.
  static std::string MailtoUrl(const std::string& address, const std::string& subject, const std::string& body);

  Mode GetMode() const { return mode_; }
  const CallLog& Calls() const { return calls_; }

  // Public for tests: whether `url` may be opened.
  static bool IsOpenable(std::string_view url);

 private:
  bool Launch(const std::string& url);
  // Collects helpers that have ended, so none lingers as a zombie.
  void ReapChildren();

  const Mode mode_;
  CallLog calls_;
  std::vector<pid_t> children_;
};

}  // namespace platform

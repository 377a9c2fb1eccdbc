/*
 * Formats each reported error with the invariant culture and passes it to a single process-wide
 * sink; with no sink set, it is dropped before any formatting.
 */
#include "localization/log_central.h"

#include "engine/text_format.h"

namespace KorvixGames::VellumLocalization {
namespace {

LogCentral::Sink& CurrentSink() {
  // Built on first use, starting empty.
  static LogCentral::Sink sink;
  return sink;
}

}  // namespace

void LogCentral::LogError(const std::string& message, const std::vector<std::string>& args) {
  const Sink& sink = CurrentSink();
  if (!sink) return;
  const std::vector<engine::FormatArg> formatArgs(args.begin(), args.end());
  sink(engine::FormatList(engine::CultureInfo::Invariant(), message, formatArgs));
}

void LogCentral::SetSinkForTests(Sink sink) { CurrentSink() = std::move(sink); }

}  // namespace KorvixGames::VellumLocalization

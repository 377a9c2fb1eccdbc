/*
 * Filters messages by tag and level and writes the accepted ones to the engine log as
 * "[tag]message". The constructor merges package and game tags into one map, which Allows consults
 * before a log method builds its text, so a refused message costs no formatting. Exceptions are
 * first rendered as a framed block, outermost first.
 */
#include "foundation/logger.h"

#include <cxxabi.h>

#include <memory>
#include <stdexcept>
#include <typeinfo>

#include "engine/log.h"

namespace KorvixGames {
namespace {

// Gives the readable name of the run-time type, or the mangled name when demangling fails. The
// demangler allocates with malloc, hence std::free as the deleter.
std::string TypeName(const std::exception& e) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status),
                                             std::free);
  return status == 0 && name ? name.get() : typeid(e).name();
}

void AppendBlocks(std::string& out, const std::exception& e) {
  out += e.what();
  out += '\n';
  // C++ exceptions carry no stack trace; the thrown type is the most useful stand-in.
  out += "  at " + TypeName(e) + '\n';
  out += '\n';
  // rethrow_if_nested does nothing for an exception without a nested one, which ends the
  // recursion. A nested object not derived from std::exception has no text to read and also ends
  // the chain.
  try {
    std::rethrow_if_nested(e);
  } catch (const std::exception& inner) {
    AppendBlocks(out, inner);
  } catch (...) {
    out += "unknown exception\n\n";
  }
}

}  // namespace

Logger::Logger(const LoggerConfig& config) : logOnProductionEnvironment(config.LogOnProductionEnvironment) {
  auto add = [this](const std::string& name, const ILoggerActiveTag& tag) {
    // Storing the entry as its base keeps just the four switches; the name lives on as the key.
    // Both lists share the map, so a game tag named "Ads" clashes with the package tag.
    if (!activeTags.emplace(name, tag).second)
      throw std::invalid_argument("LoggerConfig: the tag \"" + name + "\" is listed twice");
  };
  for (const auto& tag : config.PackagesActiveTags) add(std::string(PackageLogTagName(tag.Tag)), tag);
  for (const auto& tag : config.GameActiveTags) add(tag.Tag, tag);
}

// A tag without an entry has no switches to fail and depends on the production switch alone. That
// switch can silence a tag but never overrule one that is off.
bool Logger::Allows(const std::string& tag, Level level) const {
  if (auto it = activeTags.find(tag); it != activeTags.end()) {
    const auto& t = it->second;
    const bool on = level == Level::Log       ? t.IsLogActive
                    : level == Level::Warning ? t.IsWarningLogActive
                    : level == Level::Error   ? t.IsErrorLogActive
                                              : t.IsExceptionLogActive;
    if (!on) return false;
  }
  return logOnProductionEnvironment;
}

void Logger::Log(const std::string& tag, const std::string& message) const {
  if (Allows(tag, Level::Log)) engine::Log::Write(engine::LogType::Log, "[" + tag + "]" + message);
}

void Logger::LogWarning(const std::string& tag, const std::string& message) const {
  if (Allows(tag, Level::Warning)) engine::Log::Write(engine::LogType::Warning, "[" + tag + "]" + message);
}

void Logger::LogError(const std::string& tag, const std::string& message) const {
  if (Allows(tag, Level::Error)) engine::Log::Write(engine::LogType::Error, "[" + tag + "]" + message);
}

void Logger::LogException(const std::string& tag, const std::exception& exception) const {
  if (Allows(tag, Level::Exception))
    engine::Log::Write(engine::LogType::Exception, "[" + tag + "]" + FormatException(exception));
}

std::string Logger::FormatException(const std::exception& exception) {
  std::string out = "--- !! Start of Exception Stack !! ---\n\n";
  AppendBlocks(out, exception);
  out += "--- !! End of Exception Stack !! ---";
  return out;
}

}  // namespace KorvixGames

/*
 * Fans analytics calls out to the registered backends, one after another. SendEvent is the guarded
 * path: it checks the limits, writes the log line, then delivers, and turns an exception from any
 * of these steps into an error log. The other calls let a backend's exception through to the
 * caller, and of those only SetScreen writes a log line. Until a backend is added, calls reach
 * nobody.
 */
#include "foundation/analytics_service.h"

#include <stdexcept>
#include <utility>

#include "engine/application.h"
#include "engine/date_time.h"
#include "engine/random.h"

namespace KorvixGames {
namespace {

constexpr std::string_view kUniqueStringAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int kUniqueStringRandomLength = 10;

}  // namespace

AnalyticsService::AnalyticsService(std::shared_ptr<ILogger> logger) : logger(std::move(logger)) {
  // Tests the member, because the parameter of the same name has been moved from and is null by
  // now.
  if (!this->logger) throw std::invalid_argument("AnalyticsService: logger can not be null");
}

void AnalyticsService::AddAnalyticsSystem(std::shared_ptr<IAnalyticsSystem> system) {
  // Nulls are refused here so the loops below can dereference without a check; duplicates are
  // accepted, and a system added twice gets each call twice.
  if (!system) throw std::invalid_argument("AnalyticsService: analytics system can not be null");
  analyticsSystems.push_back(std::move(system));
}

void AnalyticsService::SetScreen(const std::string& screenName) {
  logger->Log(PackageLogTags::Analytics, "SetScreen :: " + screenName);
  for (const auto& system : analyticsSystems) system->SetScreen(screenName);
}

void AnalyticsService::SetUserProperty(const std::string& propertyName, const std::string& propertyValue) {
  for (const auto& system : analyticsSystems) system->SetUserProperty(propertyName, propertyValue);
}

void AnalyticsService::LogPurchase(const std::string& purchaseEvent, const Product& product, bool isValid) {
  // Test purchases of development builds must not count as revenue.
  if (!isValid || engine::Application::IsDevelopmentBuild()) return;
  for (const auto& system : analyticsSystems) system->LogPurchase(purchaseEvent, product);
}

void AnalyticsService::SendEvent(const std::string& eventName, const std::vector<AnalyticsParameter>& eventParameters) {
  // A bad event or a failing backend must never break the game code that reported it.
  try {
    // Comes first so that a rejected event leaves no readable line and reaches no backend.
    CheckLimits(eventName, eventParameters);
    logger->Log(PackageLogTags::Analytics, EventLogLine(eventName, eventParameters));
    // The try block surrounds the whole loop: if the second of three backends throws, the first
    // already has the event and the third never gets it.
    for (const auto& system : analyticsSystems) system->SendEvent(eventName, eventParameters);
  } catch (const std::exception& e) {
    logger->LogError(PackageLogTags::Analytics, e.what());
  } catch (...) {
    logger->LogError(PackageLogTags::Analytics, "KXAnalytics: unknown error while sending " + eventName);
  }
}

void AnalyticsService::LogAdImpression(double value, const std::string& currencyCode, const std::string& adNetwork,
                                       const std::string& unitId, const std::string& placementId) {
  for (const auto& system : analyticsSystems)
    system->LogAdImpression(value, currencyCode, adNetwork, unitId, placementId);
}

std::string AnalyticsService::GenerateUniqueString() {
  std::string text = engine::Application::DeviceUniqueIdentifier();
  text += engine::DateTime::Now().ToInvariantGeneralText();
  auto& random = engine::Random::Default();
  // The time text goes down to whole seconds, so ids made on one device within the same second
  // differ by this random tail alone.
  for (int i = 0; i < kUniqueStringRandomLength; ++i)
    text += kUniqueStringAlphabet[static_cast<std::size_t>(random.Range(0, static_cast<int>(kUniqueStringAlphabet.size())))];
  return text;
}

std::string AnalyticsService::EventLogLine(const std::string& eventName,
                                           const std::vector<AnalyticsParameter>& eventParameters) {
  std::string line;
  line.reserve(1000);
  line += '[';
  line += eventName;
  line += ':';
  for (const auto& parameter : eventParameters) {
    line += "\n    ";
    line += parameter.ToString();
    line += ',';
  }
  // The last character is a comma only if a parameter was written; with none it is the colon,
  // which must stay.
  if (!eventParameters.empty()) line.pop_back();
  line += ']';
  return line;
}

std::size_t AnalyticsService::Utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  // The bytes C3 A9 give 1, as A9 is a continuation; F0 9F 98 80 give 2, both counted on F0.
  for (const char c : utf8) {
    // char may be signed, and a negative value would never pass the >= 0xF0 test.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) != 0x80) ++units;  // every byte but a continuation starts a code point
    if (byte >= 0xF0) ++units;           // four-byte sequences need a surrogate pair
  }
  return units;
}

void AnalyticsService::CheckLimits(const std::string& eventName, const std::vector<AnalyticsParameter>& eventParameters) {
  if (Utf16Length(eventName) > kMaxEventNameLength)
    throw std::runtime_error("KXAnalytics: Event name is larger than limit");
  if (eventParameters.size() > kMaxParameterCount)
    throw std::runtime_error("KXAnalytics: number of event parameters has passed the allowed limit");
  for (const auto& parameter : eventParameters) {
    if (Utf16Length(parameter.parameterKey) > kMaxParameterNameLength)
      throw std::runtime_error("KXAnalytics: Event parameter name is larger than limit");
    // Measured on the text form, so numbers are held to the limit too; each parameter has its key
    // checked before its value.
    if (Utf16Length(parameter.ValueText()) > kMaxParameterValueLength)
      throw std::runtime_error("KXAnalytics: Event parameter value is larger than limit");
  }
}

}  // namespace KorvixGames

/*
 * Keeps two maps, values by id and effects by id, and routes each notification between them.
 * NotifyFeedback sets the new real value, then hands the value to the effect under the given id,
 * or moves the display at once when there is none. Ids are first come, first served: a second
 * registration is logged and refused until the first is removed. Values are shared with their
 * users, while effects are held as raw pointers.
 */
#include "hud/feedback_trigger.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/log.h"
#include "hud/feedback_value.h"
#include "hud/feedback_value_ids.h"
#include "hud/i_feedback_effect.h"

namespace FeedbackValueEffect {
namespace {

// True for an empty string as well. The unsigned char parameter matters because isspace is
// undefined for negative char values.
bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

void FeedbackTrigger::RegisterCurrencyValues() {
  RegisterFeedbackValue(kSoftCurrency, 0);
  RegisterFeedbackValue(kHardCurrency, 0);
  RegisterFeedbackValue(kFamePoints, 0);
}

bool FeedbackTrigger::RegisterFeedbackValue(const std::string& valueId, double value) {
  if (registeredValues.contains(valueId)) {
    engine::Log::Error("[FeedbackTrigger] A value is already registered under the id: " + valueId);
    return false;
  }
  registeredValues.emplace(valueId, std::make_shared<FeedbackValue>(value));
  return true;
}

void FeedbackTrigger::UnregisterFeedbackValue(const std::string& valueId) { registeredValues.erase(valueId); }

std::shared_ptr<FeedbackValue> FeedbackTrigger::GetFeedbackValue(const std::string& valueId) {
  const auto it = registeredValues.find(valueId);
  if (it == registeredValues.end()) {
    engine::Log::Error("[FeedbackTrigger] Trying to access uninitialized value: " + valueId);
    return nullptr;
  }
  return it->second;
}

bool FeedbackTrigger::RegisterFeedbackEffect(const std::string& effectId, IFeedbackEffect* feedbackEffect) {
  if (feedbackEffect == nullptr) {
    engine::Log::Error("[FeedbackTrigger] No effect given for the id: " + effectId);
    return false;
  }
  // A stale entry of a destroyed object does not block its id.
  if (FindEffect(effectId) != nullptr) {
    engine::Log::Error("[FeedbackTrigger] An effect is already registered under the id: " + effectId);
    return false;
  }
  EffectEntry entry;
  entry.effect = feedbackEffect;
  // An effect that is not an engine object cannot be watched, so whoever registered it must
  // unregister it before it dies.
  if (auto* object = dynamic_cast<engine::Object*>(feedbackEffect)) {
    entry.life = engine::Handle<engine::Object>(object);
    entry.tracked = true;
  }
  registeredEffects.emplace(effectId, std::move(entry));
  return true;
}

// Removes whichever effect holds the id, so callers must know that the registration is theirs.
void FeedbackTrigger::UnregisterFeedbackEffect(const std::string& effectId) { registeredEffects.erase(effectId); }

IFeedbackEffect* FeedbackTrigger::FindEffect(const std::string& effectId) {
  const auto it = registeredEffects.find(effectId);
  if (it == registeredEffects.end()) return nullptr;
  // An untracked entry has an empty handle too; without the flag it would be taken for a destroyed
  // object and dropped.
  if (it->second.tracked && !it->second.life) {
    registeredEffects.erase(it);
    return nullptr;
  }
  return it->second.effect;
}

void FeedbackTrigger::NotifyFeedback(const std::string& effectId, const std::string& valueId, double realValue,
                                     std::function<void()> finishCallback) {
  if (IsBlank(valueId)) return;
  const std::shared_ptr<FeedbackValue> value = GetFeedbackValue(valueId);
  if (!value) return;
  // Comes before the effect is called, so the effect can read its target from the value: shown 10,
  // notified 35, it sees 10 and 35.
  value->SetRealValue(realValue);
  if (!IsBlank(effectId)) {
    if (IFeedbackEffect* effect = FindEffect(effectId)) {
      effect->PerformFeedback(value, std::move(finishCallback));
      return;
    }
  }
  // Reached for a blank or unknown effect id. finishCallback is not called on this path.
  value->SetDisplayedValue(value->RealValue());
}

}  // namespace FeedbackValueEffect

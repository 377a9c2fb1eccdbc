#pragma once

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/json_text.h"
#include "engine/log.h"
#include "engine/text_format.h"
#include "storage/persistent_data_serializer.h"

namespace KorvixGames {

// Small records stored as JSON texts under string keys (see persistent_data_serializer.h for the
// forms and how a record declares its own). Main thread only.
class IPersistentData {
 public:
  static constexpr const char* kUnreadableTemplate =
      "{0} Your serialized data cannot be read as {1}, your data is: \n{2}";

  virtual ~IPersistentData() = default;

  // The value stored under `valueKey` read as T; `defaultValue` when there is none, or when the
  // stored text cannot be read as T (logged as an error; the text stays as it is). A stored JSON
  // null counts as unreadable, and so does a text nested deeper than JsonText::kMaxDepth.
  template <typename T>
  T GetValue(const std::string& valueKey, T defaultValue) const {
    const std::optional<std::string> text = GetSerialization(valueKey);
    if (!text) return defaultValue;
    try {
      const StoredJson json = engine::JsonText::Parse<StoredJson>(*text);
      if (json.is_null()) throw std::invalid_argument("the stored value is null");
      return PersistentDataSerializer<T>::FromJson(json);
    } catch (const std::exception& error) {
      engine::Log::Error(engine::Format(kUnreadableTemplate, error.what(), PersistentTypeName<T>(), *text));
      return defaultValue;
    }
  }

  // Stores `value` under `valueKey`: readable at once, written to disk in call order. A value
  // holding NaN or an infinity is refused with an error and the stored value is kept, because
  // JSON has no such numbers (the writer would store null).
  template <typename T>
  void SetValue(const std::string& valueKey, const T& value) {
    std::string text;
    try {
      const nlohmann::json json = PersistentDataSerializer<T>::ToJson(value);
      if (detail::ContainsNonFiniteNumber(json)) {
        engine::Log::Error("PersistentData: \"" + valueKey +
                           "\" was not saved: the value holds a number that is not finite (NaN or infinity); "
                           "the stored value is kept");
        return;
      }
      text = json.dump();
    } catch (const std::exception& error) {
      engine::Log::Error("PersistentData: \"" + valueKey + "\" was not saved: " + error.what() +
                         "; the stored value is kept");
      return;
    }
    SetSerialization(valueKey, std::move(text));
  }

  // Whether anything is stored under `valueKey`.
  virtual bool HasValue(const std::string& valueKey) const = 0;

  // The stored JSON text of `valueKey`, if any.
  virtual std::optional<std::string> GetSerialization(const std::string& valueKey) const = 0;
  // Stores JSON text that SetValue has made.
  virtual void SetSerialization(const std::string& valueKey, std::string serialization) = 0;
};

}  // namespace KorvixGames

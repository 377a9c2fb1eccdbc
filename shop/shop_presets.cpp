/*
 * Loads the shop's per-product parameters from three JSON resources and looks them up by product
 * id. Load takes the list from Rows, the id from Key and the value from Number, and each of them
 * throws on bad data, so a caller never receives a partly filled record. The Find methods return
 * pointers into the record's own vectors, which hold only while that record lives and its vectors
 * are unchanged.
 */
#include "shop/shop_presets.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/resources.h"

namespace Shop::Configs {

namespace {
using Json = nlohmann::ordered_json;

Json Rows(const char* path, const char* listName) {
  const auto json = engine::Resources::LoadJson(path);
  if (!json) throw std::runtime_error(std::string("Could not load the shop presets \"") + path + "\"");
  // The key is tested before it is read, because operator[] on a const JSON object requires the
  // key to exist. Key and Number keep the same order.
  if (!json->is_object() || !json->contains(listName) || !(*json)[listName].is_array())
    throw std::runtime_error(std::string(path) + ": \"" + listName + "\" must be a list");
  return (*json)[listName];
}

std::string Key(const Json& row, const char* path) {
  if (!row.is_object() || !row.contains("ProductKey") || !row["ProductKey"].is_string())
    throw std::runtime_error(std::string(path) + ": every row needs a \"ProductKey\"");
  return row["ProductKey"].get<std::string>();
}

double Number(const Json& row, const char* field, const char* path, const std::string& key) {
  if (!row.contains(field) || !row[field].is_number())
    throw std::runtime_error(std::string(path) + ": row \"" + key + "\" needs the number \"" + field + "\"");
  return row[field].get<double>();
}

// Linear search: with a repeated key the first row wins, and an unknown id gives null.
template <typename T>
const T* FindRow(const std::vector<T>& rows, const std::string& productId) {
  for (const auto& row : rows)
    if (row.ProductKey == productId) return &row;
  return nullptr;
}
}  // namespace

ShopPresets ShopPresets::Load() {
  ShopPresets presets;
  for (const auto& row : Rows(kTimeTravelPath, "TimeTravelParams")) {
    const auto key = Key(row, kTimeTravelPath);
    presets.TimeTravelParams.push_back({key, Number(row, "TimeToTravelInSeconds", kTimeTravelPath, key)});
  }
  for (const auto& row : Rows(kHardCurrencyPath, "HardCurrencyParams")) {
    const auto key = Key(row, kHardCurrencyPath);
    presets.HardCurrencyParams.push_back({key, Number(row, "HardCurrencyAmount", kHardCurrencyPath, key)});
  }
  for (const auto& row : Rows(kGachaPath, "GachaParams")) {
    const auto key = Key(row, kGachaPath);
    const double type = Number(row, "Type", kGachaPath, key);
    // Compared as a double before the cast, so 0.5 is rejected here rather than truncated to 0,
    // which is Common.
    if (type != 0 && type != 1)
      throw std::out_of_range(std::string(kGachaPath) + ": row \"" + key + "\" has a GachaType out of range");
    presets.GachaParams.push_back({key, static_cast<GachaType>(static_cast<int>(type))});
  }
  return presets;
}

const TimeTravelParams* ShopPresets::FindTimeTravel(const std::string& productId) const {
  return FindRow(TimeTravelParams, productId);
}
const HardCurrencyParams* ShopPresets::FindHardCurrency(const std::string& productId) const {
  return FindRow(HardCurrencyParams, productId);
}
const GachaProductParams* ShopPresets::FindGacha(const std::string& productId) const {
  return FindRow(GachaParams, productId);
}

}  // namespace Shop::Configs

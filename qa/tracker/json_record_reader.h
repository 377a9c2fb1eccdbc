#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace QATools {

// Reads the members of one answer record leniently, the way the tracker's answers need: a missing
// or null member keeps its default, a number sent as text reads as the number, and any other
// wrong type fails with an error naming the record and the member ("Team.name: expected a
// string, got number"). Members not asked for are ignored.
class JsonRecordReader {
 public:
  JsonRecordReader(const nlohmann::json& object, const char* record) : object_(object), record_(record) {}

  template <typename T>
  void Read(const char* member, T& out) const {
    const auto found = object_.find(member);
    if (found == object_.end() || found->is_null()) return;
    ReadValue(*found, std::string(record_) + "." + member, out);
  }

  // A whole record: `Record::kRecordName` names it in errors, `Record::ReadMembers` lists it.
  template <typename Record>
  static Record Parse(const nlohmann::json& value) {
    if (!value.is_object())
      throw std::runtime_error(std::string(Record::kRecordName) + ": expected an object, got " + value.type_name());
    Record record{};
    record.ReadMembers(JsonRecordReader(value, Record::kRecordName));
    return record;
  }

 private:
  static void ReadValue(const nlohmann::json& value, const std::string& where, std::string& out);
  static void ReadValue(const nlohmann::json& value, const std::string& where, int& out);
  static void ReadValue(const nlohmann::json& value, const std::string& where, std::int64_t& out);
  static void ReadValue(const nlohmann::json& value, const std::string& where, bool& out);
  // An untyped member: any JSON value, kept as it came.
  static void ReadValue(const nlohmann::json& value, const std::string&, nlohmann::json& out) { out = value; }

  template <typename Record>
  static void ReadValue(const nlohmann::json& value, const std::string& where, Record& out) {
    if (!value.is_object()) Fail(where, value, "an object");
    out = Parse<Record>(value);
  }

  template <typename Item>
  static void ReadValue(const nlohmann::json& value, const std::string& where, std::vector<Item>& out) {
    if (!value.is_array()) Fail(where, value, "an array");
    out.clear();
    for (std::size_t i = 0; i < value.size(); ++i) {
      Item item{};
      if (!value[i].is_null()) ReadValue(value[i], where + "[" + std::to_string(i) + "]", item);
      out.push_back(std::move(item));
    }
  }

  [[noreturn]] static void Fail(const std::string& where, const nlohmann::json& value, const char* expected);

  const nlohmann::json& object_;
  const char* record_;
};

}  // namespace QATools

/*
 * Converts single JSON values into text, integers and booleans for JsonRecordReader. Read and the
 * array reader pass over nulls before they get here, so each reader sees a real value. Both
 * integer readers share one conversion, and the int one narrows its range afterwards. A mismatch
 * ends in Fail, which throws and so stops the parse of the whole answer.
 */
#include "qa/tracker/json_record_reader.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace QATools {

namespace {

// The integer a JSON number or a text holding one stands for; false when there is none.
bool IntegerOf(const nlohmann::json& value, std::int64_t& out) {
  if (value.is_number_integer()) {
    // An unsigned value too big for int64 is clamped: 18446744073709551615 becomes
    // 9223372036854775807, which the int reader then rejects as out of range.
    out = value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max())
              ? std::numeric_limits<std::int64_t>::max()
              : value.get<std::int64_t>();
    return true;
  }
  double number = 0;
  if (value.is_number_float()) {
    number = value.get<double>();
  } else if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    if (text.empty()) return false;
    std::int64_t whole = 0;
    // Whole numbers are tried before floating point because a double loses digits above 2^53. Both
    // attempts must consume the full text, so "12px" fails, while "3.0" and "1e3" fall through to
    // the second and give 3 and 1000.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), whole);
    if (error == std::errc() && end == text.data() + text.size()) {
      out = whole;
      return true;
    }
    const auto [endFloat, errorFloat] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (errorFloat != std::errc() || endFloat != text.data() + text.size()) return false;
  } else {
    return false;
  }
  // The 9.0e18 bound lies below the int64 maximum (about 9.22e18), which keeps the cast below
  // defined. A fraction such as 2.5 differs from its floor and is refused.
  if (!std::isfinite(number) || number != std::floor(number) || std::fabs(number) > 9.0e18) return false;
  out = static_cast<std::int64_t>(number);
  return true;
}

}  // namespace

void JsonRecordReader::ReadValue(const nlohmann::json& value, const std::string& where, std::string& out) {
  if (!value.is_string()) Fail(where, value, "a string");
  out = value.get<std::string>();
}

void JsonRecordReader::ReadValue(const nlohmann::json& value, const std::string& where, int& out) {
  std::int64_t number = 0;
  // The range is checked before the narrowing cast: 3000000000 fits int64 but fails here.
  if (!IntegerOf(value, number) || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
    Fail(where, value, "a whole number");
  out = static_cast<int>(number);
}

void JsonRecordReader::ReadValue(const nlohmann::json& value, const std::string& where, std::int64_t& out) {
  if (!IntegerOf(value, out)) Fail(where, value, "a whole number");
}

void JsonRecordReader::ReadValue(const nlohmann::json& value, const std::string& where, bool& out) {
  if (!value.is_boolean()) Fail(where, value, "true or false");
  out = value.get<bool>();
}

void JsonRecordReader::Fail(const std::string& where, const nlohmann::json& value, const char* expected) {
  std::string got = value.type_name();
  // Quotes at most 40 bytes, so a long text cannot swell the error message.
  if (value.is_string()) got = "the text \"" + value.get<std::string>().substr(0, 40) + "\"";
  throw std::runtime_error(where + ": expected " + expected + ", got " + got);
}

}  // namespace QATools

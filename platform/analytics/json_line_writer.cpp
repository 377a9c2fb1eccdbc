/*
 * Builds one JSON object by appending straight to a string. Each member goes through Key, which
 * puts the comma and the quoted name, and then its value; first_ says whether the innermost object
 * still awaits its first member, and depth_ counts the open braces. Take closes what is open and
 * moves the text out, so a writer serves for one line.
 */
#include "platform/analytics/json_line_writer.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace platform {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Length of the well-formed UTF-8 sequence at the start of `text`, 0 when it is not one.
std::size_t SequenceLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  std::uint32_t low = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    low = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    low = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    low = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  // The mask keeps the lead byte's payload bits: length 3 gives 0x0F, so E2 9C 93 starts at 2 and
  // the loop makes 0x9C, then 0x2713.
  std::uint32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
  if (code < low || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  return length;
}

}  // namespace

JsonLineWriter::JsonLineWriter() {
  out_.reserve(256);
  out_ += '{';
}

void JsonLineWriter::Key(std::string_view key) {
  if (!first_) out_ += ',';
  first_ = false;
  Quoted(key);
  out_ += ':';
}

void JsonLineWriter::Quoted(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out_ += '"';
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const std::size_t length = SequenceLength(text.substr(i));
      if (length == 0) {
        out_ += kReplacement;
        // One byte is skipped at a time, so a valid character right after a bad byte is still
        // found.
        ++i;
      } else {
        out_.append(text.data() + i, length);
        i += length;
      }
      continue;
    }
    switch (c) {
      case '"': out_ += "\\\""; break;
      case '\\': out_ += "\\\\"; break;
      case '\n': out_ += "\\n"; break;
      case '\r': out_ += "\\r"; break;
      case '\t': out_ += "\\t"; break;
      default:
        if (c < 0x20) {
          out_ += "\\u00";
          out_ += kHex[c >> 4];
          out_ += kHex[c & 0xF];
        } else {
          out_ += static_cast<char>(c);
        }
    }
    ++i;
  }
  out_ += '"';
}

JsonLineWriter& JsonLineWriter::Text(std::string_view key, std::string_view value) {
  Key(key);
  Quoted(value);
  return *this;
}

JsonLineWriter& JsonLineWriter::Number(std::string_view key, double value) {
  Key(key);
  if (!std::isfinite(value)) {
    out_ += "null";
    return *this;
  }
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  const std::string_view digits(buffer, static_cast<std::size_t>(end - buffer));
  out_ += digits;
  // The shortest form of 3.0 is "3", which would read back as an integer; it becomes "3.0", while
  // "1e+300" stays.
  if (digits.find_first_of(".e") == std::string_view::npos) out_ += ".0";
  return *this;
}

JsonLineWriter& JsonLineWriter::Bool(std::string_view key, bool value) {
  Key(key);
  out_ += value ? "true" : "false";
  return *this;
}

JsonLineWriter& JsonLineWriter::BeginObject(std::string_view key) {
  Key(key);
  out_ += '{';
  ++depth_;
  first_ = true;
  return *this;
}

JsonLineWriter& JsonLineWriter::EndObject() {
  // The root counts as depth 1 and only Take closes it, so an unmatched EndObject changes nothing.
  if (depth_ > 1) {
    out_ += '}';
    --depth_;
    // The closed object was itself a member, so the next key at this level needs a comma.
    first_ = false;
  }
  return *this;
}

std::string JsonLineWriter::Take() {
  while (depth_ > 0) {
    out_ += '}';
    --depth_;
  }
  return std::move(out_);
}

}  // namespace platform

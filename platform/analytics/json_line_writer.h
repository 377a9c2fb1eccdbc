#pragma once

#include <string>
#include <string_view>

namespace platform {

// Writes one JSON object as text, straight into a string: what the stand-ins use on their
// per-event paths, where building a JSON document first would cost more than the rest together.
// Texts that are not UTF-8 have their bad bytes replaced (U+FFFD); numbers keep a fraction or an
// exponent so they read back as numbers with a fraction; a non-finite number is written as null.
class JsonLineWriter {
 public:
  JsonLineWriter();

  JsonLineWriter& Text(std::string_view key, std::string_view value);
  JsonLineWriter& Number(std::string_view key, double value);
  JsonLineWriter& Bool(std::string_view key, bool value);
  // Members until the matching EndObject belong to an object under `key`.
  JsonLineWriter& BeginObject(std::string_view key);
  JsonLineWriter& EndObject();

  // The finished line (objects still open are closed), without a line break.
  std::string Take();

 private:
  void Key(std::string_view key);
  void Quoted(std::string_view text);

  std::string out_;
  int depth_ = 1;
  bool first_ = true;
};

}  // namespace platform

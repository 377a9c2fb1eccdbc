/*
 * Measures nesting in one pass over the raw characters, counting brackets outside strings. It does
 * not validate: malformed text gets a number too, and rejecting it is left to the parser.
 */
#include "engine/json_text.h"

#include <algorithm>
#include <string>

namespace engine {

int JsonText::Depth(std::string_view text) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Steps over the escaped character, so an escaped quote does not end the string.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      // At 65 the answer is settled, however long the text goes on.
      if (deepest > kMaxDepth) break;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

void JsonText::ThrowTooDeep() {
  throw JsonTooDeepError("arrays and objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
}

}  // namespace engine

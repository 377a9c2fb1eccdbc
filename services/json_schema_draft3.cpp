/*
 * Compiles a JSON schema into a tree of nodes once, then checks any number of values against it.
 * Build walks the schema recursively, turns each keyword into fields of a Node and throws
 * SchemaError for anything malformed or unsupported. Validate walks the same tree with Check,
 * which collects messages that start with the location in the checked value. Checking does not
 * change the tree, and locations in both walks are written as JSON pointers that start at #.
 */
#include "services/json_schema_draft3.h"

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace KorvixGames::Firebase {

namespace {

using Json = JsonSchemaDraft3::Json;

std::string Describe(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "boolean";
    case Json::value_t::string: return "string";
    case Json::value_t::array: return "array";
    case Json::value_t::object: return "object";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "integer";
    default: return "number";
  }
}

// Code points, not bytes: draft 3 counts characters.
std::size_t CodePoints(const std::string& text) {
  std::size_t count = 0;
  for (unsigned char c : text) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped: é is 0xC3 0xA9, and only
    // 0xC3 counts, giving 1.
    if ((c & 0xC0) != 0x80) ++count;
  }
  return count;
}

bool SimpleTypeMatches(const std::string& type, const Json& value) {
  if (type == "any") return true;
  // The library keeps 3 and 3.0 apart, so 3.0 from parsed text is a number here but not an
  // integer.
  if (type == "integer") return value.is_number_integer();
  if (type == "number") return value.is_number();
  if (type == "string") return value.is_string();
  if (type == "boolean") return value.is_boolean();
  if (type == "object") return value.is_object();
  if (type == "array") return value.is_array();
  if (type == "null") return value.is_null();
  return false;
}

// Must list the same names as SimpleTypeMatches: a name known only here would pass Build and then
// match no value.
bool IsSimpleTypeName(const std::string& type) {
  static const std::set<std::string> kNames{"any", "integer", "number", "string", "boolean", "object", "array", "null"};
  return kNames.count(type) != 0;
}

}  // namespace

// One schema object in compiled form, owning its subschemas. An absent keyword leaves an empty
// optional or container, a null pointer or a flag that restricts nothing, so Check can skip it.
struct JsonSchemaDraft3::Node {
  // One alternative of "type" or "disallow": a simple type name or a whole schema.
  struct TypeAlternative {
    std::string name;
    std::unique_ptr<Node> schema;
  };
  struct Pattern {
    // Kept for the error message, because std::regex cannot give its source text back.
    std::string text;
    std::regex regex;
  };
  struct Dependency {
    std::vector<std::string> properties;
    std::unique_ptr<Node> schema;
  };

  std::optional<std::vector<TypeAlternative>> type;
  std::optional<std::vector<TypeAlternative>> disallow;
  std::vector<std::unique_ptr<Node>> extends;
  std::vector<std::pair<std::string, std::unique_ptr<Node>>> properties;
  std::vector<std::pair<Pattern, std::unique_ptr<Node>>> patternProperties;
  bool additionalPropertiesAllowed = true;
  std::unique_ptr<Node> additionalProperties;
  // Enforced by the parent while it goes through its properties, not by this node's own Check, so
  // it has no effect on the root or under patternProperties.
  bool required = false;
  std::vector<std::pair<std::string, Dependency>> dependencies;
  std::unique_ptr<Node> itemsForAll;
  // Optional, so that an empty tuple differs from no tuple: with items [] and additionalItems
  // false, an array with any element is refused.
  std::optional<std::vector<std::unique_ptr<Node>>> itemsTuple;
  bool additionalItemsAllowed = true;
  std::unique_ptr<Node> additionalItems;
  std::optional<std::size_t> minItems, maxItems, minLength, maxLength;
  bool uniqueItems = false;
  std::optional<double> minimum, maximum, divisibleBy;
  // Kept apart from the limits because either keyword can come first in the schema. Without the
  // matching limit they check nothing.
  bool exclusiveMinimum = false, exclusiveMaximum = false;
  std::optional<Pattern> pattern;
  std::optional<std::vector<Json>> enumValues;

  static std::unique_ptr<Node> Build(const Json& schema, const std::string& where);
  void Check(const Json& value, const std::string& at, std::vector<std::string>& out) const;
  // Runs a full check and drops the messages, for type alternatives where a mismatch is an
  // ordinary outcome.
  bool Accepts(const Json& value) const {
    std::vector<std::string> messages;
    Check(value, "#", messages);
    return messages.empty();
  }
};

namespace {

using Node = JsonSchemaDraft3::Node;

// Marked noreturn so that a caller such as ReadPattern can end in it without returning a value.
[[noreturn]] void Refuse(const std::string& where, const std::string& keyword, const std::string& why) {
  throw SchemaError("schema " + where + ": keyword \"" + keyword + "\" " + why);
}

std::size_t ReadCount(const Json& value, const std::string& where, const std::string& keyword) {
  if (!value.is_number_integer() || value.get<long long>() < 0) Refuse(where, keyword, "must be a non-negative integer");
  return value.get<std::size_t>();
}

double ReadNumber(const Json& value, const std::string& where, const std::string& keyword) {
  if (!value.is_number()) Refuse(where, keyword, "must be a number");
  return value.get<double>();
}

bool ReadBool(const Json& value, const std::string& where, const std::string& keyword) {
  if (!value.is_boolean()) Refuse(where, keyword, "must be a boolean");
  return value.get<bool>();
}

Node::Pattern ReadPattern(const Json& value, const std::string& where, const std::string& keyword) {
  if (!value.is_string()) Refuse(where, keyword, "must be a string");
  try {
    // Compiled while the schema is built, so a bad expression is reported by the constructor and
    // checking has no regex to compile.
    return {value.get<std::string>(), std::regex(value.get<std::string>(), std::regex::ECMAScript)};
  } catch (const std::regex_error&) {
    Refuse(where, keyword, "is not a valid regular expression");
  }
}

// Takes a single alternative or a list. For a type list of "string" and an object, the result is a
// named entry followed by a compiled schema located at /type/1.
std::vector<Node::TypeAlternative> ReadTypes(const Json& value, const std::string& where, const std::string& keyword) {
  std::vector<Node::TypeAlternative> alternatives;
  auto add = [&](const Json& one, const std::string& at) {
    if (one.is_string()) {
      if (!IsSimpleTypeName(one.get<std::string>())) Refuse(where, keyword, "names an unknown type");
      alternatives.push_back({one.get<std::string>(), nullptr});
    } else if (one.is_object()) {
      alternatives.push_back({"", Node::Build(one, at)});
    } else {
      Refuse(where, keyword, "must hold type names or schemas");
    }
  };
  if (value.is_array()) {
    for (std::size_t i = 0; i < value.size(); ++i) add(value[i], where + "/" + keyword + "/" + std::to_string(i));
  } else {
    add(value, where + "/" + keyword);
  }
  return alternatives;
}

bool AnyTypeMatches(const std::vector<Node::TypeAlternative>& alternatives, const Json& value) {
  for (const auto& alternative : alternatives) {
    // One match is enough, and an empty list matches nothing.
    if (alternative.schema ? alternative.schema->Accepts(value) : SimpleTypeMatches(alternative.name, value)) return true;
  }
  return false;
}

std::string TypeNames(const std::vector<Node::TypeAlternative>& alternatives) {
  std::string names;
  for (const auto& alternative : alternatives) {
    if (!names.empty()) names += ", ";
    names += alternative.schema ? "a schema" : alternative.name;
  }
  return names;
}

// Property names and keys of a location are written as JSON pointer tokens.
std::string Token(const std::string& name) {
  // The tilde gets its own escape so that a literal ~1 in a name cannot be taken for a slash:
  // a/b~c becomes a~1b~0c.
  std::string token;
  for (char c : name) {
    if (c == '~') token += "~0";
    else if (c == '/') token += "~1";
    else token += c;
  }
  return token;
}

}  // namespace

// Stops at the first problem. The argument where locates this object and at adds the keyword, so
// the root's property a/b is built with the location #/properties/a~1b.
std::unique_ptr<Node> Node::Build(const Json& schema, const std::string& where) {
  if (!schema.is_object()) throw SchemaError("schema " + where + ": must be an object");
  auto node = std::make_unique<Node>();
  for (const auto& [keyword, value] : schema.items()) {
    const std::string at = where + "/" + Token(keyword);
    // These keywords have no bearing on validity here. One that no branch handles ends in Refuse,
    // so a schema relying on it fails to load instead of being checked loosely.
    if (keyword == "$schema" || keyword == "id" || keyword == "title" || keyword == "description" || keyword == "default") {
      continue;
    } else if (keyword == "type") {
      node->type = ReadTypes(value, where, keyword);
    } else if (keyword == "disallow") {
      node->disallow = ReadTypes(value, where, keyword);
    } else if (keyword == "extends") {
      if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) node->extends.push_back(Build(value[i], at + "/" + std::to_string(i)));
      } else {
        node->extends.push_back(Build(value, at));
      }
    } else if (keyword == "properties" || keyword == "patternProperties") {
      if (!value.is_object()) Refuse(where, keyword, "must be an object");
      for (const auto& [name, sub] : value.items()) {
        auto child = Build(sub, at + "/" + Token(name));
        if (keyword == "properties") {
          node->properties.emplace_back(name, std::move(child));
        } else {
          // The property key is wrapped as a JSON string so that ReadPattern can compile it like
          // the value of a pattern keyword.
          node->patternProperties.emplace_back(ReadPattern(Json(name), where, keyword), std::move(child));
        }
      }
    } else if (keyword == "additionalProperties" || keyword == "additionalItems") {
      // A boolean sets the flag. A schema sets the pointer and leaves the flag true, the state in
      // which Check consults the pointer.
      const bool properties = keyword == "additionalProperties";
      if (value.is_boolean()) {
        (properties ? node->additionalPropertiesAllowed : node->additionalItemsAllowed) = value.get<bool>();
      } else {
        (properties ? node->additionalProperties : node->additionalItems) = Build(value, at);
      }
    } else if (keyword == "required") {
      node->required = ReadBool(value, where, keyword);
    } else if (keyword == "dependencies") {
      if (!value.is_object()) Refuse(where, keyword, "must be an object");
      for (const auto& [name, dependency] : value.items()) {
        Dependency entry;
        // A lone string is treated as a list of one; anything but a string or a list has to be a
        // schema.
        if (dependency.is_string()) {
          entry.properties.push_back(dependency.get<std::string>());
        } else if (dependency.is_array()) {
          for (const auto& property : dependency) {
            if (!property.is_string()) Refuse(where, keyword, "lists must hold property names");
            entry.properties.push_back(property.get<std::string>());
          }
        } else {
          entry.schema = Build(dependency, at + "/" + Token(name));
        }
        node->dependencies.emplace_back(name, std::move(entry));
      }
    } else if (keyword == "items") {
      if (value.is_array()) {
        node->itemsTuple.emplace();
        for (std::size_t i = 0; i < value.size(); ++i) node->itemsTuple->push_back(Build(value[i], at + "/" + std::to_string(i)));
      } else {
        node->itemsForAll = Build(value, at);
      }
    } else if (keyword == "minItems") {
      node->minItems = ReadCount(value, where, keyword);
    } else if (keyword == "maxItems") {
      node->maxItems = ReadCount(value, where, keyword);
    } else if (keyword == "minLength") {
      node->minLength = ReadCount(value, where, keyword);
    } else if (keyword == "maxLength") {
      node->maxLength = ReadCount(value, where, keyword);
    } else if (keyword == "uniqueItems") {
      node->uniqueItems = ReadBool(value, where, keyword);
    } else if (keyword == "minimum") {
      node->minimum = ReadNumber(value, where, keyword);
    } else if (keyword == "maximum") {
      node->maximum = ReadNumber(value, where, keyword);
    } else if (keyword == "exclusiveMinimum") {
      node->exclusiveMinimum = ReadBool(value, where, keyword);
    } else if (keyword == "exclusiveMaximum") {
      node->exclusiveMaximum = ReadBool(value, where, keyword);
    } else if (keyword == "divisibleBy") {
      node->divisibleBy = ReadNumber(value, where, keyword);
      // Check divides by this number, so zero is refused here. The negated comparison also catches
      // NaN.
      if (!(*node->divisibleBy > 0) || !std::isfinite(*node->divisibleBy)) Refuse(where, keyword, "must be above 0");
    } else if (keyword == "pattern") {
      node->pattern = ReadPattern(value, where, keyword);
    } else if (keyword == "enum") {
      if (!value.is_array() || value.empty()) Refuse(where, keyword, "must be a non-empty array");
      node->enumValues.emplace(value.begin(), value.end());
    } else {
      Refuse(where, keyword, "is not supported");
    }
  }
  return node;
}

// Collects messages instead of stopping at the first failure, so even a value of the wrong type
// goes through the remaining rules. Keywords for objects, arrays, numbers and strings apply only
// to values of that kind: a string passes a schema that has only a minimum.
void Node::Check(const Json& value, const std::string& at, std::vector<std::string>& out) const {
  auto fail = [&](const std::string& message) { out.push_back(at + ": " + message); };

  if (type && !AnyTypeMatches(*type, value)) {
    fail("expected " + TypeNames(*type) + ", found " + Describe(value));
  }
  if (disallow && AnyTypeMatches(*disallow, value)) fail("a " + Describe(value) + " is disallowed here");
  // Bases see the same value at the same location, and their messages add to this node's own.
  for (const auto& base : extends) base->Check(value, at, out);
  if (enumValues) {
    bool found = false;
    // The library's equality compares numbers by value, so 1 matches an allowed 1.0.
    for (const auto& option : *enumValues) found = found || option == value;
    if (!found) fail("not one of the allowed values");
  }

  if (value.is_object()) {
    for (const auto& [name, schema] : properties) {
      const auto it = value.find(name);
      if (it != value.end()) {
        schema->Check(*it, at + "/" + Token(name), out);
      } else if (schema->required) {
        fail("required property \"" + name + "\" is missing");
      }
    }
    for (const auto& [name, member] : value.items()) {
      bool matched = false;
      // Declared properties were checked above; here they only count as matched, which keeps the
      // additional-property rules off them.
      for (const auto& [property, schema] : properties) matched = matched || property == name;
      for (const auto& [pattern, schema] : patternProperties) {
        // This is a search, not a full match: the pattern id also fits width unless anchored with
        // ^ and $. A name is checked against every pattern it fits, on top of its declared schema.
        if (std::regex_search(name, pattern.regex)) {
          matched = true;
          schema->Check(member, at + "/" + Token(name), out);
        }
      }
      if (matched) continue;
      if (!additionalPropertiesAllowed) {
        fail("property \"" + name + "\" is not allowed");
      } else if (additionalProperties) {
        additionalProperties->Check(member, at + "/" + Token(name), out);
      }
    }
    for (const auto& [name, dependency] : dependencies) {
      // A dependency matters only while its trigger property is present. Its schema form then
      // checks the whole object, not just that property.
      if (!value.contains(name)) continue;
      for (const auto& needed : dependency.properties) {
        if (!value.contains(needed)) fail("property \"" + name + "\" needs property \"" + needed + "\"");
      }
      if (dependency.schema) dependency.schema->Check(value, at, out);
    }
  }

  if (value.is_array()) {
    if (itemsForAll) {
      for (std::size_t i = 0; i < value.size(); ++i) itemsForAll->Check(value[i], at + "/" + std::to_string(i), out);
    } else if (itemsTuple) {
      for (std::size_t i = 0; i < value.size(); ++i) {
        const std::string item = at + "/" + std::to_string(i);
        if (i < itemsTuple->size()) {
          (*itemsTuple)[i]->Check(value[i], item, out);
        } else if (!additionalItemsAllowed) {
          // Reported once for the array, not per item: a tuple of 2 and an array of 5 give one
          // message when i reaches 2.
          fail("no more than " + std::to_string(itemsTuple->size()) + " items are allowed");
          break;
        } else if (additionalItems) {
          additionalItems->Check(value[i], item, out);
        }
      }
    }
    if (minItems && value.size() < *minItems) fail("fewer than " + std::to_string(*minItems) + " items");
    if (maxItems && value.size() > *maxItems) fail("more than " + std::to_string(*maxItems) + " items");
    if (uniqueItems) {
      // Compares pairs and reports only the first equal one. For [1, 2, 1] that is items 0 and 2;
      // setting i to the size then ends the outer loop as well.
      for (std::size_t i = 0; i < value.size(); ++i) {
        for (std::size_t j = i + 1; j < value.size(); ++j) {
          if (value[i] == value[j]) {
            fail("items " + std::to_string(i) + " and " + std::to_string(j) + " are equal");
            i = value.size();
            break;
          }
        }
      }
    }
  }

  if (value.is_number()) {
    const double number = value.get<double>();
    // An exclusive limit refuses the limit itself: with minimum 5, the value 5 passes unless
    // exclusiveMinimum is set.
    if (minimum && (exclusiveMinimum ? number <= *minimum : number < *minimum)) {
      fail("below the minimum " + Json(*minimum).dump());
    }
    if (maximum && (exclusiveMaximum ? number >= *maximum : number > *maximum)) {
      fail("above the maximum " + Json(*maximum).dump());
    }
    if (divisibleBy) {
      // A quotient within rounding of a whole number counts: 0.0075 / 0.0001 is 75.00000000000001.
      const double quotient = number / *divisibleBy;
      // The tolerance grows with the quotient and does not drop below 1e-9. 7 / 2 gives 3.5, which
      // rounds to 4; the gap of 0.5 is far above 3.5e-9, so 7 fails.
      if (std::abs(quotient - std::round(quotient)) > 1e-9 * std::max(1.0, std::abs(quotient))) {
        fail("not divisible by " + Json(*divisibleBy).dump());
      }
    }
  }

  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    const std::size_t length = CodePoints(text);
    if (minLength && length < *minLength) fail("shorter than " + std::to_string(*minLength) + " characters");
    if (maxLength && length > *maxLength) fail("longer than " + std::to_string(*maxLength) + " characters");
    if (pattern && !std::regex_search(text, pattern->regex)) fail("does not match the pattern " + pattern->text);
  }
}

// An exception from Build leaves no object behind, so a constructed schema holds a complete tree.
JsonSchemaDraft3::JsonSchemaDraft3(const Json& schema) : root_(Node::Build(schema, "#")) {}
// Defaulted below the definition of Node, since destroying the tree needs the complete type.
JsonSchemaDraft3::~JsonSchemaDraft3() = default;
// A move takes the tree along; the moved-from object has no root left and must not be asked to
// validate.
JsonSchemaDraft3::JsonSchemaDraft3(JsonSchemaDraft3&&) noexcept = default;
JsonSchemaDraft3& JsonSchemaDraft3::operator=(JsonSchemaDraft3&&) noexcept = default;

std::vector<std::string> JsonSchemaDraft3::Validate(const Json& instance) const {
  std::vector<std::string> messages;
  // An empty list after this walk means the instance is valid.
  root_->Check(instance, "#", messages);
  return messages;
}

}  // namespace KorvixGames::Firebase

#pragma once

#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace KorvixGames::Firebase {

// A schema that this checker cannot apply: a keyword it does not know, or a keyword of the wrong
// form. The message names the keyword and where it stands in the schema.
class SchemaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// JSON Schema draft 3, limited to the keywords below. A schema using any other keyword is refused
// when it is built, so a schema is never half-applied: type, disallow, extends, properties,
// patternProperties, additionalProperties, required, dependencies, items, additionalItems,
// minItems, maxItems, uniqueItems, minimum, maximum, exclusiveMinimum, exclusiveMaximum,
// divisibleBy, minLength, maxLength, pattern, enum; and the annotations $schema, id, title,
// description, default.
class JsonSchemaDraft3 {
 public:
  using Json = nlohmann::ordered_json;

  explicit JsonSchemaDraft3(const Json& schema);
  ~JsonSchemaDraft3();
  JsonSchemaDraft3(JsonSchemaDraft3&&) noexcept;
  JsonSchemaDraft3& operator=(JsonSchemaDraft3&&) noexcept;

  // One message per failed check, each starting with the instance's location ("#/a/0"); empty
  // when the instance is valid.
  std::vector<std::string> Validate(const Json& instance) const;

  struct Node;

 private:
  std::unique_ptr<Node> root_;
};

}  // namespace KorvixGames::Firebase

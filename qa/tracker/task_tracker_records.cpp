#include "qa/tracker/task_tracker_records.h"

namespace QATools {

std::string TaskParams::ToJson() const {
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  const auto put = [&](const char* member, const auto& value) {
    if (value) {
      body[member] = *value;
    } else {
      body[member] = nullptr;
    }
  };
  put("name", name);
  put("description", description);
  put("markdown_description", markdown_description);
  put("tags", tags);
  put("status", status);
  put("priority", priority);
  // A tester's text may hold broken UTF-8; it is sent with the replacement character.
  return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace QATools

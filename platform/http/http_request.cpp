/*
 * Gives each HTTP method its upper-case name as sent on the wire, with "?" for values outside the
 * enum.
 */
#include "platform/http/http_request.h"

namespace platform {

std::string_view HttpMethodName(HttpMethod method) {
  switch (method) {
    case HttpMethod::Get: return "GET";
    case HttpMethod::Post: return "POST";
    case HttpMethod::Put: return "PUT";
    case HttpMethod::Patch: return "PATCH";
    case HttpMethod::Delete: return "DELETE";
  }
  return "?";
}

}  // namespace platform

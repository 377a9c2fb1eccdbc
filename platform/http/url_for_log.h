#pragma once

#include <string>
#include <string_view>

namespace platform {

// A URL as log lines may show it: "scheme://host" (and ":port" when one is written). The user
// name and password, path, query and fragment can carry keys and are left out.
std::string UrlForLog(std::string_view url);

}  // namespace platform

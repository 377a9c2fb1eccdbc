#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "storage/database_session.h"

namespace KorvixGames::Database {

// The parts of a request that do not depend on the row type.
class RequestBodies {
 public:
  static constexpr std::string_view kSaveErrorTemplate = "Failed to save of type {0} with error {1}";
  static constexpr std::string_view kDeleteErrorTemplate = "Failed to delete object of type {0} with error {1}";

  // Runs `work` in one transaction. A busy database rolls back and asks to be run again (false);
  // on the last attempt, or for any other error, the template is filled with the row class and
  // the error's message, logged at error level, the transaction rolled back, and a
  // DatabaseException with the filled text (wrapping the error) thrown.
  static bool Write(DatabaseSession& session, bool lastAttempt, std::string_view errorTemplate,
                    std::string_view className, const std::function<void()>& work);

  // Runs `work` outside a transaction. A busy database asks to be run again; another error (or
  // busy on the last attempt) is logged through `errorTemplate` ({0} = the message) when there
  // is one, and rethrown.
  static bool Read(DatabaseSession& session, bool lastAttempt, const std::optional<std::string>& errorTemplate,
                   const std::function<void()>& work);
};

}  // namespace KorvixGames::Database

#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/task.h"
#include "storage/data_migration_method_attribute.h"

namespace KorvixGames::Database {

class IDatabaseProvider;

// The registration table of data fixes, run by DataMigration under the Update option. A fix is a
// function taking nothing or the provider, returning nothing or a Task<void>; register it once,
// for instance from a static initialiser:
//
//   static const auto kFix = DataMigrationMethods::Register({"com.korvixgames.clock", "1.2.0"},
//       [](std::shared_ptr<IDatabaseProvider> provider) -> engine::Task<void> { ... });
class DataMigrationMethods {
 public:
  using Function = std::function<engine::Task<void>(std::shared_ptr<IDatabaseProvider>)>;
  using Id = std::uint64_t;

  template <typename F>
  static Id Register(DataMigrationMethodAttribute attribute, F fix) {
    return Add(std::move(attribute), Adapt(std::move(fix)));
  }
  static void Unregister(Id id);

  // Every registered fix, in registration order.
  static std::vector<std::pair<DataMigrationMethodAttribute, Function>> FindAll();

 private:
  static Id Add(DataMigrationMethodAttribute attribute, Function function);

  template <typename F>
  static Function Adapt(F fix) {
    constexpr bool kTakesProvider = std::is_invocable_v<F&, std::shared_ptr<IDatabaseProvider>>;
    static_assert(kTakesProvider || std::is_invocable_v<F&>, "a fix takes nothing or the provider");
    return [fix = std::move(fix)](std::shared_ptr<IDatabaseProvider> provider) mutable -> engine::Task<void> {
      auto call = [&] {
        if constexpr (kTakesProvider) {
          return fix(std::move(provider));
        } else {
          return fix();
        }
      };
      using Result = decltype(call());
      if constexpr (std::is_void_v<Result>) {
        try {
          call();
        } catch (...) {
          return engine::Task<void>::FromException(std::current_exception());
        }
        return engine::Task<void>::CompletedTask();
      } else {
        static_assert(std::is_same_v<Result, engine::Task<void>>, "a fix returns nothing or Task<void>");
        return call();
      }
    };
  }
};

}  // namespace KorvixGames::Database

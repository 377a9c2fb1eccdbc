#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/task.h"
#include "qa/arg_types.h"
#include "qa/qa_tools_attributes.h"

namespace QAToolsPanel {

// One command as the registry holds it: its name, its parameters' type names (from its
// signature), how to call it with a list of values, and its declarations. Exactly one of the
// three callers is set, after what the command returns: nothing, a text (awaited) or a number.
struct QAToolsCommand {
  std::string name;
  std::vector<std::string> parameterTypeNames;
  std::function<void(const std::vector<QAValue>&)> run;
  std::function<engine::Task<std::string>(const std::vector<QAValue>&)> text;
  std::function<double(const std::vector<QAValue>&)> number;
  std::vector<Declaration> declarations;
};

namespace detail {

// Converts the values to the parameter types and calls; nullopt-like false when one does not
// convert (logged), so the command does not run.
template <class... A, std::size_t... I>
bool ConvertAll(const std::string& name, const std::vector<QAValue>& values, std::tuple<std::optional<A>...>& out,
                std::index_sequence<I...>) {
  if (values.size() != sizeof...(A)) {
    engine::Log::Error("Invalid amount of args to execute the funcion " + name);
    return false;
  }
  bool ok = true;
  const auto one = [&](auto& slot, const QAValue& value, std::string_view typeName) {
    using T = typename std::decay_t<decltype(slot)>::value_type;
    if (!ok) return;
    slot = ArgTraits<T>::From(value);
    if (!slot) {
      engine::Log::Error("QATools: an argument of " + name + " is not a " + std::string(typeName));
      ok = false;
    }
  };
  (one(std::get<I>(out), values[I], ArgTraits<A>::kTypeName), ...);
  (void)one;  // a command without parameters
  return ok;
}

template <class R, class... A>
auto Caller(std::string name, R (*fn)(A...)) {
  return [name = std::move(name), fn](const std::vector<QAValue>& values) -> std::optional<R> {
    std::tuple<std::optional<std::decay_t<A>>...> converted;
    if (!ConvertAll<std::decay_t<A>...>(name, values, converted, std::index_sequence_for<A...>{})) return std::nullopt;
    return std::apply([fn](auto&... v) { return fn(std::move(*v)...); }, converted);
  };
}

template <class... A>
auto VoidCaller(std::string name, void (*fn)(A...)) {
  return [name = std::move(name), fn](const std::vector<QAValue>& values) {
    std::tuple<std::optional<std::decay_t<A>>...> converted;
    if (!ConvertAll<std::decay_t<A>...>(name, values, converted, std::index_sequence_for<A...>{})) return;
    std::apply([fn](auto&... v) { fn(std::move(*v)...); }, converted);
  };
}

// A coroutine of its own, so the frame holds copies rather than the caller's closure.
template <class F>
engine::Task<std::string> AwaitText(F call, std::vector<QAValue> values) {
  auto task = call(values);
  if (!task) co_return std::string();
  co_return co_await std::move(*task);
}

}  // namespace detail

// The typed wrapper: a plain function enters the registry with the type names of its parameters
// and a caller that converts each value to the parameter's type. `name` is the function's own
// name, used in the conversion messages.
template <class R, class... A>
QAToolsCommand MakeCommand(std::string name, R (*fn)(A...), std::vector<Declaration> declarations) {
  QAToolsCommand command;
  command.name = name;
  command.parameterTypeNames = {std::string(ArgTraits<std::decay_t<A>>::kTypeName)...};
  command.declarations = std::move(declarations);
  if constexpr (std::is_void_v<R>) {
    command.run = detail::VoidCaller(name, fn);
  } else if constexpr (std::is_same_v<R, engine::Task<std::string>>) {
    auto call = detail::Caller(name, fn);
    command.text = [call](const std::vector<QAValue>& values) { return detail::AwaitText(call, values); };
  } else {
    static_assert(std::is_same_v<R, double>, "a QA command returns nothing, a Task<std::string> or a double");
    auto call = detail::Caller(name, fn);
    command.number = [call](const std::vector<QAValue>& values) { return call(values).value_or(0.0); };
  }
  return command;
}

}  // namespace QAToolsPanel

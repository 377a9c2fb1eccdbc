/*
 * Turns each declaration into something the panel can call. The constructors copy the declared
 * settings next to a shared command, and the calls go to that command's run, text or number
 * function depending on the kind of row. Arguments are either fixed by the declaration or, for
 * input rows, converted from typed texts, where one failure drops the whole call. Labels are kept
 * up to date by a coroutine that loops while its text element exists.
 */
#include "qa/qa_tools_infos.h"

#include <string>
#include <string_view>

#include "engine/awaitables.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/text.h"

namespace QAToolsPanel {

namespace {

// A command may have no run function; the click then only logs its name.
void Run(const QAToolsCommand& command, const std::vector<QAValue>& args) {
  if (!command.run) {
    engine::Log::Error("QATools: " + command.name + " cannot run from a button");
    return;
  }
  command.run(args);
}

}  // namespace

QAToolsButtonInfo::QAToolsButtonInfo(std::shared_ptr<const QAToolsCommand> command,
                                     const QAToolsButtonAttribute& declaration)
    : QAToolsBaseInfo(std::move(command), declaration.Arguments),
      color{declaration.ColorR, declaration.ColorG, declaration.ColorB, 1},
      buttonName(declaration.ButtonName) {}

void QAToolsButtonInfo::Invoke() const { Run(*methodInfo, args); }

QAToolsCategoryLevelButtonInfo::QAToolsCategoryLevelButtonInfo(std::shared_ptr<const QAToolsCommand> command,
                                                               const QAToolsCategoryLevelButtonAttribute& declaration)
    : methodInfo(std::move(command)), args(declaration.Arguments) {}

void QAToolsCategoryLevelButtonInfo::Invoke() const { Run(*methodInfo, args); }

QAToolsInputTextInfo::QAToolsInputTextInfo(std::shared_ptr<const QAToolsCommand> command,
                                           const QAToolsInputText& declaration)
    : QAToolsBaseInfo(std::move(command), {}), color{declaration.r, declaration.g, declaration.b, 1},
      name(declaration.name) {
  // Read through methodInfo because the command parameter has already been moved into the base.
  const auto& typeNames = methodInfo->parameterTypeNames;
  // Sized before the loop, so there is one kind per parameter even when the loop breaks early. For
  // (Fruit, double) it stops at Fruit and both entries stay Int.
  argTypes.assign(typeNames.size(), ArgTypes::Int);
  for (std::size_t i = 0; i < typeNames.size(); ++i) {
    const auto kind = ArgTypeFromTypeName(typeNames[i]);
    if (!kind) {
      engine::Log::Error("Type " + typeNames[i] + " not implemented");
      supported = false;
      break;
    }
    argTypes[i] = *kind;
  }
}

std::optional<std::vector<QAValue>> QAToolsInputTextInfo::TryToConvertArgs(const std::vector<std::string>& texts) const {
  // Checked first because the loop below indexes argTypes by the position of the text.
  if (texts.size() != argTypes.size()) {
    engine::Log::Write(engine::LogType::Log, "Invalid amount of args to execute the funcion " + methodInfo->name);
    return std::nullopt;
  }
  std::vector<QAValue> values;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    auto value = ConvertText(texts[i], argTypes[i]);
    // The first failure ends the conversion: for "5", "x" the converted 5 is discarded, and later
    // texts are neither tried nor reported.
    if (!value) {
      engine::Log::Error("Could not convert " + texts[i] + " to " + std::string(ArgTypeSuffix(argTypes[i])));
      return std::nullopt;
    }
    values.push_back(std::move(*value));
  }
  return values;
}

void QAToolsInputTextInfo::Invoke(const std::vector<std::string>& texts) const {
  // Must come before the conversion. The kinds left at Int are only fillers, so a text such as "0"
  // would convert and reach the command as the wrong type.
  if (!supported) {
    engine::Log::Error("QATools: " + methodInfo->name + " takes a parameter type the panel cannot type");
    return;
  }
  if (auto values = TryToConvertArgs(texts)) Run(*methodInfo, *values);
}

QAToolsLabelInfo::QAToolsLabelInfo(std::shared_ptr<const QAToolsCommand> command, const QAToolsLabel& declaration)
    : methodInfo(std::move(command)), args(declaration.Arguments),
      color{declaration.r, declaration.g, declaration.b, 0.9f}, updateDelay(declaration.UpdateFrequency) {}

engine::Task<std::string> QAToolsLabelInfo::GetValue() const {
  if (!methodInfo->text) {
    engine::Log::Error("QATools: " + methodInfo->name + " gives no text for a label");
    // An already written coroutine keeps the result awaitable for the caller. The lambda must stay
    // without captures, as the closure is gone once this statement ends while the task may live
    // on.
    return [] () -> engine::Task<std::string> { co_return std::string(); }();
  }
  return methodInfo->text(args);
}

// Info and both handles are taken by value so that the coroutine frame owns them across its waits;
// references could dangle after the first suspension.
engine::Task<void> QAToolsLabelInfo::PropertyDrawUpdate(std::shared_ptr<const QAToolsLabelInfo> info,
                                                        engine::Handle<engine::Text> text,
                                                        engine::Handle<engine::RectTransform> background,
                                                        std::stop_token token) {
  while (text) {
    // A hidden row does not run its command but keeps looping, so it picks up again at the first
    // turn after it is shown.
    if (text->gameObject()->ActiveInHierarchy()) {
      const std::string value = co_await info->GetValue();
      // The element may have been destroyed while the command was awaited, so the handle is tested
      // again before use.
      if (!text) co_return;
      text->SetText(value);
      if (auto* rect = background.Get()) {
        auto* own = engine::RectTransform::Of(text->gameObject());
        // Measured after SetText, since the height depends on the new text: a preferred height of
        // 100 gives a background of 120.
        rect->SetSizeDelta({own->Size().x, text->PreferredHeight() + 20});
      }
    }
    // Outside the activity check on purpose: without a wait, a hidden row would loop without ever
    // giving up control. Scaled time means that a time scale of 0 holds the refresh.
    co_await engine::Delay(info->updateDelay, engine::TimeKind::Scaled, token);
  }
}

}  // namespace QAToolsPanel

namespace Widgets::KeyboardShortcut {
QAToolsKeyboardShortcutInfo::QAToolsKeyboardShortcutInfo(std::shared_ptr<const QAToolsPanel::QAToolsCommand> command,
                                                         const QAToolsKeyboardShortcutAttribute& declaration)
    : QAToolsBaseInfo(std::move(command), {}), Key(declaration.Key), Description(declaration.Description) {}

// Run sits in an unnamed namespace, yet the qualified name finds it within this source file.
void QAToolsKeyboardShortcutInfo::Invoke() const { QAToolsPanel::Run(*methodInfo, args); }
}  // namespace Widgets::KeyboardShortcut

namespace Widgets::CreditsButton {
QAToolsCreditsButtonInfo::QAToolsCreditsButtonInfo(std::shared_ptr<const QAToolsPanel::QAToolsCommand> command,
                                                   const QAToolsCreditsButtonAttribute& declaration)
    : CreditId(declaration.CreditId), UpdateFrequency(declaration.UpdateFrequency), methodInfo(std::move(command)) {}

void QAToolsCreditsButtonInfo::Invoke(const std::string& creditId, double value) const {
  // The new total that the command returns is dropped here; the row gets it from GetValue.
  if (methodInfo->number) methodInfo->number({QAToolsPanel::QAValue(creditId), QAToolsPanel::QAValue(value)});
}

// Reads the credit by calling the command with a step of 0, so the command must return the total
// and change nothing for 0. Without a number function the value is 0.
double QAToolsCreditsButtonInfo::GetValue() const {
  return methodInfo->number ? methodInfo->number({QAToolsPanel::QAValue(CreditId), QAToolsPanel::QAValue(0.0)}) : 0.0;
}
}  // namespace Widgets::CreditsButton

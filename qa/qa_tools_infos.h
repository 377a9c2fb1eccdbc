#pragma once

// The descriptors the host builds, one per declaration: each turns a declaration into a call.

#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/input.h"
#include "engine/task.h"
#include "engine/vector.h"
#include "qa/qa_tools_command.h"

namespace engine {
class GameObject;
class Text;
class RectTransform;
}  // namespace engine

namespace QAToolsPanel {

class QAToolsBaseInfo {
 public:
  QAToolsBaseInfo(std::shared_ptr<const QAToolsCommand> methodInfo, std::vector<QAValue> args)
      : methodInfo(std::move(methodInfo)), args(std::move(args)) {}
  const QAToolsCommand& MethodInfo() const { return *methodInfo; }

 protected:
  std::shared_ptr<const QAToolsCommand> methodInfo;
  std::vector<QAValue> args;
};

class QAToolsButtonInfo : public QAToolsBaseInfo {
 public:
  QAToolsButtonInfo(std::shared_ptr<const QAToolsCommand> command, const QAToolsButtonAttribute& declaration);
  engine::Color Color() const { return color; }
  const std::string& ButtonName() const { return buttonName; }
  void Invoke() const;

 private:
  engine::Color color;
  std::string buttonName;
};

class QAToolsCategoryLevelButtonInfo {
 public:
  QAToolsCategoryLevelButtonInfo(std::shared_ptr<const QAToolsCommand> command,
                                 const QAToolsCategoryLevelButtonAttribute& declaration);
  const QAToolsCommand& MethodInfo() const { return *methodInfo; }
  void Invoke() const;

 private:
  std::shared_ptr<const QAToolsCommand> methodInfo;
  std::vector<QAValue> args;
};

class QAToolsInputTextInfo : public QAToolsBaseInfo {
 public:
  // Maps each parameter's type name to its kind; at the first unsupported one logs
  // "Type X not implemented", and that parameter and later ones keep Int. Such a row never runs.
  QAToolsInputTextInfo(std::shared_ptr<const QAToolsCommand> command, const QAToolsInputText& declaration);
  engine::Color Color() const { return color; }
  const std::vector<QAToolsPanel::ArgTypes>& ArgTypes() const { return argTypes; }
  const std::string& Name() const { return name; }
  bool Supported() const { return supported; }

  // The typed texts converted by kind; none (with the reason logged) when they do not all convert.
  std::optional<std::vector<QAValue>> TryToConvertArgs(const std::vector<std::string>& texts) const;
  void Invoke(const std::vector<std::string>& texts) const;

 private:
  std::vector<QAToolsPanel::ArgTypes> argTypes;
  engine::Color color;
  std::string name;
  bool supported = true;
};

class QAToolsLabelInfo {
 public:
  QAToolsLabelInfo(std::shared_ptr<const QAToolsCommand> command, const QAToolsLabel& declaration);
  engine::Color Color() const { return color; }
  const std::vector<QAValue>& ArgList() const { return args; }
  const QAToolsCommand& MethodInfo() const { return *methodInfo; }
  float UpdateFrequency() const { return updateDelay; }

  engine::Task<std::string> GetValue() const;
  // The refresh routine of a label row: while the row is active, the command's text goes into
  // `text` and `background`, an element with fixed
  // anchors, takes the text's width and its rendered height plus 20; then it waits
  // updateDelay seconds of game time.
  static engine::Task<void> PropertyDrawUpdate(std::shared_ptr<const QAToolsLabelInfo> info,
                                               engine::Handle<engine::Text> text,
                                               engine::Handle<engine::RectTransform> background, std::stop_token token);

 private:
  std::shared_ptr<const QAToolsCommand> methodInfo;
  std::vector<QAValue> args;
  engine::Color color;
  float updateDelay = 1;
};

}  // namespace QAToolsPanel

namespace Widgets::KeyboardShortcut {
class QAToolsKeyboardShortcutInfo : public QAToolsPanel::QAToolsBaseInfo {
 public:
  QAToolsKeyboardShortcutInfo(std::shared_ptr<const QAToolsPanel::QAToolsCommand> command,
                              const QAToolsKeyboardShortcutAttribute& declaration);
  engine::KeyCode Key;
  std::string Description;
  void Invoke() const;
};
}  // namespace Widgets::KeyboardShortcut

namespace Widgets::CreditsButton {
class QAToolsCreditsButtonInfo {
 public:
  QAToolsCreditsButtonInfo(std::shared_ptr<const QAToolsPanel::QAToolsCommand> command,
                           const QAToolsCreditsButtonAttribute& declaration);
  std::string CreditId;
  float UpdateFrequency = 1;
  void Invoke(const std::string& creditId, double value) const;
  double GetValue() const;

 private:
  std::shared_ptr<const QAToolsPanel::QAToolsCommand> methodInfo;
};
}  // namespace Widgets::CreditsButton

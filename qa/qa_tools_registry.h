#pragma once

#include <memory>
#include <string>
#include <vector>

#include "qa/qa_tools_command.h"

namespace QAToolsPanel {

// Every QA command with its declarations, in registration order. Registration is explicit: each
// command set has a Register function that start-up calls in a development build.
class QAToolsRegistry {
 public:
  template <class R, class... A>
  void Add(std::string name, R (*fn)(A...), std::vector<Declaration> declarations) {
    Add(MakeCommand(std::move(name), fn, std::move(declarations)));
  }
  void Add(QAToolsCommand command);

  const std::vector<std::shared_ptr<const QAToolsCommand>>& Commands() const { return commands; }
  // The categories of every declaration, each once, in the order they were first registered.
  std::vector<std::string> Categories() const;

 private:
  std::vector<std::shared_ptr<const QAToolsCommand>> commands;
};

}  // namespace QAToolsPanel

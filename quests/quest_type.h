#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <typeindex>
#include <utility>

#include "quests/i_quest.h"

namespace Quests {

// A quest class that configuration entries may ask for, with the way to make an instance of it.
class QuestType {
 public:
  using Factory = std::function<std::shared_ptr<IQuest>()>;

  template <typename T>
    requires std::derived_from<T, IQuest> && std::default_initializable<T>
  static QuestType Of() {
    return QuestType(typeid(T), [] { return std::make_shared<T>(); });
  }

  // A factory may give null; the quest is then not created.
  QuestType(std::type_index type, Factory factory) : type(type), factory(std::move(factory)) {}

  std::type_index Type() const { return type; }
  std::shared_ptr<IQuest> CreateInstance() const { return factory ? factory() : nullptr; }

 private:
  std::type_index type;
  Factory factory;
};

}  // namespace Quests

#include "engine/templates.h"

#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace engine {

Templates* Templates::Current() {
  Runtime* runtime = Runtime::Current();
  if (runtime == nullptr || runtime->templates_ == nullptr) {
    Log::Error("Templates: no runtime");
    return nullptr;
  }
  return runtime->templates_.get();
}

void Templates::Register(std::string name, Builder builder) {
  if (Templates* self = Current()) self->builders_[std::move(name)] = std::move(builder);
}

GameObject* Templates::Instantiate(std::string_view name, GameObject* parent) {
  Templates* self = Current();
  if (self == nullptr) return nullptr;
  auto it = self->builders_.find(name);
  if (it == self->builders_.end()) {
    Log::Error("Templates::Instantiate: no template named '" + std::string(name) + "'");
    return nullptr;
  }
  // A copy: the builder may register templates itself.
  const Builder builder = it->second;
  Runtime* runtime = Runtime::Current();
  runtime->SuspendWake();
  Handle<GameObject> root = GameObject::Create(std::string(name) + "(Clone)", parent);
  bool built = true;
  try {
    builder(*root);
  } catch (...) {
    Log::CurrentException();
    built = false;
  }
  if (!built && root) {
    // Inactive, the partial tree never wakes before its destruction at the end of the frame.
    root->SetActive(false);
    Object::Destroy(root.Get());
  }
  runtime->ResumeWake();
  return built ? root.Get() : nullptr;
}

}  // namespace engine

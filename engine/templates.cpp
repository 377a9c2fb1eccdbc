/*
 * Looks up a builder by name in the current runtime and runs it on a newly created root while
 * waking is suspended. With no current runtime the answer is false or null and nothing is logged.
 */
#include "engine/templates.h"

#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace engine {

bool Templates::IsRegistered(std::string_view name) {
  Templates* self = Current();
  return self != nullptr && static_cast<bool>(self->Find(name));
}

GameObject* Templates::Instantiate(std::string_view name, GameObject* parent) {
  Templates* self = Current();
  if (self == nullptr) return nullptr;
  const Builder builder = self->Find(name);
  if (!builder) {
    Log::Error("Templates::Instantiate: no template named '" + std::string(name) + "'");
    return nullptr;
  }
  Runtime* runtime = Runtime::Current();
  // Must be paired with ResumeWake below, so the builder's exceptions are caught here and not
  // passed on to the caller.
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

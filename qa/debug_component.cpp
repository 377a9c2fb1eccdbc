#include "qa/debug_component.h"

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/object.h"

void DebugComponent::Awake() {
  if (!engine::Application::IsDevelopmentBuild()) engine::Object::Destroy(gameObject());
}

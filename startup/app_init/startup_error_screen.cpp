/*
 * Builds the failure screen in code on one root object: a canvas, a full-size backdrop, the fixed
 * title, the failure's step and message, and a button that quits. The component is added last, and
 * the returned pointer stands for the finished screen.
 */
#include "startup/app_init/startup_error_screen.h"

#include "engine/application.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/object.h"
#include "engine/text.h"
#include "startup/app_init/app_initializer.h"
#include "engine/ui_elements.h"
#include "startup/app_init/startup_ui.h"

namespace Plumvale2 {

StartupErrorScreen* StartupErrorScreen::Show(const StartupFailure& failure) {
  engine::GameObject* root = engine::GameObject::Create(kObjectName);
  engine::Object::DontDestroyOnLoad(root);
  // 900 is above the application popups' 100, so an open popup cannot cover this screen.
  root->AddComponent<engine::Canvas>()->SetSortingOrder(kSortingOrder);
  engine::ui::Stretched("Background", root)->AddComponent<engine::Image>()->SetColor(engine::Color::FromBytes(60, 24, 24));
  StartupUi::AddText(engine::ui::Element(kTitleText, root, {0, 420}, {1000, 200}), kTitle, 72);
  StartupUi::AddText(engine::ui::Element(kStepText, root, {0, 200}, {1000, 140}), failure.step, 48);
  // Wrapping is switched on for the message alone, so a long cause breaks inside its 1000-wide
  // box.
  StartupUi::AddText(engine::ui::Element(kMessageText, root, {0, -20}, {1000, 300}), failure.message, 44)->SetWrap(true);
  auto* quit = StartupUi::AddButton(kQuitButton, root, {0, -400}, {420, 160}, "Quit");
  quit->onClick.Add([] { engine::Application::Quit(); });
  return root->AddComponent<StartupErrorScreen>();
}

}  // namespace Plumvale2

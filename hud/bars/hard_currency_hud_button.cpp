/*
 * Links the counter's button to the bottom bar's way to the shop. The bar is looked up at each
 * tap, so none is held, and a tap with no bar does nothing.
 */
#include "hud/bars/hard_currency_hud_button.h"

#include "engine/button.h"
#include "engine/log.h"
#include "engine/object.h"
#include "hud/bars/bottom_hud.h"

namespace Plumvale2::Hud {

void HardCurrencyHudButton::Start() {
  if (auto* button = GetComponent<engine::Button>()) {
    click = button->onClick.Add([] { OnClick(); });
  } else {
    engine::Log::Error("HardCurrencyHudButton: no Button on '" + gameObject()->Name() + "'; the shortcut does nothing");
  }
}

// Ends the subscription made in Start.
void HardCurrencyHudButton::OnDestroy() { click.Reset(); }

void HardCurrencyHudButton::OnClick() {
  if (BottomHud* bottomHud = engine::Object::FindObjectOfType<BottomHud>()) bottomHud->OpenShopFromAnyState();
}

}  // namespace Plumvale2::Hud

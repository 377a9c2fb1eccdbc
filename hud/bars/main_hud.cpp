/*
 * Ties a HudController to the component's life: its mediator callbacks are added in Start and
 * removed in OnDestroy.
 */
#include "hud/bars/main_hud.h"

#include "hud/bars/hud_controller.h"
#include "tree_view/camera_scroller.h"

namespace Plumvale2::Hud {

MainHud::MainHud(Fx::CameraScroller* cameraScroller)
    : controller(std::make_unique<Controllers::HudController>(cameraScroller)) {}

MainHud::~MainHud() = default;

void MainHud::Start() { controller->Init(); }

void MainHud::OnDestroy() { controller->Destroy(); }

}  // namespace Plumvale2::Hud

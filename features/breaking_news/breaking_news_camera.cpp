/*
 * Turns rendering on and off through the culling mask, which is recorded even when the object has
 * no camera.
 */
#include "features/breaking_news/breaking_news_camera.h"

#include "engine/camera.h"
#include "engine/game_object.h"

namespace BreakingNews {

void BreakingNewsCamera::SetRenderEnable(bool enable) {
  cullingMask = enable ? kNewsLayerMask : 0;
  if (auto* camera = GetComponent<engine::Camera>()) camera->SetCullingMask(cullingMask);
}

}  // namespace BreakingNews

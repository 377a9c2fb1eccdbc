#pragma once

#include <cstdint>

#include "engine/component.h"

namespace BreakingNews {

// The game scene's news camera: it renders the first object layer while a cut-scene is told
// and nothing otherwise.
class BreakingNewsCamera : public engine::Component {
 public:
  static constexpr std::uint32_t kNewsLayerMask = 1;

  // True: culling mask 1 (the first layer only); false: 0.
  void SetRenderEnable(bool enable);
  std::uint32_t CullingMask() const { return cullingMask; }
  bool IsRendering() const { return cullingMask != 0; }

 private:
  // Mirrors the mask given to the camera on the same object.
  std::uint32_t cullingMask = 0;
};

}  // namespace BreakingNews

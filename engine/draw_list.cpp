#include "engine/draw_list.h"

#include <algorithm>
#include <vector>

#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/graphic.h"
#include "engine/particle_emitter.h"
#include "engine/sprite_renderer.h"

namespace engine {
namespace {

// Each live particle as a square of its size about its position, upright in the world and mapped
// to the screen through `projection`.
void AppendParticles(DrawList& list, const ParticleEmitter& emitter, const ICameraProjection& projection) {
  for (const Particle& p : emitter.Particles()) {
    if (p.size <= 0 || p.color.a <= 0) continue;
    const Vector2 o = projection.WorldToScreen(p.position);
    const ScreenFrame frame{o, projection.WorldToScreen(p.position + Vector3{1, 0, 0}) - o,
                            projection.WorldToScreen(p.position + Vector3{0, 1, 0}) - o};
    DrawCommand command;
    command.kind = DrawKind::Quad;
    command.source = emitter.gameObject()->Name();
    command.color = p.color;
    command.Place(frame, {-p.size / 2, -p.size / 2, p.size, p.size});
    const auto& k = command.corners;
    command.triangles = {{k[0], {0, 0}}, {k[1], {1, 0}}, {k[2], {1, 1}},
                         {k[0], {0, 0}}, {k[2], {1, 1}}, {k[3], {0, 1}}};
    list.Add(std::move(command));
  }
}

// A canvas seen as a projection, for the particles on it.
class CanvasProjection : public ICameraProjection {
 public:
  explicit CanvasProjection(const Canvas& canvas) : canvas_(canvas) {}
  Vector2 WorldToScreen(Vector3 world) const override { return canvas_.WorldToScreen(world); }

 private:
  const Canvas& canvas_;
};

// Canvas::ForEachGraphic's walk, with each object's particles after its graphics (before its
// children), so an emitter sits in draw order where its object does.
void WalkCanvas(DrawList& list, const Canvas& canvas, const CanvasProjection& projection, GameObject* go) {
  if (!go->ActiveSelf()) return;
  for (Graphic* g : go->GetComponents<Graphic>())
    if (g->IsActiveAndEnabled())
      detail::RunGuarded([&] { g->AppendDrawCommands(list, canvas.FrameOf(go->GetTransform())); });
  for (ParticleEmitter* e : go->GetComponents<ParticleEmitter>())
    if (e->IsActiveAndEnabled()) AppendParticles(list, *e, projection);
  for (GameObject* child : go->Children()) WalkCanvas(list, canvas, projection, child);
}

// Emitters on no canvas are in the world: seen through `camera` when it draws their layer, in
// the order they were enabled.
void AppendWorldParticles(DrawList& list, const Camera& camera) {
  for (ParticleEmitter* e : ParticleEmitter::LiveEmitters())
    if (Canvas::RootOf(e->gameObject()) == nullptr && camera.Draws(*e->gameObject())) AppendParticles(list, *e, camera);
}

// Whether a world-space canvas is drawn in the pass of `pass` (null: the pass of no camera, when
// there is no main camera). A canvas seen through an overlay camera is drawn in that camera's
// pass only; any other (a base camera, a plain projection, none) in the first pass. A camera
// that does not draw the canvas object's layer hides it.
bool InPass(const Canvas& canvas, const Camera* pass, bool firstPass) {
  const auto* camera = dynamic_cast<const Camera*>(canvas.WorldCamera());
  if (camera != nullptr && !camera->Draws(*canvas.gameObject())) return false;
  if (camera != nullptr && camera->RenderType() == CameraRenderType::Overlay) return camera == pass;
  return firstPass;
}

}  // namespace

DrawList DrawList::Build() {
  Canvas::ForceUpdateCanvases();
  DrawList list;
  const std::vector<Canvas*> roots = Canvas::RootCanvases();
  // The main camera, then the overlay cameras of its stack that are on, in stack order.
  std::vector<Camera*> passes;
  if (Camera* main = Camera::Main()) {
    passes.push_back(main);
    for (Camera* overlay : main->Stack())
      if (overlay->IsActiveAndEnabled()) passes.push_back(overlay);
  }
  const std::size_t passCount = std::max<std::size_t>(passes.size(), 1);
  for (std::size_t i = 0; i < passCount; ++i) {
    Camera* pass = i < passes.size() ? passes[i] : nullptr;
    // World sprites are seen through the main camera, behind its world-space canvases.
    if (i == 0 && pass != nullptr) SpriteRenderer::AppendAll(list, *pass);
    for (Canvas* canvas : roots)
      if (canvas->GetRenderMode() == RenderMode::WorldSpace && InPass(*canvas, pass, i == 0))
        WalkCanvas(list, *canvas, CanvasProjection(*canvas), canvas->gameObject());
    if (pass != nullptr) AppendWorldParticles(list, *pass);
  }
  for (Canvas* canvas : roots)
    if (canvas->GetRenderMode() == RenderMode::ScreenSpaceOverlay)
      WalkCanvas(list, *canvas, CanvasProjection(*canvas), canvas->gameObject());
  return list;
}

}  // namespace engine

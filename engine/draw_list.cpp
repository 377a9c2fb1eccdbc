#include "engine/draw_list.h"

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

// Emitters on no canvas are in the world: seen through the main camera (none, not seen), in the
// order they were enabled, between the world-space canvases and the overlay ones.
void AppendWorldParticles(DrawList& list) {
  const Camera* camera = Camera::Main();
  if (camera == nullptr) return;
  for (ParticleEmitter* e : ParticleEmitter::LiveEmitters())
    if (Canvas::RootOf(e->gameObject()) == nullptr) AppendParticles(list, *e, *camera);
}

}  // namespace

DrawList DrawList::Build() {
  Canvas::ForceUpdateCanvases();
  DrawList list;
  // World sprites stand behind everything on a canvas.
  if (const Camera* camera = Camera::Main()) SpriteRenderer::AppendAll(list, *camera);
  bool worldParticlesDrawn = false;
  for (Canvas* canvas : Canvas::RootCanvases()) {
    if (!worldParticlesDrawn && canvas->GetRenderMode() == RenderMode::ScreenSpaceOverlay) {
      AppendWorldParticles(list);
      worldParticlesDrawn = true;
    }
    WalkCanvas(list, *canvas, CanvasProjection(*canvas), canvas->gameObject());
  }
  if (!worldParticlesDrawn) AppendWorldParticles(list);
  return list;
}

}  // namespace engine

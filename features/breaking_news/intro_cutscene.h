#pragma once

#include "engine/animator.h"
#include "engine/handle.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace BreakingNews {

struct IntroCutsceneObjects {
  engine::Handle<engine::Animator> cutsceneAnimator;  // the game root's trigger "Intro"
};

inline constexpr const char* kIntroTimelinePath = "Configs/BreakingNews/Timelines/Intro";
inline constexpr const char* kTutorialTimelinePath = "Configs/BreakingNews/Timelines/Tutorial";

// The intro cut-scene, its TutorialTriggerComponent and the (hidden) tutorial, built into
// the game scene under `parent` (a screen-space canvas object the builder makes for it).
// The animator's trigger "Intro" shows the farmer and the sprout, whose timeline tells the intro
// clip; its end plays "IntroOutro", whose last events log "cutscene_end" and start the tutorial,
// which waits for the player's first swipe. A timeline that does not load is logged and skipped.
IntroCutsceneObjects BuildIntroCutscene(engine::Scene& scene, engine::GameObject& parent);
// The news camera (BreakingNewsCamera, rendering nothing until a news scene starts).
engine::GameObject& BuildNewsCamera(engine::Scene& scene);

}  // namespace BreakingNews

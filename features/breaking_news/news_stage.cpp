/*
 * Builds the flat shapes, labels and speaking actors that cut-scenes are staged with. The small
 * helpers create one element each, and Actor combines them into a body with a balloon, then adds
 * the animator, typewriter and DialogueController that make it talk. All balloons use one animator
 * controller, whose clips show, scale and hide the child called Bubble. The DialogueController
 * drives that state machine with the In and Out triggers and checks for its idle state by name.
 */
#include "features/breaking_news/news_stage.h"

#include "engine/alignment.h"
#include "engine/animation_clip.h"
#include "engine/animation_curve.h"
#include "engine/animator.h"
#include "engine/animator_controller.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/text.h"
#include "engine/typewriter.h"
#include "engine/ui_elements.h"
#include "features/breaking_news/dialogue_controller.h"
#include "foundation/game_services.h"
#include "localization/i_localization.h"

namespace BreakingNews {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {
// Lengths of the opening and closing clips; the scale curves and the final hide key use the same
// values, so each movement fills its clip exactly.
constexpr float kBalloonIn = 0.25f;
constexpr float kBalloonOut = 0.2f;
// The same for every actor, unlike the other parts, whose names start with the tag: the shared
// clips look for this one name under whichever balloon they play on.
constexpr const char* kBubble = "Bubble";
}  // namespace

GameObject* NewsStage::Element(const std::string& name, GameObject* parent, Vector2 position, Vector2 size) {
  return engine::ui::Element(name, parent, position, size);
}

GameObject* NewsStage::Stretched(const std::string& name, GameObject* parent) {
  return engine::ui::Stretched(name, parent);
}

GameObject* NewsStage::Rectangle(const std::string& name, GameObject* parent, Vector2 position, Vector2 size, Color color) {
  GameObject* go = Element(name, parent, position, size);
  auto* image = go->AddComponent<engine::Image>();
  image->SetColor(color);
  // Decoration must not catch touches meant for something beneath it.
  image->SetRaycastTarget(false);
  return go;
}

// Returns the text component, not its object, so a caller can go on to set wrapping or change the
// text.
engine::Text* NewsStage::Label(const std::string& name, GameObject* parent, Vector2 position, Vector2 size,
                               float fontSize, Color color, const std::string& text) {
  auto* label = Element(name, parent, position, size)->AddComponent<engine::Text>();
  label->SetFontSize(fontSize);
  label->SetAlignment(engine::Alignment::MiddleCenter);
  label->SetColor(color);
  label->SetRaycastTarget(false);
  label->SetText(text);
  return label;
}

// Looks the text up once and returns a plain string, so a label made from it is not updated here
// if the language changes later. Without a localization service the key itself is returned.
std::string NewsStage::Localized(const std::string& key) {
  auto localization = ServiceLocator::GameServices::GetService<Plumvale2::Localization::ILocalization>();
  return localization ? localization->Get(key) : key;
}

DialogueController* NewsStage::Actor(const std::string& tag, GameObject* parent, const ActorLook& look) {
  GameObject* actor = Element(tag, parent, look.position, {200, 320});
  // DialogueController compares this tag with the actor named in each line, so without it the
  // actor would never speak.
  actor->SetTag(tag);
  Rectangle(tag + "Body", actor, {0, -60}, {170, 200}, look.body);
  Rectangle(tag + "Head", actor, {0, 100}, {110, 110}, look.head);
  Rectangle(tag + "EyeLeft", actor, {-22, 110}, {14, 14}, Color::FromBytes(30, 30, 30));
  Rectangle(tag + "EyeRight", actor, {22, 110}, {14, 14}, Color::FromBytes(30, 30, 30));

  // The balloon object carries the animator and stays active, while its Bubble child is what the
  // clips switch on and off.
  GameObject* balloon = Element(tag + "Balloon", actor, look.balloonAt, {460, 200});
  auto* animator = balloon->AddComponent<engine::Animator>(BalloonController());
  GameObject* bubble = Rectangle(kBubble, balloon, {0, 0}, {460, 200}, Color::FromBytes(255, 255, 250));
  // Puts the tail on the side facing the actor: a balloon offset of 240 to the right gives -150,
  // the left part of the bubble, and an offset of -180 gives 150. An offset of exactly 0 also
  // gives 150.
  Rectangle(tag + "BalloonTail", bubble, {look.balloonAt.x > 0 ? -150.0f : 150.0f, -110}, {40, 40},
            Color::FromBytes(255, 255, 250));
  auto* text = Label(tag + "BalloonText", bubble, {0, 0}, {420, 170}, 34, Color::FromBytes(30, 30, 40), "");
  text->SetWrap(true);
  // Starts out as the speech_hidden clip leaves it, so an empty bubble does not show before the
  // animator first runs.
  bubble->SetActive(false);

  // The callback keeps a bare pointer to the text, which works because both belong to the same
  // actor. The typewriter sits on the actor, not in the bubble, so hiding the bubble does not
  // deactivate it.
  auto* typewriter = actor->AddComponent<engine::Typewriter>([text](const std::string& shown) { text->SetText(shown); });
  return actor->AddComponent<DialogueController>(typewriter, animator, text);
}

std::shared_ptr<const engine::AnimatorController> NewsStage::BalloonController() {
  // Built on first use and shared by all actors; each actor's own Animator plays it.
  static const std::shared_ptr<const engine::AnimatorController> controller = [] {
    auto hidden = std::make_shared<engine::AnimationClip>("speech_hidden", 0.1f);
    auto in = std::make_shared<engine::AnimationClip>("speech_in", kBalloonIn);
    auto idle = std::make_shared<engine::AnimationClip>("speech_idle", 0.1f, true);
    auto out = std::make_shared<engine::AnimationClip>("speech_out", kBalloonOut);
    hidden->AddActiveKey(kBubble, 0, false);
    in->AddActiveKey(kBubble, 0, true);
    // Grows from 0.2 to full size over 0.25, so halfway, at 0.125, the scale is 0.6. The vertical
    // track matches it to keep the proportions.
    in->AddTrack(kBubble, engine::AnimatedProperty::LocalScaleX, engine::AnimationCurve::Linear(0, 0.2f, kBalloonIn, 1));
    in->AddTrack(kBubble, engine::AnimatedProperty::LocalScaleY, engine::AnimationCurve::Linear(0, 0.2f, kBalloonIn, 1));
    idle->AddActiveKey(kBubble, 0, true);
    // Holds the scale at 1 while the balloon rests open.
    idle->AddTrack(kBubble, engine::AnimatedProperty::LocalScaleX, engine::AnimationCurve::Constant(0, 0.1f, 1));
    idle->AddTrack(kBubble, engine::AnimatedProperty::LocalScaleY, engine::AnimationCurve::Constant(0, 0.1f, 1));
    out->AddActiveKey(kBubble, 0, true);
    // Hidden only at the very end, so that the shrinking can be seen; the Bubble key at 0 keeps it
    // active until then.
    out->AddActiveKey(kBubble, kBalloonOut, false);
    out->AddTrack(kBubble, engine::AnimatedProperty::LocalScaleX, engine::AnimationCurve::Linear(0, 1, kBalloonOut, 0.2f));
    out->AddTrack(kBubble, engine::AnimatedProperty::LocalScaleY, engine::AnimationCurve::Linear(0, 1, kBalloonOut, 0.2f));
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddParameter("In", engine::AnimatorParameterType::Trigger);
    c->AddParameter("Out", engine::AnimatorParameterType::Trigger);
    c->AddState("speech_hidden", hidden);
    c->AddState("speech_in", in);
    // This name must equal DialogueController::IDLE_STATE_NAME, or the controller would never find
    // the balloon at rest and would not close it.
    c->AddState("speech_idle", idle);
    c->AddState("speech_out", out);
    // The states form a ring: hidden, in, idle, out and back to hidden. In leads somewhere only
    // from hidden and Out only from idle, while the two moving states end by themselves after one
    // full play. Opening takes 0.25, well within the controller's default wait of 2 seconds before
    // the text.
    c->AddTransition("speech_hidden", "speech_in").If("In");
    c->AddTransition("speech_in", "speech_idle").ExitTime(1);
    c->AddTransition("speech_idle", "speech_out").If("Out");
    c->AddTransition("speech_out", "speech_hidden").ExitTime(1);
    return c;
  }();
  return controller;
}

}  // namespace BreakingNews

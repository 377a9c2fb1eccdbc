#include "startup/game_scene/game_scene_builder.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/camera.h"
#include "engine/camera_brain.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/random.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/sprite_renderer.h"
#include "engine/templates.h"
#include "engine/text.h"
#include "engine/virtual_camera.h"
#include "features/breaking_news/intro_cutscene.h"
#include "features/little_bird/little_bird_services.h"
#include "features/little_bird/little_bird_spawner.h"
#include "features/ui/feature_screens_builder.h"
#include "features/ui/landmarks_ui.h"
#include "features/ui/power_rain_ui.h"
#include "foundation/game_services.h"
#include "foundation/i_event_manager.h"
#include "gacha/ui/phone_ui.h"
#include "gacha/ui/phone_ui_builder.h"
#include "hud/bars/bottom_hud.h"
#include "hud/bars/hud_bars_builder.h"
#include "hud/bars/top_hud.h"
#include "hud/branch_status/branch_status_templates.h"
#include "hud/upgrade/upgrade_panel_builder.h"
#include "overseers/ui/overseer_screen_builder.h"
#include "overseers/ui/overseer_screen_ui.h"
#include "quests/ui/quest_panel_services.h"
#include "quests/ui/quests_panel.h"
#include "quests/ui/quests_panel_ui.h"
#include "shop/ui/shop_button.h"
#include "shop/ui/shop_panel_builder.h"
#include "shop/ui/shop_ui.h"
#include "shop/ui/shop_ui_services.h"
#include "startup/game_scene/game_root.h"
#include "startup/game_scene/user_id_text.h"
#include "startup/get_main_camera_to_canvas.h"
#include "startup/plumvale_ui.h"
#include "startup/stack_camera_to_main_camera.h"
#include "tree_view/builder/tree_base_position.h"
#include "tree_view/builder/tree_trunk_templates.h"
#include "tree_view/builder/visual_tree.h"
#include "tree_view/builder/visual_tree_controller.h"
#include "tree_view/camera_scroller.h"
#include "tree_view/input/input_manager.h"
#include "tree_view/pool/object_pool.h"
#include "tree_view/views/tree_view_templates.h"

namespace Plumvale2::GameSceneBuilder {
namespace {

// Where each camera looks and how far it sees. Every branch's upgrade button and the grow button
// of the tier in view must sit between the top bar and the upgrade panel's controls
// (game_scene_upgrade_reach_test.cpp): the first stage fits the near view; from the second on a
// tier is seen whole from farther away, which also keeps the second stage's boughs clear of the
// quest panel. Stage camera 3 shows the grown first tier.
struct CameraView {
  float y;
  float size;
};
constexpr float kViewSize = 8;
constexpr float kGrownViewSize = 12;
constexpr CameraView kStageViews[] = {
    {-1, kViewSize}, {0.75f, kGrownViewSize}, {0.75f, kGrownViewSize}, {0.75f, kGrownViewSize}};
constexpr CameraView kTierViews[] = {{17.5f, kGrownViewSize}, {34, kGrownViewSize}};
static_assert(std::size(kStageViews) == kStageCameraCount && std::size(kTierViews) == kTierCameraCount);
// Stage cameras rank by stage (the later one is live); every tier camera above them all.
constexpr int kStagePriority = 10;
constexpr int kTierPriority = 20;
// Relative to the main camera: left of the widest portrait view (13.5 units), high in the sky, at z 0.
constexpr engine::Vector3 kLittleBirdSpawnerPosition{-7.5f, 4.5f, 10};

// The tree, scaled so a branch and its mirror fit the portrait view; the first root stands near
// the bottom of the first stage camera's view.
constexpr float kTreeScale = 0.8f;
constexpr engine::Vector3 kTreeBase{0, -6.6f, 0};
// One sky per tier, behind everything in the world: (bottom, height) of the band it covers, at
// least as wide as the farthest view; where two overlap the later tier's is drawn over the
// earlier one's.
constexpr int kSkyOrder = -100;
constexpr float kSkyAspect = 1080.0f / 1920.0f;
struct SkyBand {
  float bottom;
  float height;
};
constexpr SkyBand kSkies[] = {{-8.5f, 23}, {14.5f, 24}, {31, 24}};

void Stretch(engine::GameObject& go) {
  engine::RectTransform* rt = engine::RectTransform::Of(&go);
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetSizeDelta({0, 0});
}

engine::GameObject& ScreenCanvas(engine::Scene& scene, const char* name, int sortingOrder) {
  engine::GameObject* go = scene.CreateObject(name);
  go->AddComponent<engine::Canvas>()->SetSortingOrder(sortingOrder);
  return *go;
}

engine::VirtualCamera* VirtualCamera(engine::GameObject& parent, const std::string& name, CameraView view, int priority) {
  engine::GameObject* go = engine::GameObject::Create(name, &parent);
  go->GetTransform().SetPosition({0, view.y, -10});
  auto* camera = go->AddComponent<engine::VirtualCamera>();
  camera->SetPriority(priority);
  camera->SetOrthographicSize(view.size);
  go->SetActive(false);  // the camera scroller switches them on
  return camera;
}

// Stand-ins for the intro cut-scene and the news camera, until those are wired here.
// The news camera draws over the main camera's picture, as an overlay of its stack.
void StackOnMainCamera(engine::GameObject& go) {
  if (auto* camera = go.GetComponent<engine::Camera>()) camera->SetRenderType(engine::CameraRenderType::Overlay);
  go.AddComponent<StackCameraToMainCamera>();
}

// An object below `root` (or `root` itself) by name.
engine::GameObject* Below(engine::GameObject& root, const std::string& name) {
  if (root.Name() == name) return &root;
  for (engine::GameObject* child : root.Children())
    if (engine::GameObject* found = Below(*child, name)) return found;
  return nullptr;
}

// The templates the tree's data names, in the runtime the scene is built in.
void RegisterTreeTemplates() {
  Tree::TrunkTemplates::Register();
  Tree::TreeViewTemplates::Register();
  GameEconomy::UI::BranchStatusTemplates::Register();
}

constexpr float kQuestsPanelScale = 0.6f;
constexpr engine::Vector2 kQuestsPanelCorner{20, -300};  // from the screen's upper left corner

void Build(engine::Scene& scene) {
  RegisterTreeTemplates();
  // 1. The game root (its animator is wired once the intro exists, below).
  auto* root = scene.CreateObject(kGameRoot)->AddComponent<GameRoot>();

  // 2. The main camera and its brain.
  engine::GameObject* mainCamera = scene.CreateObject(kMainCamera);
  mainCamera->SetTag("MainCamera");
  mainCamera->GetTransform().SetPosition({0, 0, -10});
  mainCamera->AddComponent<engine::Camera>()->SetOrthographicSize(kViewSize);
  mainCamera->AddComponent<engine::CameraBrain>();

  // 3. Four stage cameras, two tier cameras.
  engine::GameObject* rig = scene.CreateObject(kVirtualCameras);
  std::vector<engine::VirtualCamera*> stageCameras, tierCameras;
  for (int i = 0; i < kStageCameraCount; ++i)
    stageCameras.push_back(VirtualCamera(*rig, kStageCameraPrefix + std::to_string(i), kStageViews[i],
                                         kStagePriority + i));
  for (int k = 1; k <= kTierCameraCount; ++k)
    tierCameras.push_back(VirtualCamera(*rig, kTierCameraPrefix + std::to_string(k), kTierViews[k - 1],
                                        kTierPriority + k));

  // 4. The camera scroller and its flash.
  engine::GameObject& flashCanvas = ScreenCanvas(scene, kFlashCanvas, kFlashSortingOrder);
  engine::GameObject* flashObject = engine::GameObject::Create(kFlashImage, &flashCanvas);
  Stretch(*flashObject);
  auto* flash = flashObject->AddComponent<engine::Image>();
  flash->SetColor({1, 1, 1, 0});
  flash->SetRaycastTarget(false);
  auto* scroller = scene.CreateObject(kCameraScroller)->AddComponent<Fx::CameraScroller>();
  scroller->SetVirtualCameras(stageCameras);
  scroller->SetTierVirtualCameras(tierCameras);
  scroller->SetFlashSprite(flash);

  // 5. The world canvas, seen through the main camera, and its holder.
  engine::GameObject* worldCanvas = scene.CreateObject(kWorldCanvas);
  auto* canvas = worldCanvas->AddComponent<engine::Canvas>(engine::RenderMode::WorldSpace);
  worldCanvas->AddComponent<GetMainCameraToCanvas>();
  auto* plumvaleUi = scene.CreateObject(kPlumvaleUI)->AddComponent<PlumvaleUI>();
  plumvaleUi->SetWorldSpaceCanvas(canvas);

  // 5a. The tree: the pool (it starts before the tree fills it), touch input, the visual tree
  // with its transitions, and a sky behind each tier.
  scene.CreateObject(kObjectPool)->AddComponent<Tools::ObjectPool::ObjectPool>();
  Input::InputManager::CreateForScene(nullptr, mainCamera->GetComponent<engine::Camera>(),
                                      ServiceLocator::GameServices::GetService<KXUnity::Events::IEventManager>());
  auto* treeController = scene.CreateObject(kVisualTreeController)->AddComponent<Tree::VisualTreeController>();
  treeController->UpgradeTreeOnCameraDelay = kUpgradeTreeOnCameraDelay;
  treeController->FinishAfterUpgradeDelay = kFinishAfterUpgradeDelay;
  engine::GameObject* treeObject = scene.CreateObject(kVisualTree);
  treeObject->GetTransform().SetLocalScale({kTreeScale, kTreeScale, 1});
  treeObject->AddComponent<Tree::TreeBasePosition>()->TreeBasePositionOffset = kTreeBase;
  auto* tree = treeObject->AddComponent<Tree::VisualTree>();
  tree->PlumvaleUi = plumvaleUi;
  tree->cameraScroller = scroller;
  tree->visualTreeController = treeController;
  engine::GameObject* skies = scene.CreateObject(kBackgrounds);
  for (int tier = 1; tier <= static_cast<int>(std::size(kSkies)); ++tier) {
    const SkyBand band = kSkies[tier - 1];
    const std::string name = "Tier" + std::to_string(tier) + "_Sky";
    engine::GameObject* sky = engine::GameObject::Create(name, skies);
    sky->GetTransform().SetPosition({0, band.bottom, 0});
    auto* picture = sky->AddComponent<engine::SpriteRenderer>();
    picture->SetSprite({"Background/" + name});
    picture->SetSize({std::max(band.height, 2 * kGrownViewSize) * kSkyAspect, band.height});
    picture->SetPivot({0.5f, 0});
    picture->SetSortingOrder(kSkyOrder - static_cast<int>(std::size(kSkies)) - 1 + tier);
  }

  // 6. The HUD bars; the panels plug into the bottom bar (BottomHud::SetUpgradePanel, ...).
  const Hud::HudBarsBuilder::Bars bars = Hud::HudBarsBuilder::Build(scene, scroller);

  // 6a. The power-rain and landmarks panels, the rain over the tree and the landmarks around it;
  // the bottom bar hands over its power-rain button and takes the panels. The power-rain panel
  // starts even while hidden: its start is what begins charging in a run.
  engine::GameObject* rainSlot = Below(*bars.bottomHud->gameObject(), Hud::HudBarsBuilder::kPowerRainButton);
  const FeaturesUI::FeatureScreens screens =
      FeaturesUI::FeatureScreensBuilder::Build(scene, rainSlot ? rainSlot->GetComponent<engine::Button>() : nullptr);
  bars.bottomHud->SetPowerRainPanel(screens.powerRainPanel);
  bars.bottomHud->SetLandmarksScreen(screens.landmarksScreen);
  bars.bottomHud->LandmarksButtonClicked.Add([panel = screens.landmarksPanel] {
    if (panel) panel->Show();
  });

  // 7. The quest panel, over the HUD; claimed fame flies to the rank on the top bar.
  engine::GameObject& questsCanvas = ScreenCanvas(scene, kQuestsCanvas, kQuestsSortingOrder);
  GameQuests::UI::QuestsPanelUI* quests = GameQuests::UI::QuestsPanel::Build(
      questsCanvas, GameQuests::UI::QuestPanelServices::FromLocator(),
      Below(*bars.topHud->gameObject(), Hud::HudBarsBuilder::kRankGroup));
  // Small in the upper left corner, under the top bar, so the tree's crown stays in view beside it.
  engine::RectTransform* questsRect = engine::RectTransform::Of(quests->gameObject());
  questsRect->SetPivot({0, 1});
  questsRect->SetAnchoredPosition(kQuestsPanelCorner);
  quests->gameObject()->GetTransform().SetLocalScale({kQuestsPanelScale, kQuestsPanelScale, 1});

  // 8 and 9. The intro cut-scene with the tutorial.
  engine::GameObject& introCanvas = ScreenCanvas(scene, kIntroCanvas, kIntroSortingOrder);
  const BreakingNews::IntroCutsceneObjects intro = BreakingNews::BuildIntroCutscene(scene, introCanvas);
  root->SetCutsceneAnimator(intro.cutsceneAnimator.Get());

  // 10. The news camera.
  engine::GameObject& newsCamera = BreakingNews::BuildNewsCamera(scene);
  newsCamera.GetTransform().SetPosition({0, 0, -10});
  StackOnMainCamera(newsCamera);

  // 11. The user-id label, small in the lower left corner.
  engine::GameObject& idCanvas = ScreenCanvas(scene, kUserIdCanvas, kUserIdSortingOrder);
  engine::GameObject* label = engine::GameObject::Create(kUserIdLabel, &idCanvas);
  engine::RectTransform* rt = engine::RectTransform::Of(label);
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetPivot({0, 0});
  rt->SetAnchoredPosition({24, 16});
  rt->SetSizeDelta({700, 40});
  auto* text = label->AddComponent<engine::Text>();
  text->SetFontSize(28);
  text->SetColor({0.85f, 0.85f, 0.85f, 1});
  text->SetRaycastTarget(false);
  label->AddComponent<UserIdText>()->SetUserIdText(text);

  // 12. The upgrade panel: its canvas, and its buttons' holder on the world canvas so that they
  // follow the camera. The bottom bar opens it by OpenUpgradeUIEvent and closes it through this.
  bars.bottomHud->SetUpgradePanel(GameEconomy::UI::UpgradePanelBuilder::Build(scene, *worldCanvas));

  // 13. The overseer collection (hidden; the bottom bar shows it) and the fame phone, whose press
  // short of fame opens the shop from the bar.
  bars.bottomHud->SetOverseerScreen(OverseerService::UI::OverseerScreenBuilder::Build(
      ScreenCanvas(scene, kOverseerScreenCanvas, kOverseerScreenSortingOrder)));
  auto* phone = FamePhone::UI::PhoneUIBuilder::Build(ScreenCanvas(scene, kFamePhoneCanvas, kFamePhoneSortingOrder),
                                                     kFamePhonePosition);
  engine::RectTransform::Of(phone->gameObject())->SetAnchors({1, 0}, {1, 0});
  phone->SetOpenShop([bottom = engine::Handle<Hud::BottomHud>(bars.bottomHud)] {
    if (!bottom) return;
    bottom->CloseBottomUIClicked();
    bottom->OnShopButtonClicked();
  });

  // 14. The little bird's spawner, on the main camera beside the left edge of the screen, so the
  // birds cross whatever tier the camera shows.
  LittleBird::LittleBirdSpawner::Build(*mainCamera, kLittleBirdSpawnerPosition,
                                       LittleBird::LittleBirdServices::FromLocator(), engine::Random::Default());

  // 15. The shop panel; the bottom bar and the hard-currency counter open it. Its button waits
  // for the first active branch.
  const Shop::ShopUIServices shopServices = Shop::ShopUIServices::FromLocator();
  engine::GameObject& topHud = *bars.topHud->gameObject();
  bars.bottomHud->SetShop(Shop::ShopPanelBuilder::Build(scene, shopServices,
                                                        Below(topHud, Hud::HudBarsBuilder::kMoneyText),
                                                        Below(topHud, Hud::HudBarsBuilder::kHardCurrencyText)));
  if (engine::GameObject* shopButton = Below(*bars.bottomHud->gameObject(), Hud::HudBarsBuilder::kShopButton))
    shopButton->AddComponent<ShopButton>(shopServices.uiMediator, shopServices.economy)->shopButtonObject =
        shopButton->GetComponent<engine::Button>();
}

}  // namespace

void Register() { engine::SceneManager::Register(kSceneName, Build); }

}  // namespace Plumvale2::GameSceneBuilder

// Three bought branches of the first tier with their fruit, status bars and the tier's top, seen
// through a camera, drawn offscreen and written as PNGs to build/<preset>/pictures/: as they hang
// (tree_views_branches.png), then just after a swipe across them (tree_views_swiped.png).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "economy/economy_startup_test_world.h"
#include "economy/game_economy_controller.h"
#include "economy/top_branch.h"
#include "economy/tree_tier.h"
#include "engine/camera.h"
#include "engine/finger_test_driver.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/sdl/offscreen_video.h"
#include "engine/sdl/picture_test_support.h"
#include "engine/sdl/sdl_window.h"
#include "engine/sprite_renderer.h"
#include "engine/templates.h"
#include "engine/time.h"
#include "foundation/game_services.h"
#include "foundation/i_event_manager.h"
#include "hud/branch_status/branch_product_status_ui.h"
#include "hud/branch_status/branch_status_templates.h"
#include "tree_view/input/input_manager.h"
#include "tree_view/pool/object_pool.h"
#include "tree_view/pool/object_pool_config.h"
#include "tree_view/views/tree_view_templates.h"
#include "tree_view/views/visual_branch.h"
#include "tree_view/views/visual_tree_top.h"

namespace Plumvale2::Tree {
namespace {

using GameEconomy::UI::BranchProductStatusUI;
using Tools::ObjectPool::ObjectPool;
using plumtest::Pixel;

// At the camera's orthographic size of 6 the view is 12 world units high, so one world unit covers
// 960 / 12 = 80 pixels and the width shows 540 / 80 = 6.75 units.
constexpr plumtest::PictureSize kPicture{540, 960};
constexpr const char* kSC = ::GameEconomy::GameEconomyController::SCCredit;

class TreeViewsPictureTest : public ::testing::Test {
 protected:
  // Runs once, ahead of the first fixture of the suite, so the offscreen driver is chosen before a
  // window is created.
  static void SetUpTestSuite() {
    engine::sdl::UseOffscreenSoftwareVideo();
  }

  TreeViewsPictureTest() {
    game.StartServices();
    game.StartEconomy();
    window = std::make_unique<engine::sdl::SdlWindow>(game.harness.GetRuntime(), kPicture.WindowOptions());
    TreeViewTemplates::Register();
    GameEconomy::UI::BranchStatusTemplates::Register();
    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    // Centred on y = 1, the view reaches from y = -5 to y = 7 and from x = -3.375 to x = 3.375.
    // The sky, trunk and sockets below are placed by these edges.
    cameraObject->GetTransform().SetPosition({0, 1, -10});
    camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(6);
    // The configuration is set before the pool component exists, and the step lets that component
    // start before InitPool fills it. The templates are registered above, because the pool and the
    // views make their copies from them.
    ObjectPool::UseConfigForTests(Tools::ObjectPool::ObjectPoolConfig::Load());
    engine::GameObject::Create("ObjectPool")->AddComponent<ObjectPool>();
    game.harness.Step();
    ObjectPool::InitPool();
    Input::InputManager::CreateForScene(nullptr, camera,
                                        ServiceLocator::GameServices::GetService<KXUnity::Events::IEventManager>());

    // A sky and a trunk behind the branches (the trunk's template is the builder's).
    auto* sky = engine::GameObject::Create("Sky");
    sky->GetTransform().SetPosition({0, 1, 5});
    auto* skyPicture = sky->AddComponent<engine::SpriteRenderer>();
    skyPicture->SetSprite({"Background/Tier1_Sky"});
    skyPicture->SetSize({6.75f, 12});
    skyPicture->SetSortingOrder(-10);
    auto* trunk = engine::GameObject::Create("Trunk");
    // The pivot at the bottom centre stands the trunk on the view's lower edge. At 9.6 units high
    // it ends at y = 4.6, where the tree top is put.
    trunk->GetTransform().SetPosition({0, -5, 0});
    auto* bark = trunk->AddComponent<engine::SpriteRenderer>();
    bark->SetSprite({"Tree/Tier1_Stage2_Trunk"});
    bark->SetSize({2.4f, 9.6f});
    bark->SetPivot({0.5f, 0});

    game.wallet->AddCredits(kSC, 1e6, "test");
    // Stops at three active branches, or earlier when the economy offers no further one. The test
    // body then fails on its count of views.
    while (game.economy->GetActiveBranches().size() < 3) {
      const auto next = game.economy->GetNextBranch();
      if (!next) break;
      // The price leaves the wallet as a negative credit, and it is read before UpgradeTree, which
      // may change what the next branch costs.
      game.wallet->AddCredits(kSC, -game.economy->GetTreeUpgradeCost(), "grow_tree");
      next->UpgradeItem(1);
      game.economy->UpgradeTree();
    }
    // World positions of the boughs' joints, alternating right, left, right of the trunk.
    const std::array<engine::Vector3, 3> sockets{{{0.35f, -2.6f, 0}, {-0.35f, -0.2f, 0}, {0.35f, 2.2f, 0}}};
    std::size_t i = 0;
    for (const auto& branch : game.economy->GetActiveBranches()) {
      if (i == sockets.size()) break;
      auto* view = engine::Templates::Instantiate("Tier1_Stage2_Branch", trunk)->GetComponent<VisualBranch>();
      // The view is a child of the trunk, so the trunk's own position is taken off: the first
      // socket's y of -2.6 becomes a local 2.4.
      view->gameObject()->GetTransform().SetLocalPosition(sockets[i] - engine::Vector3{0, -5, 0});
      auto* bar = engine::Templates::Instantiate(GameEconomy::UI::BranchStatusTemplates::kBranchStatusBar)
                      ->GetComponent<BranchProductStatusUI>();
      // The bar has no parent, so it takes the world position of the branch's button place, read
      // only after the branch itself has been placed.
      bar->gameObject()->GetTransform().SetPosition(view->GetUpgradeButtonPosition());
      branch->BindVisualBranch(view, bar);
      views.push_back(view);
      ++i;
    }
    const auto tier = game.economy->GetCurrentTier();
    auto* top = engine::Templates::Instantiate(TreeViewTemplates::kTreeTop)->GetComponent<VisualTreeTop>();
    top->gameObject()->GetTransform().SetPosition({0, 4.6f, 0});
    top->SetTierIndex(0);
    top->SetupOverseer();
    tier->Stages[static_cast<std::size_t>(tier->CurrentStage)].topBranch->BindVisualTop(top);
  }
  // The window was built on the harness's runtime, so it is let go while `game` still stands.
  ~TreeViewsPictureTest() override { window.reset(); }

  // Steps one frame first, so the picture shows the current state and game time moves on by that
  // frame. The result refers to the window's own last frame and is no copy.
  const engine::sdl::RgbaImage& Picture(const std::string& name) {
    game.harness.Step();
    plumtest::SavePicture(*window, std::filesystem::path(PLUM_PICTURE_DIR) / (name + ".png"), kPicture);
    return window->LastFrame();
  }

  // The pixel under a world point.
  Pixel At(const engine::sdl::RgbaImage& frame, engine::Vector3 world) const {
    // Screen y counts up from the bottom while image rows count down from the top, hence the flip:
    // the view's centre at (270, 480) is read from row 960 - 1 - 480 = 479.
    const engine::Vector2 screen = camera->WorldToScreen(world);
    return frame.At(static_cast<int>(std::lround(screen.x)),
                    kPicture.height - 1 - static_cast<int>(std::lround(screen.y)));
  }

  // Pixels of a colour family in a square of world units around a point.
  template <typename Match>
  int Count(const engine::sdl::RgbaImage& frame, engine::Vector3 centre, float half, Match match) const {
    // Samples every 0.05 units, which is 4 pixels. A half width of 0.12 gives 5 by 5 = 25 samples,
    // so a threshold of 5 asks for more than a fifth of them to match.
    int n = 0;
    for (float dx = -half; dx <= half; dx += 0.05f)
      for (float dy = -half; dy <= half; dy += 0.05f)
        if (match(At(frame, centre + engine::Vector3{dx, dy, 0}))) ++n;
    return n;
  }

  // The colour families are loose and can overlap: (200, 60, 60) counts as both Red and Bark. A
  // check therefore rests on where it looks as much as on the colour.
  static bool Leaf(Pixel p) { return p[1] > p[0] + 20 && p[1] > p[2] + 20; }
  static bool Bark(Pixel p) { return p[0] > p[2] + 40 && p[0] >= p[1] && p[0] < 220; }
  static bool Red(Pixel p) { return p[0] > 150 && p[1] < 110 && p[2] < 110; }
  static bool Gold(Pixel p) { return p[0] > 200 && p[1] > 160 && p[2] < 150; }

  plumtest::EconomyStartupTestWorld game{{.frameTime = 0.1}};
  std::unique_ptr<engine::sdl::SdlWindow> window;
  engine::Camera* camera = nullptr;
  std::vector<VisualBranch*> views;
};

TEST_F(TreeViewsPictureTest, BranchesWithFruitMoneyAndStatusBarsThenASwipe) {
  ASSERT_EQ(views.size(), 3u);
  game.harness.StepSeconds(21);  // the first apple of every branch
  const auto& frame = Picture("tree_views_branches");

  for (VisualBranch* view : views) {
    const engine::Vector3 slot = view->productsSlotsPositions[0]->GetTransform().Position();
    EXPECT_GT(Count(frame, slot + engine::Vector3{0, -0.3f, 0}, 0.12f, Red), 5) << "an apple in the first slot";
    const engine::Vector3 bough = view->gameObject()->GetTransform().Position();
    // The x scale serves as the side, so the sample points for leaves and bark mirror together
    // with a bough that hangs to the left.
    const float side = view->gameObject()->GetTransform().LocalScale().x;
    EXPECT_GT(Count(frame, bough + engine::Vector3{side * 2.6f, 0.3f, 0}, 0.5f, Leaf), 20) << "leaves";
    EXPECT_GT(Count(frame, bough + engine::Vector3{side * 0.5f, 0, 0}, 0.15f, Bark), 5) << "bark";
    EXPECT_GT(Count(frame, view->GetUpgradeButtonPosition(), 0.2f, [](Pixel p) { return p[0] < 110 && p[2] < 70; }), 20)
        << "the status bar's panel";
  }

  // Up across the two boughs on the right, then across the one on the left.
  engine::Time::SetTimeScale(0);
  // Game time stands still from here until the sums are compared, so that the swipes alone account
  // for the change in held profit and in the wallet.
  const double before = game.wallet->GetCreditValue(kSC);
  std::map<std::string, double> held;
  for (const auto& branch : game.economy->GetActiveBranches()) held[branch->Name()] = branch->ProducedProfit();
  engine::FingerTestDriver::Swipe(game.harness, camera->WorldToScreen({2.4f, -3.2f, 0}),
                                  camera->WorldToScreen({2.4f, 2.9f, 0}), 8);
  // The left socket is at y = -0.2 and its touch box spans 0.8 below to 0.9 above, so at a
  // vertical scale of 1 this swipe crosses it from edge to edge.
  engine::FingerTestDriver::Swipe(game.harness, camera->WorldToScreen({-2.4f, -1.0f, 0}),
                                  camera->WorldToScreen({-2.4f, 0.7f, 0}), 4);
  double taken = 0;
  for (const auto& branch : game.economy->GetActiveBranches()) {
    EXPECT_LT(branch->ProducedProfit(), held[branch->Name()]) << branch->Name() << " was swiped";
    taken += held[branch->Name()] - branch->ProducedProfit();
  }
  // What the branches lost must be what the wallet gained, so profit that vanishes or is paid
  // twice fails here.
  EXPECT_DOUBLE_EQ(game.wallet->GetCreditValue(kSC) - before, taken);
  engine::Time::SetTimeScale(1);
  // A floating text lives 1 second of game time. With the frame that Picture adds it is about 0.4
  // seconds old, past its opening pop and still shown.
  game.harness.StepSeconds(0.3);
  const auto& swiped = Picture("tree_views_swiped");
  EXPECT_GT(Count(swiped, {2.4f, -2.2f, 0}, 1.2f, Gold), 10) << "floating money near the swipe";
}

}  // namespace
}  // namespace Plumvale2::Tree

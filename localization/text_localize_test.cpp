/*
 * Drives the text and image components against a live localization service and checks what their
 * objects show. The fixture starts the service in English, and each test builds inactive objects,
 * wires them, activates them and then switches language or changes key and values. Text follows a
 * switch at once, while a sprite arrives on a later frame, so the image test steps the harness
 * between checks.
 */
#include "localization/text_localize.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/text.h"
#include "localization/image_localize.h"
#include "localization/localization_test_world.h"

namespace Plumvale2::Localization {
namespace {

using KorvixGames::AssetBundleSimplified::TextAsset;
using plumtest::FakeTextAssetProvider;
using plumtest::FourLanguages;
using plumtest::LocalizationTestWorld;
using plumtest::Strings;
using KorvixGames::VellumLocalization::UI::ImageLocalize;
using KorvixGames::VellumLocalization::UI::TextLocalize;

// The raw literal keeps both backslashes and the JSON reader turns them into one, so the stored
// text has a backslash followed by n, not a line break.
const char* kUiStrings = R"({
  "en": {"two_lines": "one\\ntwo", "score": "Score {0} of {1}", "banner": "Banners/en"},
  "pt": {"two_lines": "um\\ndois", "score": "Pontos {0} de {1}", "banner": "Banners/pt"}
})";

class LocalizeComponentsTest : public ::testing::Test {
 protected:
  LocalizeComponentsTest()
      : world(std::make_shared<FakeTextAssetProvider>(std::vector<std::shared_ptr<TextAsset>>{Strings(kUiStrings)},
                                                      FourLanguages())) {
    world.Start();
  }

  // A text component wired before the object wakes, as a scene builder does.
  std::pair<engine::Text*, TextLocalize*> MakeText(const std::string& key, bool richText) {
    engine::GameObject* go = engine::GameObject::Create("Label");
    // Kept inactive so that Awake waits until the rich text flag and key are set; Awake already
    // writes the text.
    go->SetActive(false);
    auto* text = go->AddComponent<engine::Text>();
    text->SetSupportRichText(richText);
    auto* localize = go->AddComponent<TextLocalize>(key);
    go->SetActive(true);
    return {text, localize};
  }

  LocalizationTestWorld world;
};

TEST_F(LocalizeComponentsTest, TextsShowTheirKeyAndFollowTheLanguage) {
  auto [rich, richLocalize] = MakeText("two_lines", true);
  auto [plain, plainLocalize] = MakeText("two_lines", false);
  auto [score, scoreLocalize] = MakeText("score", true);
  EXPECT_EQ(rich->GetText(), "one\ntwo");
  EXPECT_EQ(plain->GetText(), "one\\ntwo");

  scoreLocalize->InsertValue("3");
  // Adds to the value inserted before it: "3" fills {0} and "5" fills {1}.
  scoreLocalize->InsertValues({"5"});
  EXPECT_EQ(score->GetText(), "Score 3 of 5");

  world.service->SetCurrentLanguage("pt");
  EXPECT_EQ(rich->GetText(), "um\ndois");
  EXPECT_EQ(plain->GetText(), "um\\ndois");
  // Inserted values outlive the language switch and fill the new language's text.
  EXPECT_EQ(score->GetText(), "Pontos 3 de 5");

  scoreLocalize->ClearValues();
  // Without values the placeholders show unfilled.
  EXPECT_EQ(score->GetText(), "Pontos {0} de {1}");
  richLocalize->SetKey("score");
  EXPECT_EQ(rich->GetText(), "Pontos {0} de {1}");

  // A destroyed text no longer listens.
  engine::Object::Destroy(plainLocalize->gameObject());
  // Lets the destruction take effect before the next switch. From here on only rich is read, as
  // plain belonged to the destroyed object.
  world.harness.Step();
  world.service->SetCurrentLanguage("en");
  EXPECT_EQ(rich->GetText(), "Score {0} of {1}");
}

TEST_F(LocalizeComponentsTest, ValuesInsertedBeforeTheObjectWakesAreKept) {
  engine::GameObject* go = engine::GameObject::Create("Label");
  go->SetActive(false);
  auto* text = go->AddComponent<engine::Text>();
  auto* localize = go->AddComponent<TextLocalize>("score");
  // Awake finds the values already there and refreshes with them kept; otherwise the label would
  // show "Score {0} of {1}".
  localize->InsertValues({"3", "5"});
  go->SetActive(true);
  EXPECT_EQ(text->GetText(), "Score 3 of 5");
}

TEST_F(LocalizeComponentsTest, AnEmptyKeyLeavesTheTextAlone) {
  engine::GameObject* go = engine::GameObject::Create("Label");
  go->SetActive(false);
  auto* text = go->AddComponent<engine::Text>();
  text->SetText("as built");
  // With an empty key Localize returns before touching the Text, both on waking and on the
  // language switch.
  go->AddComponent<TextLocalize>();
  go->SetActive(true);
  world.service->SetCurrentLanguage("pt");
  EXPECT_EQ(text->GetText(), "as built");
}

TEST_F(LocalizeComponentsTest, ImagesLoadTheSpriteOfTheirKeyAFrameLater) {
  engine::GameObject* go = engine::GameObject::Create("Banner");
  go->SetActive(false);
  auto* image = go->AddComponent<engine::Image>();
  go->AddComponent<ImageLocalize>("banner");
  go->SetActive(true);
  world.harness.Step();  // Start asks for the sprite
  world.harness.Step();  // it arrives
  EXPECT_EQ(image->GetSprite().name, "Banners/en");

  world.service->SetCurrentLanguage("pt");
  // The old sprite stays up until the new one has loaded, one frame after the switch.
  EXPECT_EQ(image->GetSprite().name, "Banners/en");
  world.harness.Step();
  EXPECT_EQ(image->GetSprite().name, "Banners/pt");

  // Destroyed with a load on its way: the load is dropped.
  world.service->SetCurrentLanguage("en");
  engine::Object::Destroy(go);
  // Two frames give the pending load time to finish after its object is gone. Nothing is asserted;
  // the test passes if these frames run without trouble.
  world.harness.Step(2);
}

}  // namespace
}  // namespace Plumvale2::Localization

/*
 * Holds the sound keys as compile-time string constants and can hand them out together as one
 * array. The constants serve code that needs a single key by name, while All() serves code that
 * walks the whole set or goes from a SoundEnum value to its text. That second use rests on
 * position alone, so the constants, the list in All() and SoundEnum have to change together.
 * Nothing here is built at run time or owned, because the texts are string literals that live as
 * long as the program.
 */
#pragma once

#include <array>
#include <string_view>

namespace Plumvale2::Audio {

// The game's sound keys: each names an entry of the sound configuration ("SoundConfig"), and
// each holds its own name in lower case. A key ending in "_" names an entry with several clip
// variants, one picked at random per play.
class SoundNames {
 public:
  // These are plain pointers, so == between two of them compares addresses; wrap one side in
  // std::string_view to compare the text.
  static constexpr const char* SFX_AMBIENCE_BIRDS_LOOP = "sfx_ambience_birds_loop";
  static constexpr const char* SFX_AMBIENCE_RAIN_LOOP = "sfx_ambience_rain_loop";
  // The trailing underscore is part of the key: "sfx_click_generic" without it is a different
  // string.
  static constexpr const char* SFX_CLICK_GENERIC_ = "sfx_click_generic_";
  static constexpr const char* SFX_COLLECT_FRUIT = "sfx_collect_fruit";
  static constexpr const char* SFX_CURRENCY_TO_HUD = "sfx_currency_to_hud";
  // The spelling "ballon" is the same in SoundEnum, so changing it here alone would break the
  // match between member name and key.
  static constexpr const char* SFX_GACHA_BALLON_INTRO = "sfx_gacha_ballon_intro";
  static constexpr const char* SFX_GACHA_FLASH = "sfx_gacha_flash";
  static constexpr const char* SFX_GACHA_NEWTAG_INTRO = "sfx_gacha_newtag_intro";
  static constexpr const char* SFX_GACHA_PHONE_INTRO = "sfx_gacha_phone_intro";
  static constexpr const char* SFX_GACHA_PHONE_VIBRATION_MODERN_CUT = "sfx_gacha_phone_vibration_modern_cut";
  static constexpr const char* SFX_GACHA_PHONE_VIBRATION_VINTAGE_CUT = "sfx_gacha_phone_vibration_vintage_cut";
  static constexpr const char* SFX_GACHA_SHINE = "sfx_gacha_shine";
  static constexpr const char* SFX_GACHA_SPARKLES = "sfx_gacha_sparkles";
  static constexpr const char* SFX_GROW_BRANCH = "sfx_grow_branch";
  static constexpr const char* SFX_GROW_TREE_STAGE = "sfx_grow_tree_stage";
  static constexpr const char* SFX_INCREASE_TREE_RANK_POPUP = "sfx_increase_tree_rank_popup";
  static constexpr const char* SFX_INTRO_VIDEO = "sfx_intro_video";
  static constexpr const char* SFX_LILBIRD_ENTER = "sfx_lilbird_enter";
  static constexpr const char* SFX_LILBIRD_EXIT = "sfx_lilbird_exit";
  static constexpr const char* SFX_LILBIRD_FLYING = "sfx_lilbird_flying";
  static constexpr const char* SFX_NEWS_ANCHOR_VOICE_ = "sfx_news_anchor_voice_";
  static constexpr const char* SFX_NEWS_REPORTER_VOICE_ = "sfx_news_reporter_voice_";
  static constexpr const char* SFX_POPUP_CLOSE = "sfx_popup_close";
  static constexpr const char* SFX_POPUP_OPEN = "sfx_popup_open";
  static constexpr const char* SFX_QUEST_COMPLETED = "sfx_quest_completed";
  static constexpr const char* SFX_TOUCH_SWIPE_BRANCH_EMPTY_ = "sfx_touch_swipe_branch_empty_";
  static constexpr const char* SFX_TOUCH_SWIPE_BRANCH_STUFFED_ = "sfx_touch_swipe_branch_stuffed_";
  static constexpr const char* SFX_UPGRADE_BUTTON = "sfx_upgrade_button";
  static constexpr const char* SFX_UPGRADE_MILESTONE = "sfx_upgrade_milestone";
  // The bgm_ keys follow the 29 sfx_ keys, so this one sits at index 29 and the last,
  // BGM_RAIN_LOOP, at 32.
  static constexpr const char* BGM_GAMEPLAY_LOOP = "bgm_gameplay_loop";
  static constexpr const char* BGM_NEWS_INTRO = "bgm_news_intro";
  static constexpr const char* BGM_NEWS_LOOP = "bgm_news_loop";
  static constexpr const char* BGM_RAIN_LOOP = "bgm_rain_loop";

  // Every key above, in the order above (the order of SoundEnum).
  static constexpr std::array<std::string_view, 33> All() {
    // SoundEnum counts from 0, so a member's value is its index here: sfx_collect_fruit is 3 and
    // All()[3] is "sfx_collect_fruit". A key inserted in only one of the two lists shifts every
    // later pair by one. The size 33 must grow with the list: too many entries fail to compile,
    // but too few leave empty views at the end without an error. The array is returned by value,
    // yet its views stay valid after it is gone, since they point at the literals.
    return {SFX_AMBIENCE_BIRDS_LOOP,
            SFX_AMBIENCE_RAIN_LOOP,
            SFX_CLICK_GENERIC_,
            SFX_COLLECT_FRUIT,
            SFX_CURRENCY_TO_HUD,
            SFX_GACHA_BALLON_INTRO,
            SFX_GACHA_FLASH,
            SFX_GACHA_NEWTAG_INTRO,
            SFX_GACHA_PHONE_INTRO,
            SFX_GACHA_PHONE_VIBRATION_MODERN_CUT,
            SFX_GACHA_PHONE_VIBRATION_VINTAGE_CUT,
            SFX_GACHA_SHINE,
            SFX_GACHA_SPARKLES,
            SFX_GROW_BRANCH,
            SFX_GROW_TREE_STAGE,
            SFX_INCREASE_TREE_RANK_POPUP,
            SFX_INTRO_VIDEO,
            SFX_LILBIRD_ENTER,
            SFX_LILBIRD_EXIT,
            SFX_LILBIRD_FLYING,
            SFX_NEWS_ANCHOR_VOICE_,
            SFX_NEWS_REPORTER_VOICE_,
            SFX_POPUP_CLOSE,
            SFX_POPUP_OPEN,
            SFX_QUEST_COMPLETED,
            SFX_TOUCH_SWIPE_BRANCH_EMPTY_,
            SFX_TOUCH_SWIPE_BRANCH_STUFFED_,
            SFX_UPGRADE_BUTTON,
            SFX_UPGRADE_MILESTONE,
            BGM_GAMEPLAY_LOOP,
            BGM_NEWS_INTRO,
            BGM_NEWS_LOOP,
            BGM_RAIN_LOOP};
  }
};

}  // namespace Plumvale2::Audio

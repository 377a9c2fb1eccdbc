#pragma once

namespace Plumvale2::Audio {

// The sound keys of SoundNames as an enumeration, in the same order (member names are the keys).
enum class SoundEnum {
  sfx_ambience_birds_loop,
  sfx_ambience_rain_loop,
  sfx_click_generic_,
  sfx_collect_fruit,
  sfx_currency_to_hud,
  sfx_gacha_ballon_intro,
  sfx_gacha_flash,
  sfx_gacha_newtag_intro,
  sfx_gacha_phone_intro,
  sfx_gacha_phone_vibration_modern_cut,
  sfx_gacha_phone_vibration_vintage_cut,
  sfx_gacha_shine,
  sfx_gacha_sparkles,
  sfx_grow_branch,
  sfx_grow_tree_stage,
  sfx_increase_tree_rank_popup,
  sfx_intro_video,
  sfx_lilbird_enter,
  sfx_lilbird_exit,
  sfx_lilbird_flying,
  sfx_news_anchor_voice_,
  sfx_news_reporter_voice_,
  sfx_popup_close,
  sfx_popup_open,
  sfx_quest_completed,
  sfx_touch_swipe_branch_empty_,
  sfx_touch_swipe_branch_stuffed_,
  sfx_upgrade_button,
  sfx_upgrade_milestone,
  bgm_gameplay_loop,
  bgm_news_intro,
  bgm_news_loop,
  bgm_rain_loop,
};

}  // namespace Plumvale2::Audio

/*
 * Names under which cut-scene events, their parameters, the screens and the user property are
 * reported. They are sent as written, so changing one changes the name that arrives.
 */
#pragma once

namespace BreakingNews {

struct AnalyticsConstants {
  static constexpr const char* BreakingNewsStart = "breaking_news_start";
  static constexpr const char* BreakingNewsEnd = "breaking_news_end";
  static constexpr const char* BreakingNewsName = "breaking_news_name";
  static constexpr const char* Clicks = "clicks";
  static constexpr const char* Skip = "skip";
  static constexpr const char* CutsceneStart = "cutscene_start";
  static constexpr const char* CutsceneEnd = "cutscene_end";
  static constexpr const char* NewsScreen = "BreakingNews_Screen";
  static constexpr const char* MainScreen = "Main_Screen";
  static constexpr const char* CurrentScreenProperty = "current_screen";
};

}  // namespace BreakingNews

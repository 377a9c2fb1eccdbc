#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How numbers are written in one language: its separators and digit grouping. Digits are always
// the Latin 0-9 and the minus sign is always '-'.
class CultureInfo {
 public:
  // groupSizes: digits per group from the decimal point leftwards; the last size repeats.
  CultureInfo(std::string name, std::string twoLetterIsoLanguageName, std::string englishName,
              std::string decimalSeparator, std::string groupSeparator,
              std::vector<int> groupSizes = {3});

  // Full stop for decimals, comma for groups of three; what text meant for machines uses.
  static const CultureInfo& Invariant();
  // One specific culture per language the game knows, ordered by English name.
  static const std::vector<CultureInfo>& All();
  // The specific culture for a two-letter language code ("pt" gives pt-BR, "en" en-US), matched
  // without regard to case; nullptr when the language is unknown.
  static const CultureInfo* ForLanguageCode(std::string_view code);
  // The culture whose English language name is exactly `englishName` ("Portuguese"); nullptr
  // when none is (for example "ChineseSimplified", which names no language).
  static const CultureInfo* ForEnglishName(std::string_view englishName);

  // The process-wide culture; invariant until set. Safe to use from any thread.
  static CultureInfo Current();
  static void SetCurrent(const CultureInfo& culture);

  // "pt-BR"; empty for the invariant culture.
  const std::string& Name() const { return name_; }
  // "pt"; "iv" for the invariant culture.
  const std::string& TwoLetterIsoLanguageName() const { return twoLetter_; }
  // The language alone, "Portuguese".
  const std::string& EnglishName() const { return englishName_; }
  const std::string& DecimalSeparator() const { return decimalSeparator_; }
  const std::string& GroupSeparator() const { return groupSeparator_; }
  const std::vector<int>& GroupSizes() const { return groupSizes_; }

 private:
  std::string name_;
  std::string twoLetter_;
  std::string englishName_;
  std::string decimalSeparator_;
  std::string groupSeparator_;
  std::vector<int> groupSizes_;
};

}  // namespace engine

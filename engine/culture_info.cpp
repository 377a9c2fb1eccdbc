/*
 * Holds a fixed table of cultures with their number separators, finds entries by language code or
 * English name, and keeps one current culture for the whole process. The table and the invariant
 * culture are built on first use and never change afterwards, so they are read without a lock. The
 * current culture can change, so it is guarded by a mutex and handed out as a copy.
 */
#include "engine/culture_info.h"

#include <mutex>
#include <utility>

namespace engine {

namespace {

// Separators as the common locale data gives them for Latin digits. Arabic is written with
// Latin digits here, so it takes the Latin-digit symbols rather than U+066B / U+066C.
constexpr const char* kNoBreakSpace = "\u00A0";
// Only French groups its digits with this one; the other cultures that use a space take the wider
// one above.
constexpr const char* kNarrowNoBreakSpace = "\u202F";

// Each row gives the name, two-letter code, English name, decimal separator and group separator,
// in that order. Hindi alone passes group sizes, three digits and then two, as in 12,34,567.
std::vector<CultureInfo> MakeCultures() {
  const char* const nbsp = kNoBreakSpace;
  return {
      {"af-ZA", "af", "Afrikaans", ",", nbsp},
      {"ar-SA", "ar", "Arabic", ".", ","},
      {"eu-ES", "eu", "Basque", ",", "."},
      {"be-BY", "be", "Belarusian", ",", nbsp},
      {"bg-BG", "bg", "Bulgarian", ",", nbsp},
      {"ca-ES", "ca", "Catalan", ",", "."},
      {"zh-CN", "zh", "Chinese", ".", ","},
      {"cs-CZ", "cs", "Czech", ",", nbsp},
      {"da-DK", "da", "Danish", ",", "."},
      {"nl-NL", "nl", "Dutch", ",", "."},
      {"en-US", "en", "English", ".", ","},
      {"et-EE", "et", "Estonian", ",", nbsp},
      {"fo-FO", "fo", "Faroese", ",", "."},
      {"fi-FI", "fi", "Finnish", ",", nbsp},
      {"fr-FR", "fr", "French", ",", kNarrowNoBreakSpace},
      {"de-DE", "de", "German", ",", "."},
      {"el-GR", "el", "Greek", ",", "."},
      {"he-IL", "he", "Hebrew", ".", ","},
      {"hi-IN", "hi", "Hindi", ".", ",", {3, 2}},
      {"hu-HU", "hu", "Hungarian", ",", nbsp},
      {"is-IS", "is", "Icelandic", ",", "."},
      {"id-ID", "id", "Indonesian", ",", "."},
      {"it-IT", "it", "Italian", ",", "."},
      {"ja-JP", "ja", "Japanese", ".", ","},
      {"ko-KR", "ko", "Korean", ".", ","},
      {"lv-LV", "lv", "Latvian", ",", nbsp},
      {"lt-LT", "lt", "Lithuanian", ",", nbsp},
      {"nb-NO", "no", "Norwegian", ",", nbsp},
      {"pl-PL", "pl", "Polish", ",", nbsp},
      {"pt-BR", "pt", "Portuguese", ",", "."},
      {"ro-RO", "ro", "Romanian", ",", "."},
      {"ru-RU", "ru", "Russian", ",", nbsp},
      {"sk-SK", "sk", "Slovak", ",", nbsp},
      {"sl-SI", "sl", "Slovenian", ",", "."},
      {"es-ES", "es", "Spanish", ",", "."},
      {"sv-SE", "sv", "Swedish", ",", nbsp},
      {"th-TH", "th", "Thai", ".", ","},
      {"tr-TR", "tr", "Turkish", ",", "."},
      {"uk-UA", "uk", "Ukrainian", ",", nbsp},
      {"vi-VN", "vi", "Vietnamese", ",", "."},
  };
}

// Changes A to Z only and ignores the C locale; other bytes, such as those of UTF-8 letters, pass
// through unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // Equal sizes keep b[i] in range below.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

std::mutex& CurrentMutex() {
  static std::mutex mutex;
  return mutex;
}

// Starts as a copy of the invariant culture. Hold CurrentMutex() for as long as the returned
// reference is used.
CultureInfo& CurrentStorage() {
  static CultureInfo current = CultureInfo::Invariant();
  return current;
}

}  // namespace

CultureInfo::CultureInfo(std::string name, std::string twoLetterIsoLanguageName,
                         std::string englishName, std::string decimalSeparator,
                         std::string groupSeparator, std::vector<int> groupSizes)
    : name_(std::move(name)),
      twoLetter_(std::move(twoLetterIsoLanguageName)),
      englishName_(std::move(englishName)),
      decimalSeparator_(std::move(decimalSeparator)),
      groupSeparator_(std::move(groupSeparator)),
      groupSizes_(std::move(groupSizes)) {}

// Not part of All(), so looking up "iv" gives null.
const CultureInfo& CultureInfo::Invariant() {
  static const CultureInfo invariant("", "iv", "Invariant Language (Invariant Country)", ".", ",");
  return invariant;
}

// The vector is never modified, so the pointers returned by the lookups below stay valid.
const std::vector<CultureInfo>& CultureInfo::All() {
  static const std::vector<CultureInfo> cultures = MakeCultures();
  return cultures;
}

// Takes the bare language code: "FR" finds French, but "fr-FR" matches no row and gives null.
const CultureInfo* CultureInfo::ForLanguageCode(std::string_view code) {
  // Bokmål is what a Norwegian system locale usually reports.
  if (EqualsIgnoringCase(code, "nb")) code = "no";
  for (const auto& culture : All())
    if (EqualsIgnoringCase(culture.twoLetter_, code)) return &culture;
  return nullptr;
}

// Compares exactly, case included: "French" is found, "french" gives null.
const CultureInfo* CultureInfo::ForEnglishName(std::string_view englishName) {
  for (const auto& culture : All())
    if (culture.englishName_ == englishName) return &culture;
  return nullptr;
}

CultureInfo CultureInfo::Current() {
  std::lock_guard lock(CurrentMutex());
  // The copy is made before the guard unlocks, so a SetCurrent on another thread cannot change it
  // halfway.
  return CurrentStorage();
}

void CultureInfo::SetCurrent(const CultureInfo& culture) {
  std::lock_guard lock(CurrentMutex());
  CurrentStorage() = culture;
}

}  // namespace engine

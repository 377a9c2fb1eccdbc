/*
 * Parses, prints and orders version numbers with optional pre-release and build parts. Parsing
 * works on a string view that shrinks from the front as each number is consumed, and what remains
 * is split into the two suffixes. The throwing parser is a wrapper around the optional one. Both
 * the constructor and the parser check suffixes with the same identifier rule, and the comparison
 * relies on that when it walks the pre-release parts without validating them again.
 */
#include "engine/semantic_version.h"

#include <climits>
#include <ostream>
#include <stdexcept>

namespace engine {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsIdentifierChar(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Dot-separated, non-empty identifiers of [0-9A-Za-z-].
bool IsIdentifierList(std::string_view text) {
  if (text.empty()) return false;
  // True while the current part has no character yet, which refuses ".a", "a..b" and "a.".
  bool emptyPart = true;
  for (const char c : text) {
    if (c == '.') {
      if (emptyPart) return false;
      emptyPart = true;
    } else if (IsIdentifierChar(c)) {
      emptyPart = false;
    } else {
      return false;
    }
  }
  return !emptyPart;
}

// An empty identifier would count as numeric; the comparison passes parts of validated lists,
// which are not empty.
bool IsNumeric(std::string_view identifier) {
  for (const char c : identifier) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// Reads a run of digits that fits in an int.
bool ReadNumber(std::string_view& text, int& value) {
  std::size_t length = 0;
  long long result = 0;
  while (length < text.size() && IsDigit(text[length])) {
    result = result * 10 + (text[length] - '0');
    // Checked after every digit, so the long long cannot overflow however long the run is.
    // 2147483647 passes and 2147483648 is refused, with `text` and `value` left unchanged.
    if (result > INT_MAX) return false;
    ++length;
  }
  if (length == 0) return false;
  value = static_cast<int>(result);
  text.remove_prefix(length);
  return true;
}

std::weak_ordering CompareNumeric(std::string_view a, std::string_view b) {
  // Arbitrary length: drop leading zeros, then the longer number is larger.
  const auto trim = [](std::string_view s) {
    // A number made only of zeros trims to nothing, so "0" and "00" are equivalent, as are "7" and
    // "007".
    const std::size_t first = s.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view() : s.substr(first);
  };
  a = trim(a);
  b = trim(b);
  if (a.size() != b.size()) return a.size() <=> b.size();
  // With equal lengths and digits only, character order is also numeric order.
  return a.compare(b) <=> 0;
}

std::weak_ordering ComparePreRelease(std::string_view a, std::string_view b) {
  // true sorts above false, so the side without a pre-release is greater: 1.0.0 comes after
  // 1.0.0-rc. Two empty sides are equivalent.
  if (a.empty() || b.empty()) return a.empty() <=> b.empty();  // the release sorts above
  for (;;) {
    const std::size_t aEnd = a.find('.');
    const std::size_t bEnd = b.find('.');
    const std::string_view aPart = a.substr(0, aEnd);
    const std::string_view bPart = b.substr(0, bEnd);
    const bool aNumeric = IsNumeric(aPart);
    const bool bNumeric = IsNumeric(bPart);
    std::weak_ordering order = std::weak_ordering::equivalent;
    if (aNumeric && bNumeric) {
      order = CompareNumeric(aPart, bPart);
    } else if (aNumeric != bNumeric) {
      // A numeric part sorts below one with letters or hyphens, so "1" comes before "alpha".
      order = aNumeric ? std::weak_ordering::less : std::weak_ordering::greater;
    } else {
      order = aPart.compare(bPart) <=> 0;
    }
    if (order != 0) return order;
    if (aEnd == std::string_view::npos || bEnd == std::string_view::npos) {
      // All parts so far were equivalent, so the list that still has parts is greater: "alpha"
      // comes before "alpha.1".
      return (aEnd != std::string_view::npos) <=> (bEnd != std::string_view::npos);
    }
    a.remove_prefix(aEnd + 1);
    b.remove_prefix(bEnd + 1);
  }
}

}  // namespace

SemanticVersion::SemanticVersion(int major, int minor, int patch, std::string_view preRelease,
                                 std::string_view build)
    : major_(major), minor_(minor), patch_(patch), preRelease_(preRelease), build_(build) {
  if (major < 0 || minor < 0 || patch < 0) {
    throw std::invalid_argument("SemanticVersion: version numbers cannot be negative");
  }
  if ((!preRelease.empty() && !IsIdentifierList(preRelease)) ||
      (!build.empty() && !IsIdentifierList(build))) {
    throw std::invalid_argument(
        "SemanticVersion: pre-release and build are dot-separated identifiers of [0-9A-Za-z-]");
  }
}

std::optional<SemanticVersion> SemanticVersion::TryParse(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  if (!text.empty() && (text.front() == 'v' || text.front() == 'V')) text.remove_prefix(1);

  // Minor and patch keep their default values when the text stops early, as in "2" or "2.1".
  SemanticVersion version;
  if (!ReadNumber(text, version.major_)) return std::nullopt;
  if (!text.empty() && text.front() == '.') {
    // Once a dot is consumed a number must follow, so "1." is refused rather than read as "1".
    text.remove_prefix(1);
    if (!ReadNumber(text, version.minor_)) return std::nullopt;
    if (!text.empty() && text.front() == '.') {
      text.remove_prefix(1);
      if (!ReadNumber(text, version.patch_)) return std::nullopt;
    }
  }
  // The build is split off first because it may itself contain hyphens: "1.2.3+a-b" has the build
  // "a-b" and no pre-release. In "1.2.3-rc.1+5" the pieces are "-rc.1" and "5".
  const std::size_t plus = text.find('+');
  std::string_view preRelease = text.substr(0, plus);
  const std::string_view build =
      plus == std::string_view::npos ? std::string_view() : text.substr(plus + 1);
  // A plus sign with nothing after it is refused, since an empty list is not valid.
  if (plus != std::string_view::npos && !IsIdentifierList(build)) return std::nullopt;
  if (!preRelease.empty()) {
    // Anything else after the numbers, a fourth number included, is refused here.
    if (preRelease.front() != '-') return std::nullopt;
    preRelease.remove_prefix(1);
    if (!IsIdentifierList(preRelease)) return std::nullopt;
  }
  version.preRelease_ = preRelease;
  version.build_ = build;
  return version;
}

SemanticVersion SemanticVersion::Parse(std::string_view text) {
  if (auto version = TryParse(text)) return *std::move(version);
  constexpr std::size_t kShown = 64;
  std::string message = "SemanticVersion: \"";
  // Long input is cut to its first 64 characters to keep the message short.
  message += text.substr(0, kShown);
  if (text.size() > kShown) message += "...";
  message += "\" is not a version of the form major[.minor[.patch]][-pre-release][+build]";
  throw std::invalid_argument(message);
}

std::string SemanticVersion::ToString() const {
  std::string out =
      std::to_string(major_) + '.' + std::to_string(minor_) + '.' + std::to_string(patch_);
  if (!preRelease_.empty()) out += '-' + preRelease_;
  if (!build_.empty()) out += '+' + build_;
  return out;
}

// The build takes no part, so 1.0.0+a and 1.0.0+b are equivalent though they print differently;
// hence a weak ordering.
std::weak_ordering operator<=>(const SemanticVersion& a, const SemanticVersion& b) {
  if (a.major_ != b.major_) return a.major_ <=> b.major_;
  if (a.minor_ != b.minor_) return a.minor_ <=> b.minor_;
  if (a.patch_ != b.patch_) return a.patch_ <=> b.patch_;
  return ComparePreRelease(a.preRelease_, b.preRelease_);
}

std::ostream& operator<<(std::ostream& out, const SemanticVersion& version) {
  return out << version.ToString();
}

}  // namespace engine

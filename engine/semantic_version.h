#pragma once

#include <compare>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A version "major.minor.patch[-pre.release][+build]" ordered by semantic-version precedence:
// numbers compare numerically; a pre-release sorts below its release; pre-release identifiers
// compare one by one, digits-only ones numerically and below the others, the rest by ASCII,
// and a longer list wins when the shorter is its prefix; build metadata is ignored, so
// 1.0.0+a == 1.0.0+b.
//
// Parsing is lenient about what people and build tools write: surrounding white space, a
// leading "v" or "V", a missing minor or patch ("1", "1.2", counting as 0) and leading zeros
// ("01.002.3" is 1.2.3). A fourth number ("1.2.3.4") is refused rather than dropped, so two
// builds that differ only there never compare as the same version. Identifiers are
// [0-9A-Za-z-]+; numbers must fit in an int.
class SemanticVersion {
 public:
  SemanticVersion() = default;  // 0.0.0
  // Throws std::invalid_argument for a negative number or a malformed identifier list.
  SemanticVersion(int major, int minor = 0, int patch = 0, std::string_view preRelease = {},
                  std::string_view build = {});

  static std::optional<SemanticVersion> TryParse(std::string_view text);
  static SemanticVersion Parse(std::string_view text);  // throws std::invalid_argument

  int Major() const { return major_; }
  int Minor() const { return minor_; }
  int Patch() const { return patch_; }
  const std::string& PreRelease() const { return preRelease_; }  // without the "-"
  const std::string& Build() const { return build_; }            // without the "+"
  bool IsPreRelease() const { return !preRelease_.empty(); }

  // Canonical text: numbers without leading zeros, identifiers as written.
  std::string ToString() const;

  friend std::weak_ordering operator<=>(const SemanticVersion& a, const SemanticVersion& b);
  friend bool operator==(const SemanticVersion& a, const SemanticVersion& b) {
    return (a <=> b) == 0;
  }

 private:
  int major_ = 0;
  int minor_ = 0;
  int patch_ = 0;
  std::string preRelease_;
  std::string build_;
};

std::ostream& operator<<(std::ostream& out, const SemanticVersion& version);

}  // namespace engine

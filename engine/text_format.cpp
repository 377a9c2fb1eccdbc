/*
 * Fills a pattern's {index,width:specifier} items with arguments, following a culture's number
 * conventions. FormatList walks the pattern and hands each item to FormatValue, where
 * ParseStandard tells a letter with a precision from a custom pattern. CustomText renders the
 * latter in two passes: ScanSection first measures the section, then the digits are placed. An
 * error anywhere ends in Failure, which logs it and returns the whole pattern as written, so
 * callers never get a half-filled text.
 */
#include "engine/text_format.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/number_text.h"

namespace engine {

namespace {

// Argument indexes and alignments this large are typing mistakes, not intent.
constexpr std::size_t kLimit = 1'000'000;
constexpr int kMaxPrecision = 99;

// These helpers are plain ASCII tests, so the C locale has no effect and bytes of multi-byte
// characters match none of them.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Index just past the quoted run that starts at `open` (the quote itself); an unclosed quote
// runs to the end.
std::size_t SkipQuoted(std::string_view format, std::size_t open) {
  // Searches for the same kind of quote that opened the run, so the other kind can stand inside it
  // as text.
  const std::size_t close = format.find(format[open], open + 1);
  return close == std::string_view::npos ? format.size() : close + 1;
}

// Start of custom-pattern section `index` (0 positive, 1 negative, 2 zero), or 0 (the first
// section) when that section is missing or empty.
std::size_t FindSection(std::string_view format, int index) {
  // Semicolons inside quotes or after a backslash do not count. In "0;(0);zero" section 1 starts
  // at 2 and section 2 at 6; in "0;;x" section 1 is empty, so the answer is 0.
  if (index == 0) return 0;
  std::size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    if (c == '\'' || c == '"') {
      i = SkipQuoted(format, i);
      continue;
    }
    if (c == '\\') {
      // May step past the end after a final backslash; the loop condition then stops the scan.
      i += 2;
      continue;
    }
    ++i;
    if (c == ';' && --index == 0)
      return i < format.size() && format[i] != ';' ? i : 0;
  }
  return 0;
}

// What one section of a custom pattern asks for.
struct SectionLayout {
  int digitCount = 0;      // placeholders (0 and #) in all
  int decimalPos = -1;     // placeholders before the decimal point
  int firstZero = INT_MAX; // placeholder index of the first '0'
  int lastZero = 0;        // placeholder count up to and including the last '0'
  int scaleAdjust = 0;     // powers of ten from '%' and from commas before the point
  bool grouped = false;
};

// Measures one section, up to its semicolon, without writing anything. A comma's meaning depends
// on what follows, so commaPos keeps the placeholder count at the latest comma and the choice is
// made later: "#,##0" groups, "0,," divides by a million, and "#,##0," does both, grouping and
// dividing by 1000.
SectionLayout ScanSection(std::string_view format, std::size_t start) {
  SectionLayout s;
  int commaPos = -1;
  int commaCount = 0;
  std::size_t i = start;
  while (i < format.size() && format[i] != ';') {
    const char c = format[i];
    switch (c) {
      case '#':
        ++s.digitCount;
        break;
      case '0':
        // Stays INT_MAX when the section has no '0', which later makes minInteger 0.
        if (s.firstZero == INT_MAX) s.firstZero = s.digitCount;
        ++s.digitCount;
        s.lastZero = s.digitCount;
        break;
      case '.':
        // Only the first point counts; later ones change nothing.
        if (s.decimalPos < 0) s.decimalPos = s.digitCount;
        break;
      case ',':
        // Commas between placeholders group; commas right before the point divide by 1000.
        if (s.digitCount > 0 && s.decimalPos < 0) {
          if (commaPos >= 0) {
            if (commaPos == s.digitCount) {
              ++commaCount;
              break;
            }
            s.grouped = true;
          }
          commaPos = s.digitCount;
          commaCount = 1;
        }
        break;
      case '%':
        s.scaleAdjust += 2;
        break;
      case '\'':
      case '"':
        i = SkipQuoted(format, i);
        // SkipQuoted has already moved i past the quote, so the increment after the switch must be
        // skipped.
        continue;
      case '\\':
        // Together with the increment after the switch this passes over the escaped character, so
        // "\0" is no placeholder.
        ++i;
        break;
      default:
        break;
    }
    ++i;
  }
  // Without a point, all placeholders are integer places. This has to be settled before the comma
  // test below, which compares against it.
  if (s.decimalPos < 0) s.decimalPos = s.digitCount;
  if (commaPos >= 0) {
    if (commaPos == s.decimalPos)
      s.scaleAdjust -= 3 * commaCount;
    else
      s.grouped = true;
  }
  return s;
}

// Takes the number by value because it is scaled and rounded here. The scale is the count of
// digits before the decimal point: 12.345 has digits 12345 and scale 2.
std::string CustomText(DecimalDigits number, std::string_view format,
                       const CultureInfo& culture) {
  std::size_t section = FindSection(format, number.IsZero() ? 2 : number.negative ? 1 : 0);
  SectionLayout s;
  for (;;) {
    s = ScanSection(format, section);
    // Zero needs no scaling or rounding. A second pass also leaves here, so the loop runs at most
    // twice.
    if (number.IsZero()) break;
    number.scale += s.scaleAdjust;
    // Keeps the integer digits and as many decimals as there are placeholders: 12.345 under "0.0"
    // keeps 2 + 2 - 1 = 3 digits, giving 12.3.
    number.RoundToDigits(number.scale + s.digitCount - s.decimalPos);
    // A value that rounds to zero is shown by the zero section.
    if (number.IsZero()) {
      // FindSection falls back to 0, so -0.4 under "0;(0)" moves from the negative section to the
      // first one. The new section has its own layout and must be scanned again.
      const std::size_t zero = FindSection(format, 2);
      if (zero != section) {
        section = zero;
        continue;
      }
    }
    break;
  }

  // Integer digits that must show, and (negated) decimals that must show.
  const int minInteger = s.firstZero < s.decimalPos ? s.decimalPos - s.firstZero : 0;
  // For "#00.0#", with three placeholders before the point, minInteger is 2 and minDecimals is -1.
  const int minDecimals = s.lastZero > s.decimalPos ? s.decimalPos - s.lastZero : 0;
  // Place of the next placeholder relative to the decimal point: 1 is the units digit.
  int place = std::max(number.scale, s.decimalPos);
  // Positive: integer digits beyond the placeholders; negative: placeholders before the digits.
  int adjust = number.scale - s.decimalPos;
  std::size_t next = 0;
  // Gives '\0' once the digits are used up; the callers decide whether a zero takes its place.
  auto nextDigit = [&]() -> char {
    return next < number.digits.size() ? number.digits[next++] : '\0';
  };

  std::string out;
  // Only the first section carries the sign; the others write their own.
  if (number.negative && section == 0) out += '-';
  const std::vector<bool> separators = s.grouped ? GroupSeparatorPositions(place, culture) : std::vector<bool>();
  auto emit = [&](char digit) {
    out += digit;
    // Place is still that of the digit just written, since callers lower it afterwards. The
    // separator thus follows its digit, and decimals, at place 0 and below, get none.
    if (place > 0 && static_cast<std::size_t>(place) < separators.size() && separators[static_cast<std::size_t>(place)])
      out += culture.GroupSeparator();
  };
  bool decimalWritten = false;
  std::size_t i = section;
  while (i < format.size() && format[i] != ';') {
    const char c = format[i++];
    // For 1234 under "0.0" adjust is 3: the first placeholder brings out 1, 2 and 3 here and then
    // takes the 4 itself. A pattern such as ".0" has no integer placeholder, so the point triggers
    // this instead.
    if (adjust > 0 && (c == '#' || c == '0' || c == '.')) {
      // The surplus integer digits go where the first placeholder is.
      for (; adjust > 0; --adjust, --place) {
        const char d = nextDigit();
        emit(d ? d : '0');
      }
    }
    switch (c) {
      case '#':
      case '0': {
        char d;
        // The number has fewer integer digits than placeholders. For 5 under "#00" adjust is -2:
        // the '#' at place 3 writes nothing, the '0' at place 2 writes a zero, and the last
        // placeholder takes the 5, giving "05".
        if (adjust < 0) {
          ++adjust;
          d = place <= minInteger ? '0' : '\0';
        } else {
          d = nextDigit();
          // Past the last digit zeros go on only as far as the last '0' placeholder: 1.5 under
          // "0.00#" gives 1.50, because the '#' at place -2 is not above minDecimals, -2.
          if (!d) d = place > minDecimals ? '0' : '\0';
        }
        if (d) emit(d);
        --place;
        break;
      }
      case '.':
        if (place != 0 || decimalWritten) break;
        // The point appears only if a decimal will follow it: 5 under "0.#" has no required
        // decimals and no digits left, so it stays "5".
        if (minDecimals < 0 || (s.decimalPos < s.digitCount && next < number.digits.size())) {
          out += culture.DecimalSeparator();
          decimalWritten = true;
        }
        break;
      case ',':
        break;
      case '\'':
      case '"': {
        const std::size_t end = SkipQuoted(format, i - 1);
        // When the quote is the pattern's last character, end equals i. The end > i test keeps
        // that same quote from being taken for the closing one, which would make the length below
        // wrap around.
        const std::size_t textEnd = end > i && end <= format.size() && format[end - 1] == c
                                        ? end - 1
                                        : end;
        out.append(format.substr(i, textEnd - i));
        i = end;
        break;
      }
      case '\\':
        // A backslash at the very end has nothing to escape and writes nothing.
        if (i < format.size()) out += format[i++];
        break;
      default:
        // A '%' is written here as well as having scaled the number, so 0.5 under "0%" gives 50%.
        out += c;
        break;
    }
  }
  return out;
}

struct StandardSpec {
  char letter;
  int precision;  // -1 when not given
};

// A letter and an optional precision; anything else is a custom pattern.
std::optional<StandardSpec> ParseStandard(std::string_view specifier) {
  if (specifier.empty() || !IsLetter(specifier[0])) return std::nullopt;
  if (specifier.size() == 1) return StandardSpec{specifier[0], -1};
  int precision = 0;
  for (char c : specifier.substr(1)) {
    if (!IsDigit(c)) return std::nullopt;
    // Capped at 100, one above the limit, so a long run of digits cannot overflow and is still
    // seen as too large.
    precision = std::min(precision * 10 + (c - '0'), kMaxPrecision + 1);
  }
  return StandardSpec{specifier[0], precision};
}

// Writes the argument to `out`; returns what is wrong with the specifier, or nothing.
std::optional<std::string> FormatValue(const FormatArg& arg, std::string_view specifier,
                                       const CultureInfo& culture, std::string& out) {
  // Text, characters and booleans ignore the specifier, even one that would be an error for a
  // number.
  const auto kind = arg.ValueKind();
  switch (kind) {
    case FormatArg::Kind::Text:
    case FormatArg::Kind::Char:
      out = arg.AsText();
      return std::nullopt;
    case FormatArg::Kind::Bool:
      out = arg.AsUnsigned() != 0 ? "True" : "False";
      return std::nullopt;
    default:
      break;
  }
  const bool integer = kind == FormatArg::Kind::Signed || kind == FormatArg::Kind::Unsigned;
  const double value = arg.AsDouble();
  const int shown = kind == FormatArg::Kind::Float ? 7 : 15;
  // The digit count matters only for floating-point values; integers keep all their digits.
  auto digits = [&](int significant) {
    if (kind == FormatArg::Kind::Signed) {
      const std::int64_t v = arg.AsSigned();
      // Negated as unsigned, because -v would overflow for the smallest 64-bit value.
      const std::uint64_t magnitude =
          v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
      return DecimalDigits::FromInteger(magnitude, v < 0);
    }
    if (kind == FormatArg::Kind::Unsigned)
      return DecimalDigits::FromInteger(arg.AsUnsigned(), false);
    return DecimalDigits::FromDouble(value, significant);
  };
  const bool nonFinite = !integer && !std::isfinite(value);

  const auto standard = ParseStandard(specifier);
  // The limit is for custom patterns only; a letter with too many digits gets the precision error
  // below.
  if (!standard && specifier.size() > kMaxCustomFormatLength)
    return "custom format of " + std::to_string(specifier.size()) + " characters, longer than " +
           std::to_string(kMaxCustomFormatLength);
  if (specifier.empty() || !standard) {
    if (nonFinite)
      out = NonFiniteText(value);
    else if (specifier.empty())
      out = GeneralText(digits(shown), integer ? 0 : shown, culture);
    else
      out = CustomText(digits(shown), specifier, culture);
    return std::nullopt;
  }

  const int precision = standard->precision;
  if (precision > kMaxPrecision) return "precision above 99 in '" + std::string(specifier) + "'";
  switch (Upper(standard->letter)) {
    case 'D': {
      if (!integer) return "'" + std::string(specifier) + "' needs an integer argument";
      const DecimalDigits number = digits(0);
      std::string body;
      AppendIntegerPart(body, number, culture, false);
      out = number.negative ? "-" : "";
      // The size is cast to int so that a missing precision, -1, compares as smaller. The sign is
      // not counted: -42 with "D5" gives -00042.
      if (precision > static_cast<int>(body.size()))
        out.append(static_cast<std::size_t>(precision) - body.size(), '0');
      out += body;
      return std::nullopt;
    }
    case 'F':
    case 'N':
      out = nonFinite ? NonFiniteText(value)
                      : FixedText(digits(shown), precision < 0 ? 2 : precision, culture,
                                  Upper(standard->letter) == 'N');
      return std::nullopt;
    case 'G': {
      const bool lower = standard->letter == 'g';
      if (nonFinite) {
        out = NonFiniteText(value);
      } else if (integer) {
        out = GeneralText(digits(0), std::max(precision, 0), culture, lower);
      } else {
        // "G" and "G0" both mean the usual number of digits.
        const int p = precision > 0 ? precision : shown;
        // Beyond the usual digits the value is read at full precision (17 or 9).
        const int read = p > shown ? shown + 2 : shown;
        out = GeneralText(digits(read), p, culture, lower);
      }
      return std::nullopt;
    }
    default:
      return "unsupported format specifier '" + std::string(specifier) + "'";
  }
}

// Characters, not bytes, count towards an alignment.
std::size_t TextLength(std::string_view text) {
  // UTF-8 continuation bytes have 10 as their top bits and are skipped, so a two-byte letter
  // counts once.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string Failure(std::string_view format, const std::string& reason) {
  Log::Error("Format: " + reason + " in \"" + std::string(format) + "\"");
  return std::string(format);
}

}  // namespace

std::string FormatList(const CultureInfo& culture, std::string_view format,
                       std::span<const FormatArg> args) {
  std::string out;
  out.reserve(format.size() + 16);
  const std::size_t n = format.size();
  std::size_t i = 0;
  // Reads digits at i and moves it past them. Without a digit it would report success with 0, so
  // callers check for one first; it gives up at kLimit, long before the value could overflow.
  auto readNumber = [&](std::size_t& value) {
    value = 0;
    while (i < n && IsDigit(format[i])) {
      value = value * 10 + static_cast<std::size_t>(format[i++] - '0');
      if (value >= kLimit) return false;
    }
    return true;
  };
  auto skipSpaces = [&] {
    while (i < n && format[i] == ' ') ++i;
  };

  while (i < n) {
    const char c = format[i];
    // Doubled braces stand for single ones: "{{{0}}}" with 5 gives {5}.
    if (c == '}') {
      if (i + 1 < n && format[i + 1] == '}') {
        out += '}';
        i += 2;
        continue;
      }
      return Failure(format, "unmatched '}' at " + std::to_string(i));
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < n && format[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    const std::size_t itemStart = i++;
    std::size_t index = 0;
    if (i >= n || !IsDigit(format[i]) || !readNumber(index))
      return Failure(format, "bad argument index at " + std::to_string(itemStart));
    skipSpaces();
    std::size_t width = 0;
    bool leftAligned = false;
    if (i < n && format[i] == ',') {
      ++i;
      skipSpaces();
      if (i < n && format[i] == '-') {
        leftAligned = true;
        ++i;
      }
      if (i >= n || !IsDigit(format[i]) || !readNumber(width))
        return Failure(format, "bad alignment at " + std::to_string(itemStart));
      skipSpaces();
    }
    std::string_view specifier;
    if (i < n && format[i] == ':') {
      // The specifier ends at the first brace, even within quotes, so it cannot contain one.
      // Stopping at '{' leads to the unclosed-item error below.
      const std::size_t specStart = ++i;
      while (i < n && format[i] != '}' && format[i] != '{') ++i;
      specifier = format.substr(specStart, i - specStart);
    }
    if (i >= n || format[i] != '}')
      return Failure(format, "unclosed item at " + std::to_string(itemStart));
    ++i;
    // Tested after the item has been read to its end, so a malformed item is reported as such
    // before its index is.
    if (index >= args.size())
      return Failure(format, "argument " + std::to_string(index) + " of " +
                                 std::to_string(args.size()) + " given");
    std::string text;
    if (const auto error = FormatValue(args[index], specifier, culture, text))
      return Failure(format, *error);
    // The width is a minimum and longer text is never cut: "{0,-5:D3}" with 7 gives 007 and two
    // spaces.
    const std::size_t length = TextLength(text);
    if (length < width && !leftAligned) out.append(width - length, ' ');
    out += text;
    if (length < width && leftAligned) out.append(width - length, ' ');
  }
  return out;
}

}  // namespace engine

#include "platform/https_url_check.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

constexpr std::string_view kScheme = "https://";

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool HasScheme(std::string_view url) {
  if (url.size() < kScheme.size()) return false;
  return std::equal(kScheme.begin(), kScheme.end(), url.begin(),
                    [](char want, char got) { return want == std::tolower(static_cast<unsigned char>(got)); });
}

// Browsers read a backslash as a slash and drop tabs and line breaks, so an address holding
// them may not go where it seems to.
bool PlainCharacters(std::string_view url) {
  return std::none_of(url.begin(), url.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f || c == '\\';
  });
}

bool EscapesWellFormed(std::string_view url) {
  for (std::size_t i = 0; i < url.size(); ++i) {
    if (url[i] != '%') continue;
    if (i + 2 >= url.size() || !IsHex(url[i + 1]) || !IsHex(url[i + 2])) return false;
    i += 2;
  }
  return true;
}

bool IsIpv4(std::string_view host) {
  int parts = 0;
  std::size_t at = 0;
  while (true) {
    const std::size_t end = std::min(host.find('.', at), host.size());
    const std::string_view part = host.substr(at, end - at);
    if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), IsDigit)) return false;
    if (part.size() > 1 && part.front() == '0') return false;
    int value = 0;
    for (char c : part) value = value * 10 + (c - '0');
    if (value > 255) return false;
    ++parts;
    if (end == host.size()) break;
    at = end + 1;
  }
  return parts == 4;
}

// Labels of letters, digits and inner hyphens, 63 bytes at most each, with one final dot allowed.
bool IsHostName(std::string_view host) {
  if (!host.empty() && host.back() == '.') host.remove_suffix(1);
  if (host.empty() || host.size() > 253) return false;
  bool allDigits = true;
  std::size_t at = 0;
  while (true) {
    const std::size_t end = std::min(host.find('.', at), host.size());
    const std::string_view label = host.substr(at, end - at);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    if (!std::all_of(label.begin(), label.end(), [](char c) { return IsAlnum(c) || c == '-'; })) return false;
    if (!std::all_of(label.begin(), label.end(), IsDigit)) allDigits = false;
    if (end == host.size()) break;
    at = end + 1;
  }
  // Digits and dots alone are an IPv4 address or nothing ("999.1.1.1", "1.2.3").
  return !allDigits;
}

bool IsPort(std::string_view port) {
  if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), IsDigit)) return false;
  int value = 0;
  for (char c : port) value = value * 10 + (c - '0');
  return value >= 1 && value <= 65535;
}

}  // namespace

bool HttpsUrlCheck::IsValid(std::string_view url) {
  if (url.size() > kMaxLength || !HasScheme(url) || !PlainCharacters(url) || !EscapesWellFormed(url)) return false;
  const std::string_view rest = url.substr(kScheme.size());
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (authority.find('@') != std::string_view::npos) return false;
  const std::size_t colon = authority.find(':');
  const std::string_view host = authority.substr(0, colon);
  if (colon != std::string_view::npos && !IsPort(authority.substr(colon + 1))) return false;
  return IsIpv4(host) || IsHostName(host);
}

}  // namespace platform

#include "platform/http/url_for_log.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(UrlForLogTest, KeepsOnlySchemeHostAndPort) {
  const struct {
    const char* url;
    const char* shown;
  } cases[] = {
      {"https://example.com/remote/config.json?key=abc#top", "https://example.com"},
      {"https://user:password@example.com:8443/a", "https://example.com:8443"},
      {"HTTPS://example.com?token=abc", "https://example.com"},
      {"http://[::1]:8080/x", "http://[::1]:8080"},
      {"ftp://example.com/file", "ftp://example.com"},
      {"no scheme at all", "(not a URL)"},
      {"", "(not a URL)"},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlForLog(c.url), c.shown) << c.url;
}

}  // namespace
}  // namespace platform

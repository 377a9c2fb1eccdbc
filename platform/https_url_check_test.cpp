#include "platform/https_url_check.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(HttpsUrlCheckTest, OnlyPlainHttpsAddressesWithAHostPass) {
  struct Case {
    std::string url;
    bool valid;
  };
  const std::string longest = "https://survey.example.test/" + std::string(HttpsUrlCheck::kMaxLength - 28, 'a');
  const Case cases[] = {
      {"https://survey.example.test/pt?lang=pt&id=7#top", true},
      {"HTTPS://Survey.Example.Test/en", true},
      {"https://survey.example.test", true},
      {"https://10.0.0.7:8443/form", true},
      {"https://survey.example.test:443?x=%2F%c3%a9", true},
      {longest, true},
      {longest + "a", false},
      {"http://survey.example.test/pt", false},
      {"javascript:alert(document.cookie)", false},
      {"https:javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"data:text/html,<script>alert(1)</script>", false},
      {"https://user:secret@survey.example.test/", false},
      {"https://survey.example.test@evil.test/", false},
      {"https://", false},
      {"https:///pt", false},
      {"https://:443/pt", false},
      {"https://survey.example.test:/pt", false},
      {"https://survey.example.test:99999/pt", false},
      {"https://survey.example.test:8o/pt", false},
      {"https://-bad-.example.test/", false},
      {"https://999.1.1.1/", false},
      {"https://1.2.3/", false},
      {" https://survey.example.test/", false},
      {"https://survey.example.test/ pt", false},
      {"https://survey.example.test/\r\nSet-Cookie:x", false},
      {"https://survey.example.test/\tpt", false},
      {std::string("https://survey.example.test/\0pt", 32), false},
      {"https://survey.example.test\\@evil.test/", false},
      {"https://survey.example.test/%zz", false},
      {"https://survey.example.test/%4", false},
      {"https://survey.example.test/100%", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(HttpsUrlCheck::IsValid(c.url), c.valid) << '"' << c.url << '"';
}

}  // namespace
}  // namespace platform

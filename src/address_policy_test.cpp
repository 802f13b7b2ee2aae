#include "src/address_policy.h"

#include <gtest/gtest.h>

#include <string>

namespace lotto::host {
namespace {

struct Case {
  std::string address;
  bool expected;
};

TEST(IsExternalLinkAddress, MatchesTheLinkPattern) {
  const Case cases[] = {
      {"https://www.example.com/x", true},
      {"http://example.com", true},
      {"https://ab", true},
      {"https://a", false},  // the pattern wants one more character after the first word
      {"https://", false},
      {"https:///path", false},
      {"https://-x.example", false},
      {"mailto:shop@example.com", true},
      {"mailto:a", false},
      {"mailto:ab", true},
      {"tel:0912345678", true},
      {"tel:+886912345678", false},  // "+" is not a word character
      {"ftp://files.example.com/x", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"HTTPS://www.example.com", false},  // the pattern is case-sensitive
      {" https://www.example.com", false},
      {"app://localhost/index.html", false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isExternalLinkAddress(c.address), c.expected) << "address \"" << c.address << "\"";
  }
}

TEST(IsWindowAddressAllowed, AllowsWebBlobAndOwnPagesOnly) {
  const Case cases[] = {
      {"blob:app://localhost/4f1c6a52-2d1b-4b8e-9a0e-3c2f5e7d9b10", true},
      {"https://print.example.com/wp-content/plugins/x.php", true},
      {"http://127.0.0.1:48480/print", true},
      {"HTTPS://Example.com/", true},
      {"app://localhost/index.html", true},
      {"APP://localhost/", true},
      {"https:relative", false},
      {"https://", false},
      {"blob:", false},
      {"file:///etc/passwd", false},
      {"data:text/html,<p>x</p>", false},
      {"javascript:alert(1)", false},
      {"about:blank", false},
      {"/index.html", false},
      {"index.html", false},
      {":no-scheme", false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isWindowAddressAllowed(c.address, "app"), c.expected)
        << "address \"" << c.address << "\"";
  }
  EXPECT_FALSE(isWindowAddressAllowed("app://localhost/", "")) << "no own scheme given";
}

}  // namespace
}  // namespace lotto::host

#include "src/percent_decoding.h"

#include <gtest/gtest.h>

namespace lotto::host {
namespace {

struct Case {
  const char* name;
  std::string input;
  std::string expected;
};

const std::string kFFFD = "\xEF\xBF\xBD";

TEST(PercentDecodeLossy, DecodesEscapesAndReplacesIllFormedUtf8) {
  const Case cases[] = {
      {"plain path unchanged", "/assets/col1.png", "/assets/col1.png"},
      {"empty", "", ""},
      {"space", "/a%20b", "/a b"},
      {"lower-case hex", "/%e4%b8%ad", "/\xE4\xB8\xAD"},
      {"upper-case hex", "/%E4%B8%AD", "/\xE4\xB8\xAD"},
      {"encoded slash decoded", "/a%2Fb", "/a/b"},
      {"encoded percent decoded once", "/100%2541", "/100%41"},
      {"percent without digits kept", "/100%", "/100%"},
      {"percent with one digit kept", "/%4", "/%4"},
      {"percent with non-hex kept", "/%zz/%4g", "/%zz/%4g"},
      {"raw UTF-8 passes", "/\xE4\xB8\xAD", "/\xE4\xB8\xAD"},
      {"lone continuation byte", "/%80", "/" + kFFFD},
      {"invalid lead byte FF", "/%FFx", "/" + kFFFD + "x"},
      {"truncated three-byte sequence is one replacement", "/%E4%B8", "/" + kFFFD},
      {"truncated sequence then ASCII", "/%E4%B8a", "/" + kFFFD + "a"},
      {"overlong C0 AF is two replacements", "/%C0%AF", "/" + kFFFD + kFFFD},
      {"surrogate ED A0 80 is three replacements", "/%ED%A0%80", "/" + kFFFD + kFFFD + kFFFD},
      {"above U+10FFFF", "/%F4%90%80%80", "/" + kFFFD + kFFFD + kFFFD + kFFFD},
      {"four-byte emoji", "/%F0%9F%98%80", "/\xF0\x9F\x98\x80"},
      {"nul byte", "/a%00b", std::string("/a\0b", 4)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(percentDecodeLossy(c.input), c.expected) << c.name << ": input \"" << c.input << "\"";
  }
}

}  // namespace
}  // namespace lotto::host

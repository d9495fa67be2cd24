/*
 * Tests Utf8ToUtf16 with a parameterized table of valid and malformed byte sequences, and tests
 * that Utf16ToUtf8 round-trips text and replaces lone surrogates.
 */
#include "platform/core/text.h"

#include <gtest/gtest.h>

#include <string>

namespace yul {
namespace {

struct Utf8Case {
  const char* name;
  std::string bytes;
  std::u16string expected;
};

class Utf8Decode : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decode, MatchesExpectedUtf16) {
  EXPECT_EQ(Utf8ToUtf16(GetParam().bytes), GetParam().expected);
}

// Each instance is named after its case, so a failure reports which sequence broke.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8Decode,
    ::testing::Values(
        Utf8Case{"empty", "", u""},
        Utf8Case{"ascii", "<PKT><GBN>1</GBN></PKT>", u"<PKT><GBN>1</GBN></PKT>"},
        Utf8Case{"korean", "삼성전자", u"삼성전자"},
        Utf8Case{"long_ascii_then_korean", "0123456789abcdefXYZ한글", u"0123456789abcdefXYZ한글"},
        Utf8Case{"supplementary", "\xF0\x9F\x98\x80", u"\U0001F600"},
        Utf8Case{"lone_continuation", "a\x80z", u"a\uFFFDz"},
        Utf8Case{"overlong_two_byte", "\xC0\xAF", u"\uFFFD\uFFFD"},
        Utf8Case{"overlong_three_byte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        Utf8Case{"overlong_four_byte", "\xF0\x80\x80\xAF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        Utf8Case{"encoded_surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        Utf8Case{"above_max", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        Utf8Case{"f5_lead", "\xF5\x80", u"\uFFFD\uFFFD"},
        Utf8Case{"truncated_at_end", "\xEC\x82", u"\uFFFD"},
        Utf8Case{"truncated_then_ascii", "\xEC\x82x", u"\uFFFDx"},
        Utf8Case{"invalid_inside_ascii_run", "0123456789abcdef\xFF""0123456789abcdef",
                 u"0123456789abcdef\uFFFD0123456789abcdef"},
        Utf8Case{"max_code_point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"}),
    [](const auto& info) { return std::string(info.param.name); });

// A character outside the basic plane must survive the round trip as a surrogate pair, while a
// lone high or low surrogate becomes the UTF-8 form of U+FFFD and the characters after it are
// kept.
TEST(Utf16Encode, RoundTripsAndReplacesLoneSurrogates) {
  const std::u16string text = u"가격 12,300원 \U0001F600";
  EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(text)), text);
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xDC00)) + u"a"), "\xEF\xBF\xBD" "a");
}

}  // namespace
}  // namespace yul

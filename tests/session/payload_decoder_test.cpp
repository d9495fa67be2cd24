#include "session/payload_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

#include "session/payload_codec.h"

namespace yul {
namespace {

using test::EncodePayload;
using test::LibraryDecoderForTests;

TEST(PayloadDecoder, RoundTripsKoreanLinesAndSeparators) {
  const std::u16string plain =
      u"<PKT><SHCODE>005930</SHCODE><HNAME>삼성전자</HNAME></PKT>\n005380현대차 메모$@$035720카카오 100%\n";
  EXPECT_EQ(LibraryDecoderForTests().Decode(EncodePayload(plain)), plain);
  // Line breaks inside the base64 text are ignored.
  std::u16string wrapped = EncodePayload(plain);
  wrapped.insert(8, u"\r\n");
  EXPECT_EQ(LibraryDecoderForTests().Decode(wrapped), plain);
}

TEST(PayloadDecoder, InvalidPayloadsGiveTheEmptyText) {
  const std::u16string good = EncodePayload(u"abc");
  const std::vector<std::u16string> bad = {
      u"",                                  // nothing
      u"not base64 at all!",                // not base64
      u"AAAA",                              // base64 but not a zlib stream
      good.substr(0, good.size() - 4),      // cut short
      good + u"한",                         // a non-ASCII unit
      u"eJzLSM3JyVcozy/KSQEAGgQEXQ==x",     // rubbish after the padding
  };
  for (const auto& b : bad) EXPECT_EQ(LibraryDecoderForTests().Decode(b), u"") << Utf16ToUtf8(b);
}

TEST(PayloadDecoder, TheLibraryAnswersTwoThreadsAtOnce) {
  std::u16string big;
  for (int i = 0; i < 2000; ++i) big += u"<PKT><SHCODE>" + AsciiToUtf16(std::to_string(100000 + i)) + u"</SHCODE><HNAME>종목</HNAME></PKT>\n";
  const std::u16string encoded = EncodePayload(big);
  bool okA = true, okB = true;
  auto work = [&](bool& ok) {
    for (int i = 0; i < 50; ++i) ok &= LibraryDecoderForTests().Decode(encoded) == big;
  };
  std::thread a(work, std::ref(okA));
  std::thread b(work, std::ref(okB));
  a.join();
  b.join();
  EXPECT_TRUE(okA);
  EXPECT_TRUE(okB);
}


// A bounded decode gives the text up to its bound and nothing past it,
// whether the library stops there (GB_DEC_LIMIT) or decodes whole first
// (a library with only GB_DEC).
TEST(PayloadDecoder, BoundedDecodeAtAndPastTheBound) {
  constexpr std::size_t kBound = 100'000;
  struct Case {
    const char* name;
    std::u16string plain;
    bool within;
  };
  const std::u16string ascii(kBound, u'a');
  const std::u16string korean(kBound, u'한');  // three bytes of UTF-8 each
  std::u16string pairs;                       // four bytes, two units each
  for (std::size_t i = 0; i < kBound / 2; ++i) pairs += u"\U0001F600";
  const std::vector<Case> cases = {
      {"ascii at the bound", ascii, true},
      {"ascii one past", ascii + u"a", false},
      {"korean at the bound", korean, true},
      {"korean one past", korean + u"한", false},
      {"surrogate pairs at the bound", pairs, true},
      {"surrogate pairs one past", pairs + u"\U0001F600", false},
      {"empty", u"", true},
  };
  for (const IPayloadDecoder* d : {&LibraryDecoderForTests(), &test::PlainLibraryDecoderForTests()}) {
    for (const Case& c : cases) {
      const std::optional<std::u16string> got = d->DecodeWithin(EncodePayload(c.plain), kBound);
      ASSERT_EQ(got.has_value(), c.within) << c.name;
      if (c.within) {
        EXPECT_EQ(*got, c.plain) << c.name;
      }
    }
    EXPECT_EQ(d->DecodeWithin(u"not base64 at all!", kBound), std::u16string()) << "invalid: the empty text";
  }
}

// A bomb: some hundred KB on the wire that unpack to 256 MiB. The bounded
// entry stops at its bound: the stream here is cut short well past the
// bound, so a decode that went on to its end would find it broken and give
// the empty text, not "too long".
TEST(PayloadDecoder, ABombIsRefusedAfterUnpackingAtMostItsBound) {
  constexpr std::size_t kBound = 1u << 20;
  const std::u16string bomb = test::EncodeRepeated("A", 256u << 20);
  EXPECT_LT(bomb.size(), 400'000u);
  EXPECT_EQ(LibraryDecoderForTests().DecodeWithin(bomb, kBound), std::nullopt);

  const std::u16string brokenLate = test::EncodeRepeated("A", kBound + (256u << 10), false);
  std::size_t length = 0;
  std::uint16_t* out = GB_DEC_LIMIT(reinterpret_cast<const std::uint16_t*>(brokenLate.data()), brokenLate.size(),
                                    kBound, &length);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(length, GB_DEC_TOO_LONG) << "stopped at the bound, before the broken end";
  GB_FREE(out);
  // GB_DEC, which has no bound of the caller's, reads on and finds it broken.
  out = GB_DEC(reinterpret_cast<const std::uint16_t*>(brokenLate.data()), brokenLate.size(), &length);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(length, 0u);
  GB_FREE(out);
  // Korean text: every unit is three bytes; the bound is still in units.
  EXPECT_EQ(LibraryDecoderForTests().DecodeWithin(test::EncodeRepeated("한", 64u << 20), kBound), std::nullopt);
}

}  // namespace
}  // namespace yul

#include "session/payload_decoder.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace yul

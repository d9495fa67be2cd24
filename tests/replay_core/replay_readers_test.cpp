// The three readers of recorded replay data: HOGA records, trade ticks and
// the day's summary points.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "replay/core/hogaplay.h"
#include "replay/core/replay_chunk.h"
#include "replay/core/summary_lines.h"
#include "session/cpkt_lines.h"
#include "session/input_bounds.h"
#include "session/payload_decoder.h"
#include "support/identity_decoder.h"

namespace yul {
namespace {

// Builds an expected record in the order a '^' line carries its nine fields, so each case can be
// written by position.
HOGAPLAY Record(std::int32_t v0, std::int32_t time, std::int32_t v2, char16_t c, std::int32_t ask,
                std::int32_t askTotal, std::int32_t bid, std::int32_t bidTotal, std::u16string levels) {
  HOGAPLAY r;
  r.lineValue0 = v0;
  r.time = time;
  r.lineValue2 = v2;
  r.lineChar3 = c;
  r.askPrice = ask;
  r.askTotal = askTotal;
  r.bidPrice = bid;
  r.bidTotal = bidTotal;
  r.levels = std::move(levels);
  return r;
}

TEST(HogaPlayLine, FieldsByPosition) {
  const HOGAPLAY full = Record(7, 90001, 3, u'H', 10050, 1200, 10000, 3400, u"090001|10050|10|0,090001|10000|0|20");
  struct Case {
    const char* name;
    std::u16string line;
    HOGAPLAY want;
  };
  // ParseHogaPlayLine reads fields by position after dropping one leading '^'. Missing trailing
  // fields read as 0 or empty. A non-number reads as 0, and only leading digits count, so "1x"
  // gives 1. A leading blank or plus is accepted: " 5" gives 5 and "+6" gives 6. Thirty-digit
  // numbers clamp to the int32 limits. An empty field 3 becomes a space, and field 3 keeps only
  // its first character. Anything after the ninth field is dropped.
  const std::vector<Case> cases = {
      {"all nine", u"7^090001^3^H^10050^1200^10000^3400^090001|10050|10|0,090001|10000|0|20", full},
      {"a leading ^ shifts nothing", u"^7^090001^3^H^10050^1200^10000^3400^090001|10050|10|0,090001|10000|0|20", full},
      {"four fields", u"1^93000^2^X", Record(1, 93000, 2, u'X', 0, 0, 0, 0, u"")},
      {"non-numeric and 30-digit numbers", u"abc^999999999999999999999999999999^-999999999999999999999999999999^Q^1x^^ 5^+6^L",
       Record(0, 2147483647, -2147483647 - 1, u'Q', 1, 0, 5, 6, u"L")},
      {"an empty field 3", u"1^2^3^^4^5^6^7^8", Record(1, 2, 3, u' ', 4, 5, 6, 7, u"8")},
      {"field 3 by its first character", u"1^2^3^가나^4", Record(1, 2, 3, u'가', 4, 0, 0, 0, u"")},
      {"past field 8", u"1^2^3^c^4^5^6^7^levels^more", Record(1, 2, 3, u'c', 4, 5, 6, 7, u"levels")},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseHogaPlayLine(c.line), c.want) << c.name;
}

TEST(HogaLines, BreakRunsFirstLineTrimAndEmptyLines) {
  struct Case {
    const char* name;
    std::u16string text;
    std::vector<std::int32_t> times;
  };
  // ReadHogaLines returns the number of records it read. Each break run separates lines once.
  // Blanks, meaning spaces and tabs, are trimmed from the first line only, and a first line of
  // blanks only gives no record.
  const std::vector<Case> cases = {
      {"CR LF", u"0^80000\r\n0^80005\r\n", {80000, 80005}},
      {"runs of CR and LF separate once", u"0^80000\r\n\r\n\n\r0^80005\r\r0^80010", {80000, 80005, 80010}},
      {"a first line with blanks", u"  \t 0^80000 \t\r\n0^80005", {80000, 80005}},
      {"a first line of blanks only", u"   \r\n0^80005", {80005}},
      {"nothing", u"", {}},
      {"breaks only", u"\r\n\r\n", {}},
  };
  for (const Case& c : cases) {
    std::vector<HOGAPLAY> got;
    EXPECT_EQ(ReadHogaLines(c.text, got), static_cast<std::int32_t>(c.times.size())) << c.name;
    std::vector<std::int32_t> times;
    for (const HOGAPLAY& r : got) times.push_back(r.time);
    EXPECT_EQ(times, c.times) << c.name;
  }
  // Only the first line is trimmed: later blanks stay in the record.
  std::vector<HOGAPLAY> got;
  // The trailing space on the first line is trimmed away, while the one on the second line stays
  // in that record's levels.
  ReadHogaLines(u"0^1^0^c^0^0^0^0^A \r\n0^2^0^c^0^0^0^0^B ", got);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].levels, u"A");
  EXPECT_EQ(got[1].levels, u"B ");
}

TEST(TickLines, OnlyLinesOf26FieldsOrMore) {
  test::QuoteFields q;
  q.time = 90003;
  q.price = 10050;
  const std::u16string line26 = q.Line(u'^');
  std::u16string line25 = line26.substr(0, line26.rfind(u'^'));
  // The text holds three lines: a 26-field line after a leading blank, a 25-field line with the
  // code field dropped, and a 27-field line after a leading '^'. Only the first and the third are
  // read.
  const std::u16string text = u" " + line26 + u"\r\n" + line25 + u"\r\n^" + line26 + u"^extra\n";
  std::vector<CPKT> ticks;
  EXPECT_EQ(ReadTickLines(text, ticks), 2);
  ASSERT_EQ(ticks.size(), 2u);
  // Each tick's lineCode comes from the last field of its line. The code member is never filled
  // from the line.
  for (const CPKT& t : ticks) {
    EXPECT_EQ(t.time, 90003);
    EXPECT_EQ(t.price, 10050);
    EXPECT_EQ(t.lineCode, u"005930");
    EXPECT_TRUE(t.code.empty());
  }
  // A line split with "|" is one field here.
  EXPECT_EQ(ReadTickLines(q.Line(u'|'), ticks), 0);
}

TEST(SummaryLines, StampTimeAndTotals) {
  struct Case {
    const char* name;
    std::u16string line;
    YUL want;
  };
  // Each expected YUL lists the stamp text and the time, then the line's third value before its
  // second. The time is the stamp from its ninth character on: "20240105093000" gives 93000, 8
  // characters give 0, and "202401059" gives 9. Missing or non-numeric totals read as 0, and a
  // non-numeric stamp is kept as text.
  const std::vector<Case> cases = {
      {"a whole stamp", u"20240105093000^300^100", {u"20240105093000", 93000, 100, 300}},
      {"a leading ^", u"^20240105093000^300^100", {u"20240105093000", 93000, 100, 300}},
      {"8 characters", u"20240105^5^6", {u"20240105", 0, 6, 5}},
      {"9 characters", u"202401059^5^6", {u"202401059", 9, 6, 5}},
      {"missing totals", u"20240105153000", {u"20240105153000", 153000, 0, 0}},
      {"non-numeric", u"x^y^z", {u"x", 0, 0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<YUL> got;
    EXPECT_EQ(ReadSummaryLines(c.line, got), 1u) << c.name;
    ASSERT_EQ(got.size(), 1u) << c.name;
    EXPECT_EQ(got[0], c.want) << c.name;
  }
  std::vector<YUL> day;
  // Blanks around a line, empty lines and a trailing CR are skipped, so two points come out.
  EXPECT_EQ(ReadSummaryLines(u" 20240105083000^1^2 \r\n\r\n20240105083100^3^4\r", day), 2u);
  ASSERT_EQ(day.size(), 2u);
  EXPECT_EQ(day[0].time, 83000);
  EXPECT_EQ(day[1].time, 83100);
}

// Decodes by reversing the text, so a test can tell decoded values apart.
class ReversingDecoder final : public IPayloadDecoder {
 public:
  std::u16string Decode(std::u16string_view encoded) const override {
    // Reversing is its own inverse, so reversed input decodes back to the plain lines.
    return std::u16string(encoded.rbegin(), encoded.rend());
  }
};

// ReadReplayChunk runs DATA and CDATA through the decoder unless ZIP is exactly NO. DATA gives
// HOGA records and CDATA gives tick lines. lines counts the records here (2, with 1 tick besides).
// ix comes from IX and is 0 when the tag is absent.
TEST(ReplayChunk, DecodedUnlessZipIsNo) {
  test::QuoteFields q;
  const std::u16string tick = q.Line(u'^');
  const std::u16string records = u"0^80000^0^c^1^2^3^4^L\r\n0^80005^0^c^1^2^3^4^L";
  ReversingDecoder decoder;

  Packet plain(u"<PKT><GBN>3001</GBN><TYPE>HOGA</TYPE><IX>1</IX><ZIP>NO</ZIP><DATA>" + records + u"</DATA><CDATA>" +
               tick + u"</CDATA></PKT>");
  ReplayChunk a = ReadReplayChunk(plain, decoder);
  EXPECT_EQ(a.lines, 2);
  EXPECT_EQ(a.records.size(), 2u);
  EXPECT_EQ(a.ticks.size(), 1u);
  EXPECT_EQ(a.ix, 1);

  const std::u16string reversedRecords(records.rbegin(), records.rend());
  const std::u16string reversedTick(tick.rbegin(), tick.rend());
  Packet zipped(u"<PKT><GBN>3001</GBN><TYPE>HOGA</TYPE><ZIP>YES</ZIP><DATA>" + reversedRecords + u"</DATA><CDATA>" +
                reversedTick + u"</CDATA></PKT>");
  ReplayChunk b = ReadReplayChunk(zipped, decoder);
  EXPECT_EQ(b.lines, 2);
  ASSERT_EQ(b.records.size(), 2u);
  EXPECT_EQ(b.records[1].time, 80005);
  EXPECT_EQ(b.ticks.size(), 1u);
  EXPECT_EQ(b.ix, 0);

  // No ZIP at all is not "NO": decoded.
  EXPECT_EQ(ReplayValue(Packet(u"<PKT><DATA>abc</DATA></PKT>"), u"DATA", decoder), u"cba");
  // With ZIP set to NO and no DATA tag, the value is empty.
  EXPECT_EQ(ReplayValue(Packet(u"<PKT><ZIP>NO</ZIP></PKT>"), u"DATA", decoder), u"");
}


// A chunk of as many lines as its bound is read whole; one past it is
// refused whole (nothing kept), the reading stopping right past the bound;
// a value longer than its text bound is not read at all.
TEST(ReplayChunk, AtItsBoundsReadAndPastThemRefused) {
  test::QuoteFields q;
  const std::u16string tick = q.Line(u'^') + u"\r\n";
  const std::u16string record = u"0^90000^0^c^1^2^3^4^L\r\n";
  // Builds n copies of one line, each ending in CR LF, so counts hit a bound exactly.
  auto repeat = [](const std::u16string& line, std::size_t n) {
    std::u16string out;
    out.reserve(line.size() * n);
    for (std::size_t i = 0; i < n; ++i) out += line;
    return out;
  };
  auto chunk = [](const std::u16string& data, const std::u16string& cdata) {
    // ZIP is NO, so the chunk is read as given without decoding.
    return Packet(u"<PKT><GBN>3001</GBN><TYPE>HOGA</TYPE><IX>1</IX><ZIP>NO</ZIP><DATA>" + data + u"</DATA><CDATA>" +
                  cdata + u"</CDATA></PKT>");
  };
  struct Case {
    const char* name;
    std::size_t records, ticks;
    bool refused;
    std::size_t parsedAtMost;
  };
  // parsedAtMost caps how far reading goes. With records one past the bound, reading stops at
  // kMaxChunkRecords+1 lines, however many follow. With ticks one past, the 10 records come first,
  // so the cap is kMaxChunkTicks+11.
  const Case cases[] = {
      {"records at the bound", bounds::kMaxChunkRecords, 10, false, bounds::kMaxChunkRecords + 10},
      {"records one past", bounds::kMaxChunkRecords + 1, 10, true, bounds::kMaxChunkRecords + 1},
      {"records far past", 5 * bounds::kMaxChunkRecords, 10, true, bounds::kMaxChunkRecords + 1},
      {"ticks at the bound", 10, bounds::kMaxChunkTicks, false, bounds::kMaxChunkTicks + 10},
      {"ticks one past", 10, bounds::kMaxChunkTicks + 1, true, bounds::kMaxChunkTicks + 11},
  };
  test::IdentityDecoder decoder;
  for (const Case& c : cases) {
    // BeyondCount keeps counting across calls, so each case compares it with its value before the
    // read. Each refusal must add exactly one.
    const std::uint64_t before = bounds::BeyondCount(bounds::Kind::kChunk);
    const ReplayChunk got = ReadReplayChunk(chunk(repeat(record, c.records), repeat(tick, c.ticks)), decoder);
    EXPECT_EQ(got.refused, c.refused) << c.name;
    EXPECT_LE(got.parsedLines, c.parsedAtMost) << c.name;
    EXPECT_EQ(bounds::BeyondCount(bounds::Kind::kChunk), before + (c.refused ? 1 : 0)) << c.name;
    if (c.refused) {
      EXPECT_TRUE(got.records.empty() && got.ticks.empty()) << c.name;
      EXPECT_EQ(got.lines, 0) << c.name;
    } else {
      EXPECT_EQ(got.records.size(), c.records) << c.name;
      EXPECT_EQ(got.ticks.size(), c.ticks) << c.name;
      // bytes must exceed the raw size of the records alone.
      EXPECT_GT(got.bytes, c.records * sizeof(HOGAPLAY)) << c.name;
    }
  }
  // Text past its bound: refused before a line is read.
  const std::u16string longLine(bounds::kMaxChunkRecordChars + 1, u'9');
  const ReplayChunk got = ReadReplayChunk(chunk(longLine, u""), decoder);
  EXPECT_TRUE(got.refused);
  EXPECT_EQ(got.parsedLines, 0u);
  // The summary likewise reads as empty past its bound.
  const std::u16string summary(bounds::kMaxSummaryChars + 1, u'1');
  EXPECT_EQ(ReplayValue(Packet(u"<PKT><ZIP>NO</ZIP><DATA>" + summary + u"</DATA></PKT>"), u"DATA", decoder), u"");
}

}  // namespace
}  // namespace yul

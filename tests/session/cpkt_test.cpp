/*
 * Tests CPKT, the quote record read from a 26-field line. ParseLine fills fields by position and
 * returns whether the line had its own price. An empty line falls back to the KPRC of the stock
 * master entry, found through a StockMasterSource. The packet constructor and ParsePacket also
 * take the BTOT and STOT totals. Masters come from a map, a MasterEntryCopy, or a
 * DispatchHeldMaster over a manager.
 */
#include "session/cpkt.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "cpkt_lines.h"
#include "platform/core/text_number.h"
#include "session/protocol.h"

namespace yul {
namespace {

using test::QuoteFields;

// Answers FindMaster from a map keyed by code, and gives null for unknown codes. Returned pointers
// stay valid while the map lives, since std::map nodes do not move.
class MapMaster final : public StockMasterSource {
 public:
  void Add(std::u16string code, std::u16string text) { entries_.emplace(std::move(code), Packet(text)); }
  const Packet* FindMaster(std::u16string_view code) const override {
    auto it = entries_.find(std::u16string(code));
    return it == entries_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::u16string, Packet> entries_;
};

// Compares the fields a parse that should change nothing must leave as they were.
void ExpectSameFields(const CPKT& a, const CPKT& b) {
  EXPECT_EQ(a.valid, b.valid);
  EXPECT_EQ(a.time, b.time);
  EXPECT_EQ(a.sign, b.sign);
  EXPECT_EQ(a.change, b.change);
  EXPECT_EQ(a.rate, b.rate);
  EXPECT_EQ(a.price, b.price);
  EXPECT_EQ(a.text5, b.text5);
  EXPECT_EQ(a.open, b.open);
  EXPECT_EQ(a.high, b.high);
  EXPECT_EQ(a.low, b.low);
  EXPECT_EQ(a.side, b.side);
  EXPECT_EQ(a.dayVolume, b.dayVolume);
  EXPECT_EQ(a.value19, b.value19);
  EXPECT_EQ(a.bestAsk, b.bestAsk);
  EXPECT_EQ(a.bestBid, b.bestBid);
  EXPECT_EQ(a.text23, b.text23);
  EXPECT_EQ(a.lineCode, b.lineCode);
  EXPECT_EQ(a.totalBid, b.totalBid);
  EXPECT_EQ(a.totalAsk, b.totalAsk);
}

// The fixed texts map by position: "10" becomes tickVolume, "3000" sellVolume, "4500" buyVolume,
// "71300" bestAsk and "71200" bestBid.
TEST(Cpkt, FullLineFillsEveryField) {
  CPKT q;
  EXPECT_TRUE(q.ParseLine(QuoteFields{}.Line(), u'|', nullptr));
  EXPECT_EQ(q.valid, 1);
  EXPECT_EQ(q.time, 93001);
  EXPECT_EQ(q.sign, 2);
  EXPECT_EQ(q.change, 500);
  EXPECT_DOUBLE_EQ(q.rate, 0.71);
  EXPECT_EQ(q.price, 71200);
  EXPECT_EQ(q.text5, u"t5");
  EXPECT_EQ(q.open, 70800);
  EXPECT_EQ(q.text7, u"t7");
  EXPECT_EQ(q.high, 71500);
  EXPECT_EQ(q.text9, u"t9");
  EXPECT_EQ(q.low, 70700);
  EXPECT_EQ(q.side, u"+");
  EXPECT_EQ(q.tickVolume, 10);
  EXPECT_EQ(q.dayVolume, 1234567);
  EXPECT_EQ(q.value14, 14);
  EXPECT_EQ(q.sellVolume, 3000);
  EXPECT_EQ(q.value16, 16);
  EXPECT_EQ(q.buyVolume, 4500);
  EXPECT_EQ(q.value18, 18);
  EXPECT_DOUBLE_EQ(q.value19, 19.5);
  EXPECT_EQ(q.value20, 20);
  EXPECT_EQ(q.bestAsk, 71300);
  EXPECT_EQ(q.bestBid, 71200);
  EXPECT_EQ(q.text23, u"t23");
  EXPECT_EQ(q.value24, 24);
  EXPECT_EQ(q.lineCode, u"005930");
  EXPECT_TRUE(q.code.empty());  // never from the line
}

// Each case first parses a full line of price 71200, then the case line. A line with fewer than 26
// fields returns false and sets valid to 0, but leaves price and lineCode from the earlier line.
// With 26 or more fields the values are overwritten, extra fields are ignored and a leading
// separator is skipped.
TEST(Cpkt, LineShapes) {
  const std::u16string full = QuoteFields{}.Line();
  QuoteFields other;
  other.price = 12345;
  other.rate = u"-1.25";
  const std::u16string last25 = full.substr(0, full.rfind(u'|'));  // drop field 25
  struct Case {
    const char* what;
    std::u16string line;
    char16_t sep;
    bool read;
    std::int32_t price;  // after a full line of price 71200
    std::u16string_view lineCode;
  } cases[] = {
      {"exactly 26 fields", other.Line(), u'|', true, 12345, u"005930"},
      {"leading separator shifts nothing", u"|" + other.Line(), u'|', true, 12345, u"005930"},
      {"trailing separator: 27th field ignored", other.Line() + u"|", u'|', true, 12345, u"005930"},
      {"fields after 25 ignored", other.Line() + u"|9|9|9", u'|', true, 12345, u"005930"},
      {"replay separator", other.Line(u'^'), u'^', true, 12345, u"005930"},
      {"25 fields keep the last values", last25, u'|', false, 71200, u"005930"},
      {"one separator only", u"|", u'|', false, 71200, u"005930"},
      {"wrong separator is one field", other.Line(u'^'), u'|', false, 71200, u"005930"},
  };
  for (const auto& c : cases) {
    CPKT q;
    ASSERT_TRUE(q.ParseLine(full, u'|', nullptr));
    EXPECT_EQ(q.ParseLine(c.line, c.sep, nullptr), c.read) << c.what;
    EXPECT_EQ(q.valid, c.read ? 1 : 0) << c.what;
    EXPECT_EQ(q.price, c.price) << c.what;
    EXPECT_EQ(q.lineCode, c.lineCode) << c.what;
    if (c.read) {
      EXPECT_DOUBLE_EQ(q.rate, -1.25) << c.what;
    }
  }
}

// Numbers are read leniently. A leading blank or plus is skipped and trailing junk is dropped, so
// " +12x" gives 12. "abc", "nan" and an overflowing "1e999" read as 0, and the line still counts
// as valid.
TEST(Cpkt, MalformedNumbersReadAsZero) {
  QuoteFields f;
  f.rate = u"nan";
  std::u16string line = f.Line();
  // price " +12x" -> 12, open "abc" -> 0, value19 "1e999" -> 0
  line.replace(line.find(u"71200"), 5, u" +12x");
  line.replace(line.find(u"70800"), 5, u"abc");
  line.replace(line.find(u"19.5"), 4, u"1e999");
  CPKT q;
  EXPECT_TRUE(q.ParseLine(line, u'|', nullptr));
  EXPECT_EQ(q.price, 12);
  EXPECT_EQ(q.open, 0);
  EXPECT_EQ(q.rate, 0.0);
  EXPECT_EQ(q.value19, 0.0);
  EXPECT_EQ(q.valid, 1);
}

// With an empty line and a master entry for q.code, price and both best quotes take KPRC (12,000
// gives 12000). The time becomes 80000 and the sign 3, and the other quote fields are cleared. The
// totals and lineCode are kept.
TEST(Cpkt, EmptyLineTakesTheMasterPrice) {
  MapMaster master;
  master.Add(u"005930", u"<PKT><GBN>3002</GBN><SHCODE>005930</SHCODE><KPRC>12,000</KPRC></PKT>");
  CPKT q;
  q.code = u"005930";
  ASSERT_TRUE(q.ParseLine(QuoteFields{}.Line(), u'|', nullptr));
  q.totalBid = 11;
  q.totalAsk = 22;
  EXPECT_FALSE(q.ParseLine(u"", u'|', &master));  // no price of the line's own
  EXPECT_EQ(q.valid, 1);
  EXPECT_EQ(q.price, 12000);
  EXPECT_EQ(q.bestAsk, 12000);
  EXPECT_EQ(q.bestBid, 12000);
  EXPECT_EQ(q.time, 80000);
  EXPECT_EQ(q.sign, 3);
  EXPECT_EQ(q.change, 0);
  EXPECT_EQ(q.rate, 0.0);
  EXPECT_EQ(q.open, 0);
  EXPECT_EQ(q.high, 0);
  EXPECT_EQ(q.low, 0);
  EXPECT_EQ(q.dayVolume, 0);
  EXPECT_TRUE(q.side.empty());
  EXPECT_TRUE(q.text5.empty());
  EXPECT_EQ(q.lineCode, u"005930");
  EXPECT_EQ(q.totalBid, 11);
  EXPECT_EQ(q.totalAsk, 22);
}

TEST(Cpkt, EmptyLineWithoutMasterEntryChangesNothing) {
  MapMaster master;
  master.Add(u"000660", u"<PKT><KPRC>100</KPRC></PKT>");
  for (const StockMasterSource* source : {static_cast<const StockMasterSource*>(&master),
                                          static_cast<const StockMasterSource*>(nullptr)}) {
    CPKT fresh;
    fresh.code = u"005930";
    EXPECT_FALSE(fresh.ParseLine(u"", u'|', source));
    ExpectSameFields(fresh, CPKT{});

    CPKT q;
    q.code = u"005930";
    q.ParseLine(QuoteFields{}.Line(), u'|', nullptr);
    const CPKT before = q;
    q.ParseLine(u"", u'|', source);
    ExpectSameFields(q, before);
  }
}

TEST(Cpkt, MasterEntryCopyAnswersForItsCodeOnly) {
  // An empty MasterEntryCopy answers null. A filled one answers only for its own code.
  const MasterEntryCopy none;
  EXPECT_EQ(none.FindMaster(u""), nullptr);
  const MasterEntryCopy copy(u"005930", Packet(u"<PKT><KPRC>700</KPRC></PKT>"));
  ASSERT_NE(copy.FindMaster(u"005930"), nullptr);
  EXPECT_EQ(copy.FindMaster(u"000660"), nullptr);
  CPKT q;
  q.code = u"005930";
  q.ParseLine(u"", u'|', &copy);
  EXPECT_EQ(q.price, 700);
}

TEST(Cpkt, DispatchHeldMasterAsksTheManager) {
  struct FakeManager {
    Packet entry{u"<PKT><KPRC>800</KPRC></PKT>"};
    mutable int asked = 0;
    Packet* FindMasterEntryLocked(std::u16string_view code) const {
      ++asked;
      return code == u"005930" ? const_cast<Packet*>(&entry) : nullptr;
    }
  } manager;
  // The manager is asked only when a line lacks its own price, and once per such parse.
  const DispatchHeldMaster<FakeManager> source(manager);
  CPKT q;
  q.code = u"005930";
  q.ParseLine(QuoteFields{}.Line(), u'|', &source);
  EXPECT_EQ(manager.asked, 0);  // a line needs no master
  q.ParseLine(u"", u'|', &source);
  EXPECT_EQ(manager.asked, 1);
  EXPECT_EQ(q.price, 800);
}

TEST(Cpkt, PacketConstructorAndTotals) {
  // Totals accept thousands commas. They are read even from a push whose line is short, and an
  // empty STOT gives 0.
  const Packet p = test::PricePush(u"005930", QuoteFields{}.Line(), u"1,234", u"5,678");
  const CPKT q(p, nullptr);
  EXPECT_EQ(q.code, u"005930");
  EXPECT_EQ(q.valid, 1);
  EXPECT_EQ(q.totalBid, 1234);
  EXPECT_EQ(q.totalAsk, 5678);

  // Totals are taken even when the line is short.
  CPKT shortLine(test::PricePush(u"005930", u"1|2|3", u"1,234", u""), nullptr);
  EXPECT_EQ(shortLine.valid, 0);
  EXPECT_EQ(shortLine.totalBid, 1234);
  EXPECT_EQ(shortLine.totalAsk, 0);
  EXPECT_EQ(shortLine.price, 0);

  // A push without STKCD: no code, so no master entry can apply.
  CPKT noCode(Packet(u"<PKT><GBN>2002</GBN><DATA></DATA></PKT>"), nullptr);
  EXPECT_TRUE(noCode.code.empty());
  EXPECT_EQ(noCode.valid, 0);
}

// ParsePacket reads DATA, BTOT and STOT in one pass of its own; it must read
// exactly what Packet::GetValue and GetIntValue read, however the tags fall.
TEST(Cpkt, ParsePacketReadsTagsAsPacketDoes) {
  // Builds 3000 texts from random fragments with a fixed seed. ParsePacket must agree with the
  // reference built from ViewValue and GetIntValue. ASSERT stops at the first mismatch and prints
  // its text.
  const std::u16string line = QuoteFields{}.Line();
  const std::u16string_view fragments[] = {u"<DATA>", u"</DATA>", u"<BTOT>", u"</BTOT>", u"<STOT>", u"</STOT>",
                                        u"<",      u"</",      u"<D",     u"</S",     u"<DATA",  u"1,2",
                                        u"7",      u"x",       u">",      line,       u"<PKT>",  u"</PKT>"};
  std::mt19937 rng(4242);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(fragments) - 1);
  std::uniform_int_distribution<int> length(0, 12);
  for (int round = 0; round < 3000; ++round) {
    std::u16string text;
    for (int n = length(rng); n > 0; --n) text += fragments[pick(rng)];
    Packet p(gbn::kLocal);
    // SetText replaces the whole text, so the random fragments make up the packet as given.
    p.SetText(text);
    CPKT fast;
    fast.ParsePacket(p, nullptr);
    CPKT reference;
    reference.ParseLine(p.ViewValue(tag::DATA), u'|', nullptr);
    reference.totalBid = p.GetIntValue(tag::BTOT, 0);
    reference.totalAsk = p.GetIntValue(tag::STOT, 0);
    const std::string what(text.begin(), text.end());
    ASSERT_EQ(fast.valid, reference.valid) << what;
    ASSERT_EQ(fast.price, reference.price) << what;
    ASSERT_EQ(fast.totalBid, reference.totalBid) << what;
    ASSERT_EQ(fast.totalAsk, reference.totalAsk) << what;
  }
}

// Rates are read the lenient run-time way, to the same double.
TEST(Cpkt, RatesMatchTheLenientReader) {
  std::mt19937 rng(777);
  std::uniform_int_distribution<int> digit(0, 9), count(0, 9), sign(0, 3);
  const std::u16string_view odd[] = {u"", u"-", u".", u"5.", u".5", u"-0.0", u"1e3", u" 2.5", u"+3.25", u"12.3.4",
                                     u"1234567890123456.5", u"0.000000000000001", u"99999999999999.9"};
  std::vector<std::u16string> texts(std::begin(odd), std::end(odd));
  for (int i = 0; i < 3000; ++i) {
    std::u16string t = sign(rng) == 0 ? u"-" : u"";
    for (int n = count(rng) + 1; n > 0; --n) t += static_cast<char16_t>(u'0' + digit(rng));
    if (count(rng) > 2) {
      t += u'.';
      for (int n = count(rng) + 1; n > 0; --n) t += static_cast<char16_t>(u'0' + digit(rng));
    }
    texts.push_back(t);
  }
  for (const auto& t : texts) {
    QuoteFields f;
    f.rate = t;
    CPKT q;
    ASSERT_TRUE(q.ParseLine(f.Line(), u'|', nullptr));
    EXPECT_EQ(q.rate, ToDouble(t)) << std::string(t.begin(), t.end());
  }
}

// Copy takes every field but code, so a record keeps its own code while taking another's lineCode,
// price and totals. Copying onto itself changes nothing. The copy constructor, unlike Copy, takes
// the code too.
TEST(Cpkt, CopyKeepsTheOwnCode) {
  CPKT a;
  a.code = u"005930";
  CPKT b;
  b.code = u"000660";
  QuoteFields f;
  f.code = u"000660";
  f.price = 99000;
  b.ParseLine(f.Line(), u'|', nullptr);
  b.totalBid = 5;
  a.Copy(b);
  EXPECT_EQ(a.code, u"005930");
  EXPECT_EQ(a.lineCode, u"000660");
  EXPECT_EQ(a.price, 99000);
  EXPECT_EQ(a.totalBid, 5);
  a.Copy(a);
  EXPECT_EQ(a.code, u"005930");
  const CPKT c(b);  // the copy constructor takes the code too
  EXPECT_EQ(c.code, u"000660");
}

}  // namespace
}  // namespace yul

/*
 * Tests for CKJData, the record built from a scan result packet. The packet's own fields are
 * copied into the record, while name and market come from a stock master source. A quote is parsed
 * from the CPKT line, and a candle series is loaded from DAY50. Each test builds records with the
 * fixture's Result helper and a RecordContext, whose master, business date and server time decide
 * whether a quote line or the master's KPRC reference price reaches the quote, today's candle, or
 * a new day's candle.
 */
#include "session/kj_data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>

#include "cpkt_lines.h"

namespace yul {
namespace {

// Map-backed StockMasterSource. FindMaster hands out pointers into the std::map, and inserting
// later entries does not move earlier nodes. Add uses emplace, so adding a code a second time
// keeps the first entry.
class MapMaster final : public StockMasterSource {
 public:
  void Add(std::u16string code, std::u16string text) { entries_.emplace(std::move(code), Packet(text)); }
  // The view is copied into a string for the lookup. An unknown code gives nullptr, which is how
  // the "master lacks the code" cases arise.
  const Packet* FindMaster(std::u16string_view code) const override {
    auto it = entries_.find(std::u16string(code));
    return it == entries_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::u16string, Packet> entries_;
};

// 2024-01-31 10:00 in Seoul.
constexpr std::int64_t kAt10 = 1706662800;

// Three daily lines, newest first, as date|open|high|low|close|volume. The newest date equals the
// fixture's businessDate, so a quote line updates that candle instead of opening a new one.
constexpr std::u16string_view kDay50 =
    u"20240131|1000|1010|990|1000|1000\n20240130|990|1000|980|990|900\n20240129|980|990|970|980|800";

class KJDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Sets the process time zone before tzset so that server times convert to the dates the cases
    // expect. The setting stays for the rest of the process.
    setenv("TZ", "Asia/Seoul", 1);
    tzset();
    // The KPRC of 15,000 is the reference price that the empty-quote tests expect to read back as
    // 15000.
    master.Add(u"005930", u"<PKT><GBN>3002</GBN><SHCODE>005930</SHCODE><HNAME>삼성전자</HNAME><MARKET>1</MARKET>"
                          u"<KPRC>15,000</KPRC></PKT>");
    context.master = &master;
    context.businessDate = 20240131;
    context.serverTime = kAt10;
  }

  // Builds a 3004 result: PRC 1,150 becomes capturePrice 1150, and BTOT/STOT become totalBid 1000
  // and totalAsk 3000 for IsAskHeavy. The extra text goes just before </PKT>, so a test can add
  // tags such as HNAME or MARKET.
  static Packet Result(std::u16string_view code, std::u16string_view cpkt, std::u16string_view extra = u"",
                       std::u16string_view day50 = kDay50) {
    std::u16string text = u"<PKT><GBN>3004</GBN><SHCODE>";
    text += code;
    text += u"</SHCODE><DT>20240131093000</DT><PRC>1,150</PRC><YUL_YMD>3,1,4</YUL_YMD><REGDT>20240101</REGDT>"
            u"<ST_YMD>20231201</ST_YMD><ED_YMD>20240131</ED_YMD><SOC>soc</SOC><DAY50>";
    text += day50;
    text += u"</DAY50><CPKT>";
    text += cpkt;
    text += u"</CPKT><BTOT>1,000</BTOT><STOT>3,000</STOT>";
    text += extra;
    text += u"</PKT>";
    return Packet(text);
  }
  // Only the price varies between calls. The fixed high 1250 and volume 4321 are what today's
  // candle shows once a line reaches it.
  static std::u16string QuoteLine(std::int32_t price) {
    test::QuoteFields f;
    f.price = price;
    f.open = 1010;
    f.high = 1250;
    f.low = 1005;
    f.dayVolume = 4321;
    return f.Line();
  }

  MapMaster master;
  RecordContext context;
};

TEST_F(KJDataTest, FullResultPacket) {
  // The packet carries its own HNAME and MARKET, and these win over the master's 삼성전자 and 1.
  CKJData r(Result(u"005930", QuoteLine(1200), u"<HNAME>이름</HNAME><MARKET>2</MARKET>"), context);
  EXPECT_EQ(r.valid, 1);
  EXPECT_EQ(r.SHCODE, u"005930");
  EXPECT_EQ(r.HNAME, u"이름");
  EXPECT_EQ(r.MARKET, 2);
  EXPECT_EQ(r.DT, u"20240131093000");
  EXPECT_EQ(r.capturePrice, 1150);
  EXPECT_EQ(r.YUL_YMD, u"3,1,4");
  EXPECT_EQ(r.REGDT, u"20240101");
  EXPECT_EQ(r.ST_YMD, u"20231201");
  EXPECT_EQ(r.ED_YMD, u"20240131");
  EXPECT_EQ(r.SOC, u"soc");
  EXPECT_TRUE(r.memo.empty());
  EXPECT_EQ(r.alarmPrice2, 0);
  EXPECT_EQ(r.priceChanged, 0);
  EXPECT_EQ(r.tile.load(), kNoWindow);
  ASSERT_NE(r.quote, nullptr);
  EXPECT_EQ(r.quote->code, u"005930");
  EXPECT_EQ(r.quote->valid, 1);
  EXPECT_EQ(r.quote->price, 1200);
  EXPECT_EQ(r.quote->totalBid, 1000);
  EXPECT_EQ(r.quote->totalAsk, 3000);
  ASSERT_NE(r.series, nullptr);
  EXPECT_EQ(r.series->code(), u"005930");
  ASSERT_EQ(r.series->Count(), 3);
  // Today's candle took the quote.
  const TICK today = *r.series->GetTick(0);
  EXPECT_EQ(today.close, 1200);
  EXPECT_EQ(today.high, 1250);
  EXPECT_EQ(today.volume, 4321);
}

TEST_F(KJDataTest, NameAndMarketFromTheMaster) {
  CKJData known(Result(u"005930", QuoteLine(1200)), context);
  EXPECT_EQ(known.HNAME, u"삼성전자");
  EXPECT_EQ(known.MARKET, 1);
  // For a code missing from the master, HNAME stays empty and MARKET stays 0, even though this
  // packet carries MARKET 2.
  CKJData unknown(Result(u"000660", QuoteLine(1200), u"<MARKET>2</MARKET>"), context);
  EXPECT_TRUE(unknown.HNAME.empty());
  EXPECT_EQ(unknown.MARKET, 0);
  RecordContext noMaster = context;
  noMaster.master = nullptr;
  CKJData none(Result(u"005930", QuoteLine(1200)), noMaster);
  EXPECT_TRUE(none.HNAME.empty());
}

// Without a CPKT tag the quote stays null and the series stays empty even though DAY50 is present.
// DT, REGDT and YUL_YMD are not taken either.
TEST_F(KJDataTest, PacketWithoutQuoteTag) {
  const Packet p(u"<PKT><GBN>3004</GBN><SHCODE>005930</SHCODE><HNAME>n</HNAME><MARKET>2</MARKET><ST_YMD>1</ST_YMD>"
                 u"<ED_YMD>2</ED_YMD><SOC>s</SOC><DT>x</DT><REGDT>y</REGDT><YUL_YMD>z</YUL_YMD><DAY50>" +
                 std::u16string(kDay50) + u"</DAY50></PKT>");
  CKJData r(p, context);
  EXPECT_EQ(r.valid, 1);
  EXPECT_EQ(r.SHCODE, u"005930");
  EXPECT_EQ(r.HNAME, u"n");
  EXPECT_EQ(r.MARKET, 2);
  EXPECT_EQ(r.ST_YMD, u"1");
  EXPECT_EQ(r.ED_YMD, u"2");
  EXPECT_EQ(r.SOC, u"s");
  EXPECT_EQ(r.quote, nullptr);
  EXPECT_EQ(r.series->Count(), 0);
  EXPECT_TRUE(r.DT.empty());
  EXPECT_TRUE(r.REGDT.empty());
  EXPECT_TRUE(r.YUL_YMD.empty());

  CKJData full(Result(u"005930", QuoteLine(1200)), context);
  // Updating a full record with that packet leaves its DT, its three candles and its quote of 1200
  // untouched.
  full.Update(p, context);
  EXPECT_EQ(full.DT, u"20240131093000");
  EXPECT_EQ(full.series->Count(), 3);
  EXPECT_EQ(full.quote->price, 1200);
}

TEST_F(KJDataTest, EmptyQuoteTagTakesTheMasterPrice) {
  // An empty CPKT makes a quote from the master's KPRC: open, high, low and price all become
  // 15000, with sign 3 and time 80000.
  CKJData r(Result(u"005930", u""), context);
  ASSERT_NE(r.quote, nullptr);
  EXPECT_EQ(r.quote->open, 15000);
  EXPECT_EQ(r.quote->high, 15000);
  EXPECT_EQ(r.quote->low, 15000);
  EXPECT_EQ(r.quote->price, 15000);
  EXPECT_EQ(r.quote->sign, 3);
  EXPECT_EQ(r.quote->time, 80000);
  EXPECT_EQ(r.quote->lineCode, u"005930");
  EXPECT_EQ(r.quote->valid, 0);  // a new quote does not become valid
  EXPECT_EQ(r.quote->totalBid, 0);
  // The master's reference price is no live quote: today's candle keeps the
  // scan's values instead of a flat candle without volume.
  const TICK today = *r.series->GetTick(0);
  EXPECT_EQ(today.close, 1000);
  EXPECT_EQ(today.volume, 1000);

  // A code the master lacks leaves the quote as it was.
  CKJData unknown(Result(u"000660", u""), context);
  EXPECT_EQ(unknown.quote->price, 0);
  unknown.Update(Result(u"000660", QuoteLine(1300)), context);
  unknown.Update(Result(u"000660", u""), context);
  EXPECT_EQ(unknown.quote->price, 1300);
  EXPECT_EQ(unknown.quote->valid, 1);
}

// Before the day's first trade a result without a quote line opens the
// business day's flat candle at the master's reference price, against
// yesterday's close. What makes no candle: a candle of the day already there
// (it keeps the day's real values), a reference price of 0, a server time not
// yet known.
TEST_F(KJDataTest, ThePreOpenCandleComesFromTheMastersPrice) {
  master.Add(u"000020", u"<PKT><GBN>3002</GBN><SHCODE>000020</SHCODE><HNAME>동화약품</HNAME><KPRC>0</KPRC></PKT>");
  constexpr std::u16string_view kTwoDays =
      u"20240102|14000|14900|13900|14800|5000\n20240101|13000|14100|12900|14000|4000";
  constexpr std::int64_t kJan3At10 = 1704243600;  // 2024-01-03 10:00 in Seoul
  // Each case builds a fresh record from kTwoDays, whose newest line is 20240102, with an empty
  // quote line.
  struct Case {
    const char* what;
    std::u16string_view code;
    std::int32_t businessDate;
    std::int64_t serverTime;
    bool newCandle;
  } cases[] = {
      {"a new day at the reference price", u"005930", 20240103, kJan3At10, true},
      {"the day's candle is there", u"005930", 20240102, kJan3At10 - 86400, false},
      {"a reference price of 0", u"000020", 20240103, kJan3At10, false},
      {"the server time unknown", u"005930", 20240103, 0, false},
  };
  for (const Case& c : cases) {
    RecordContext at = context;
    at.businessDate = c.businessDate;
    at.serverTime = c.serverTime;
    CKJData r(Result(c.code, u"", u"", kTwoDays), at);
    // When no candle is made, the series keeps exactly the two scan lines, with the newest one
    // unchanged.
    if (!c.newCandle) {
      ASSERT_EQ(r.series->Count(), 2) << c.what;
      const TICK t = *r.series->GetTick(0);
      EXPECT_EQ(std::vector<std::int32_t>({t.date, t.open, t.high, t.low, t.close, t.volume}),
                std::vector<std::int32_t>({20240102, 14000, 14900, 13900, 14800, 5000}))
          << c.what;
      continue;
    }
    ASSERT_EQ(r.series->Count(), 3) << c.what;
    const TICK t = *r.series->GetTick(0);
    EXPECT_EQ(t.date, 20240103);
    EXPECT_EQ(t.open, 15000);
    EXPECT_EQ(t.high, 15000);
    EXPECT_EQ(t.low, 15000);
    EXPECT_EQ(t.close, 15000);
    EXPECT_EQ(t.volume, 0);
    // prevClose is the close of the previous newest candle (14800), which becomes tick 1 once the
    // new day is put in front.
    EXPECT_EQ(t.prevClose, 14800);
    EXPECT_EQ(r.series->GetTick(1)->close, 14800);
    EXPECT_EQ(r.quote->valid, 0) << "the quote itself stays as the master's price leaves it";
  }
}

// An empty price push takes the master's price into the quote; on a new
// business day that price opens the day's candle too. A code the master
// lacks keeps its old price, which opens nothing.
TEST_F(KJDataTest, AnEmptyPushOpensANewDayAtTheMastersPrice) {
  CKJData r(Result(u"005930", QuoteLine(1200)), context);
  CKJData unknown(Result(u"000660", QuoteLine(1200)), context);
  // A businessDate of 20240201 is past the series' newest 20240131. The empty push therefore opens
  // a fourth candle at 15000, with today's quoted close of 1200 as its prevClose.
  RecordContext tomorrow = context;
  tomorrow.businessDate = 20240201;
  tomorrow.serverTime = kAt10 + 86400;
  r.UpdateQuote(test::PricePush(u"005930", u""), tomorrow);
  unknown.UpdateQuote(test::PricePush(u"000660", u""), tomorrow);
  ASSERT_EQ(r.series->Count(), 4);
  const TICK t = *r.series->GetTick(0);
  EXPECT_EQ(t.date, 20240201);
  EXPECT_EQ(t.open, 15000);
  EXPECT_EQ(t.high, 15000);
  EXPECT_EQ(t.low, 15000);
  EXPECT_EQ(t.close, 15000);
  EXPECT_EQ(t.volume, 0);
  EXPECT_EQ(t.prevClose, 1200);
  EXPECT_EQ(unknown.quote->price, 1200);
  // The unknown code has no master price, so it keeps 1200 and its three candles.
  EXPECT_EQ(unknown.series->Count(), 3);
}

TEST_F(KJDataTest, UpdateQuote) {
  const Packet noQuote(u"<PKT><GBN>3004</GBN><SHCODE>005930</SHCODE></PKT>");
  CKJData r(noQuote, context);
  ASSERT_EQ(r.quote, nullptr);
  // Presetting priceChanged to 1 shows that the unparsable "1|2|3" push creates the quote without
  // touching priceChanged or lastPrice.
  r.priceChanged = 1;
  r.UpdateQuote(test::PricePush(u"005930", u"1|2|3"), context);
  ASSERT_NE(r.quote, nullptr);  // made, but it did not parse
  EXPECT_EQ(r.quote->code, u"005930");
  EXPECT_EQ(r.priceChanged, 1);
  EXPECT_EQ(r.lastPrice, 0);

  // The first parsed price sets lastPrice to 1200. Repeating the same price clears priceChanged,
  // and a different price (1210) sets it again.
  r.UpdateQuote(test::PricePush(u"005930", QuoteLine(1200)), context);
  EXPECT_EQ(r.priceChanged, 1);
  EXPECT_EQ(r.lastPrice, 1200);
  r.UpdateQuote(test::PricePush(u"005930", QuoteLine(1200)), context);
  EXPECT_EQ(r.priceChanged, 0);
  r.UpdateQuote(test::PricePush(u"005930", QuoteLine(1210)), context);
  EXPECT_EQ(r.priceChanged, 1);
}

TEST_F(KJDataTest, UpdateQuoteMovesTodaysCandleOnlyWithALinePrice) {
  CKJData r(Result(u"005930", QuoteLine(1200)), context);
  r.UpdateQuote(test::PricePush(u"005930", QuoteLine(1230)), context);
  EXPECT_EQ(r.series->GetTick(0)->close, 1230);

  // An empty push takes the master's price into the quote, not the candle.
  r.UpdateQuote(test::PricePush(u"005930", u""), context);
  EXPECT_EQ(r.quote->price, 15000);
  EXPECT_EQ(r.priceChanged, 1);
  EXPECT_EQ(r.series->GetTick(0)->close, 1230);
  EXPECT_EQ(r.series->GetTick(0)->volume, 4321);

  // Before the server time is known, no live quote goes into a candle.
  RecordContext early = context;
  // A server time of 0 means "not yet known": the quote takes 1240, but the candle keeps 1230.
  early.serverTime = 0;
  r.UpdateQuote(test::PricePush(u"005930", QuoteLine(1240)), early);
  EXPECT_EQ(r.quote->price, 1240);
  EXPECT_EQ(r.series->GetTick(0)->close, 1230);

  // The next business day starts its own candle against today's close.
  RecordContext tomorrow = context;
  tomorrow.businessDate = 20240201;
  tomorrow.serverTime = kAt10 + 86400;
  // A new business day with a real line starts candle four, with the last close of 1230 as its
  // prevClose.
  r.UpdateQuote(test::PricePush(u"005930", QuoteLine(1260)), tomorrow);
  ASSERT_EQ(r.series->Count(), 4);
  EXPECT_EQ(r.series->GetTick(0)->date, 20240201);
  EXPECT_EQ(r.series->GetTick(0)->prevClose, 1230);
}

TEST_F(KJDataTest, SetYulYmdReplacesTheList) {
  CKJData r(Result(u"005930", QuoteLine(1200)), context);
  // The new list replaces the old one whole, and an empty argument clears it.
  r.SetYulYmd(u"9");
  EXPECT_EQ(r.YUL_YMD, u"9");
  r.SetYulYmd(u"");
  EXPECT_TRUE(r.YUL_YMD.empty());
}

TEST_F(KJDataTest, BadgeChecks) {
  // nearPercent is (1160 - 1150) / 1150 * 100 = 0.8696, which is within 1 %, so the record is
  // near.
  CKJData r(Result(u"005930", QuoteLine(1160)), context);  // capture 1150
  EXPECT_TRUE(r.IsNearCapture());
  EXPECT_NEAR(r.nearPercent, 0.8696, 1e-4);
  // With a capture of 1000, 1160 is 16 % away, which is not near.
  r.capturePrice = 1000;
  EXPECT_FALSE(r.IsNearCapture());
  r.capturePrice = 0;
  EXPECT_FALSE(r.IsNearCapture());  // infinitely far
  r.quote->valid = 0;
  EXPECT_FALSE(r.IsNearCapture());

  // 3000 asks against 1000 bids gives askBidRatio 3.0, which is above the factor of 2.
  EXPECT_TRUE(r.IsAskHeavy());  // 3000 asks against 1000 bids
  EXPECT_DOUBLE_EQ(r.askBidRatio, 3.0);
  r.quote->totalAsk = 2000;
  EXPECT_FALSE(r.IsAskHeavy());
  r.quote->totalBid = 2000000000;  // twice that does not fit 32 bits
  r.quote->totalAsk = 2100000000;
  EXPECT_FALSE(r.IsAskHeavy());

  // The edges: exactly 1 % is near, 1.01 % is not; more than twice the bids
  // is heavy, exactly twice is not.
  r.quote->valid = 1;
  // 1010 against 1000 is exactly 1.0 % and counts as near. 10101 against 10000 is 1.01 % and does
  // not.
  r.quote->price = 1010;
  r.capturePrice = 1000;
  EXPECT_TRUE(r.IsNearCapture());
  r.quote->price = 10101;
  r.capturePrice = 10000;
  EXPECT_FALSE(r.IsNearCapture());
  // 201 asks exceed twice the 100 bids (200), so the record is heavy. 200 asks are only equal, so
  // it is not.
  r.quote->totalBid = 100;
  r.quote->totalAsk = 201;
  EXPECT_TRUE(r.IsAskHeavy());
  r.quote->totalAsk = 200;
  EXPECT_FALSE(r.IsAskHeavy());

  // A record with no quote fails both checks rather than reading a missing quote.
  CKJData bare(Packet(u"<PKT><SHCODE>1</SHCODE></PKT>"), context);
  EXPECT_FALSE(bare.IsNearCapture());
  EXPECT_FALSE(bare.IsAskHeavy());
}

}  // namespace
}  // namespace yul

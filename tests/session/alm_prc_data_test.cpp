#include "session/alm_prc_data.h"

#include <gtest/gtest.h>

#include "cpkt_lines.h"

namespace yul {
namespace {

// ParseLine reads a '|' line with the index, the code, then two date and price pairs. A leading
// '|' is skipped. Missing fields read as empty or 0. A non-numeric price reads as 0, and only
// leading digits count, so "5a" gives 5. Parsing never touches the fired flags.
TEST(AlmPrcData, ParseLine) {
  struct Case {
    std::u16string_view line;
    std::int32_t idx;
    std::u16string_view code, dt;
    std::int32_t prc;
    std::u16string_view dt1;
    std::int32_t prc1;
  } cases[] = {
      {u"7|005930|20240105090000|52000|20240105091500|51000", 7, u"005930", u"20240105090000", 52000,
       u"20240105091500", 51000},
      {u"|7|005930|20240105090000|52000|20240105091500|51000", 7, u"005930", u"20240105090000", 52000,
       u"20240105091500", 51000},
      {u"7|005930", 7, u"005930", u"", 0, u"", 0},
      {u"x|005930|d|5a|e|", 0, u"005930", u"d", 5, u"e", 0},
      {u"", 0, u"", u"", 0, u"", 0},
  };
  for (const auto& c : cases) {
    CAlmPrcData a;
    a.firstFired = 1;
    a.ParseLine(c.line);
    const std::string what(c.line.begin(), c.line.end());
    EXPECT_EQ(a.IDX, c.idx) << what;
    EXPECT_EQ(a.SHCODE, c.code) << what;
    EXPECT_EQ(a.DT, c.dt) << what;
    EXPECT_EQ(a.PRC, c.prc) << what;
    EXPECT_EQ(a.DT1, c.dt1) << what;
    EXPECT_EQ(a.PRC1, c.prc1) << what;
    EXPECT_EQ(a.firstFired, 1) << what;  // flags stay
  }
}

class AlarmTest : public ::testing::Test {
 protected:
  void SetUp() override { alarm.ParseLine(u"7|005930|d1|52000|d2|51000"); }
  // Builds a full quote push for 005930 whose own price field is the given price, and checks it
  // against the alarm.
  std::unique_ptr<Packet> At(std::int32_t price) { return alarm.CheckPrice(test::PricePushAt(price)); }
  CAlmPrcData alarm;
};

// Only an exact price match fires. 51900 misses. 52000 fires the first target once and gives a
// packet with GBN 0, IDX 3010, the code and the price. Repeats, and prices that cross a target,
// never fire again.
TEST_F(AlarmTest, EachTargetFiresOnceOnExactPrice) {
  EXPECT_EQ(At(51900), nullptr);
  const auto first = At(52000);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetText(), u"<PKT><GBN>0</GBN><IDX>3010</IDX><SHCODE>005930</SHCODE><PRC>52000</PRC></PKT>");
  EXPECT_EQ(At(52000), nullptr);
  EXPECT_EQ(At(50900), nullptr);  // passing a target between pushes does not fire
  const auto second = At(51000);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetIntValue(u"PRC"), 51000);
  EXPECT_EQ(alarm.firstFired, 1);
  EXPECT_EQ(alarm.secondFired, 1);
  EXPECT_EQ(At(52000), nullptr);
  EXPECT_EQ(At(51000), nullptr);
  // A new login reply re-parses the line without resetting the flags.
  alarm.ParseLine(u"7|005930|d1|52000|d2|51000");
  EXPECT_EQ(At(52000), nullptr);
}

TEST_F(AlarmTest, EqualTargetsFireOnTwoPushes) {
  // With equal targets a single push fires only the first one. The second needs another push at
  // the same price.
  alarm.ParseLine(u"7|005930|d1|52000|d2|52000");
  ASSERT_NE(At(52000), nullptr);
  EXPECT_EQ(alarm.secondFired, 0);
  const auto second = At(52000);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetIntValue(u"PRC"), 52000);
}

TEST_F(AlarmTest, PushWithoutPriceFiresNothing) {
  // Targets of 0 from a malformed line, and a real one: no push without a
  // price of its own reaches either.
  alarm.ParseLine(u"7|005930|d1|abc|d2|52000");
  ASSERT_EQ(alarm.PRC, 0);
  test::QuoteFields zero;
  zero.price = 0;
  // The pushes are: empty DATA, a 3-field line, a full line of price 0, a packet with no DATA tag,
  // and text that is no packet. None of them may fire.
  const Packet pushes[] = {
      test::PricePush(u"005930", u""),
      test::PricePush(u"005930", u"093001|2|500"),
      test::PricePush(u"005930", zero.Line()),
      Packet(u"<PKT><GBN>2002</GBN><RES>CPRC</RES><STKCD>005930</STKCD></PKT>"),
      Packet(u"garbage"),
  };
  for (const auto& p : pushes) EXPECT_EQ(alarm.CheckPrice(p), nullptr) << p.GetText().size();
  EXPECT_EQ(alarm.firstFired, 0);

  // The quote keeps 52000 through a short push, but that is no price
  // reached now: the first target, now 52000, waits for a real push.
  ASSERT_NE(At(52000), nullptr);
  EXPECT_EQ(alarm.secondFired, 1);
  // Re-parsing keeps secondFired at 1, so the next 52000 push can fire only the first target.
  alarm.ParseLine(u"7|005930|d1|52000|d2|52000");
  for (const auto& p : pushes) EXPECT_EQ(alarm.CheckPrice(p), nullptr);
  EXPECT_EQ(alarm.firstFired, 0);
  EXPECT_NE(At(52000), nullptr);
}

// A 3010 packet for another code changes nothing. For the alarm's own code, IDX comes from SEQ and
// falls to 0 when SEQ is absent. Other absent tags keep their values, prices accept thousands
// commas (50,500 gives 50500), and the fired flags are left as they were.
TEST_F(AlarmTest, UpdateFromPacket) {
  alarm.firstFired = 1;
  alarm.UpdateFromPacket(Packet(u"<PKT><GBN>3010</GBN><SHCODE>000660</SHCODE><SEQ>9</SEQ><PRC>1</PRC></PKT>"));
  EXPECT_EQ(alarm.IDX, 7);
  EXPECT_EQ(alarm.PRC, 52000);

  alarm.UpdateFromPacket(Packet(u"<PKT><GBN>3010</GBN><SHCODE>005930</SHCODE><PRC1>50,500</PRC1></PKT>"));
  EXPECT_EQ(alarm.IDX, 0);  // no SEQ
  EXPECT_EQ(alarm.DT, u"d1");
  EXPECT_EQ(alarm.PRC, 52000);
  EXPECT_EQ(alarm.DT1, u"d2");
  EXPECT_EQ(alarm.PRC1, 50500);

  alarm.UpdateFromPacket(Packet(u"<PKT><GBN>3010</GBN><SHCODE>005930</SHCODE><SEQ>3</SEQ><DT>n1</DT>"
                                u"<PRC>53000</PRC><DT1>n2</DT1><PRC1>49000</PRC1></PKT>"));
  EXPECT_EQ(alarm.IDX, 3);
  EXPECT_EQ(alarm.DT, u"n1");
  EXPECT_EQ(alarm.PRC, 53000);
  EXPECT_EQ(alarm.DT1, u"n2");
  EXPECT_EQ(alarm.PRC1, 49000);
  EXPECT_EQ(alarm.firstFired, 1);
  EXPECT_EQ(alarm.secondFired, 0);
}

}  // namespace
}  // namespace yul

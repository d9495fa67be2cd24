/*
 * Checks how BookUnitRule picks a price unit from a master packet's MARKET and ETFGUBUN values. A
 * parameterised table builds one master per row, hands it to a fresh rule and compares UnitAt at
 * one price with the expected unit, with rows for absent and unreadable values too. A second test
 * walks a single rule through several SetMaster calls to show that a null master keeps the values
 * last read.
 */
#include "market/model/book_unit_rule.h"

#include <gtest/gtest.h>

#include "session/packet.h"
#include "session/protocol.h"

namespace yul {
namespace {

// Adds MARKET or ETFGUBUN only when the text is non-null, so a null in a case row means the tag is
// absent from the packet, not present but empty.
Packet Master(const char16_t* market, const char16_t* etf) {
  Packet p(3002);
  p.AddValue(tag::SHCODE, u"005930");
  if (market != nullptr) p.AddValue(tag::MARKET, market);
  if (etf != nullptr) p.AddValue(tag::ETFGUBUN, etf);
  return p;
}

struct UnitCase {
  const char16_t* market;
  const char16_t* etf;
  std::int32_t price;
  std::int32_t unit;
};

class BookUnitRuleTable : public ::testing::TestWithParam<UnitCase> {};

TEST_P(BookUnitRuleTable, UnitAtPrice) {
  const UnitCase& c = GetParam();
  BookUnitRule rule;
  const Packet master = Master(c.market, c.etf);
  rule.SetMaster(&master);
  EXPECT_EQ(rule.UnitAt(c.price), c.unit);
}

INSTANTIATE_TEST_SUITE_P(Cases, BookUnitRuleTable,
                         ::testing::Values(UnitCase{u"1", u"0", 10000, 50},   // KOSPI stock
                                           UnitCase{u"1", u"0", 9990, 10},    //
                                           UnitCase{u"1", u"0", 120000, 500},  //
                                           UnitCase{u"2", u"0", 120000, 100},  // KOSDAQ caps at 100
                                           UnitCase{u"1", u"1", 10000, 5},    // an ETF steps by 5
                                           UnitCase{u"2", u"2", 500000, 5},   //
                                           UnitCase{u"1", u"-1", 999, 1},     // below 1 is no ETF
                                           UnitCase{nullptr, nullptr, 10000, 5},  // no values: market 0
                                           UnitCase{u"x", u"", 10000, 5}));       // unreadable reads 0

// A null master changes nothing: before any master both values read 0 and 10000 gives 5; after the
// market 1 master a null still gives market 1 and unit 50.
TEST(BookUnitRule, ValuesOfTheLastMasterSeenStay) {
  BookUnitRule rule;
  EXPECT_EQ(rule.Market(), 0);
  EXPECT_EQ(rule.EtfKind(), 0);
  rule.SetMaster(nullptr);
  EXPECT_EQ(rule.UnitAt(10000), 5) << "no master ever seen: market 0";
  const Packet kospi = Master(u"1", u"0");
  rule.SetMaster(&kospi);
  rule.SetMaster(nullptr);
  EXPECT_EQ(rule.Market(), 1);
  EXPECT_EQ(rule.UnitAt(10000), 50);
  const Packet etf = Master(u"2", u"1");
  rule.SetMaster(&etf);
  EXPECT_EQ(rule.Market(), 2);
  EXPECT_EQ(rule.UnitAt(10000), 5);
}

}  // namespace
}  // namespace yul

/*
 * Table-driven checks of the number helpers: FormatComma's grouping and sign, FormatRate's
 * rounding to two decimals, and GetHogaUnit's price steps for each market.
 */
#include "session/number_format.h"

#include <gtest/gtest.h>

#include <limits>

namespace yul {
namespace {

// Zero is written as a single space whatever noSign says, and noSign drops only the minus, so
// -1000 gives 1,000.
TEST(NumberFormat, FormatComma) {
  struct Case {
    std::int32_t value;
    bool noSign;
    std::u16string_view expected;
  } cases[] = {
      {0, false, u" "},
      {0, true, u" "},
      {7, false, u"7"},
      {999, false, u"999"},
      {1000, false, u"1,000"},
      {-999, false, u"-999"},
      {-1000, true, u"1,000"},
      {123456, false, u"123,456"},
      {1234567, false, u"1,234,567"},
      {-1234567, false, u"-1,234,567"},
      {-1234567, true, u"1,234,567"},
      {std::numeric_limits<std::int32_t>::max(), false, u"2,147,483,647"},
      // Its magnitude does not fit 32 bits; it is still written in full.
      {std::numeric_limits<std::int32_t>::min(), false, u"-2,147,483,648"},
      {std::numeric_limits<std::int32_t>::min(), true, u"2,147,483,648"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatComma(c.value, c.noSign), c.expected) << c.value << " noSign " << c.noSign;
  }
}

// Rounding goes to the nearest value, so 29.999 carries to 30.00 and -0.0051 becomes -0.01.
TEST(NumberFormat, FormatRateRoundsToTwoDecimals) {
  struct Case {
    double value;
    bool absolute;
    std::u16string_view expected;
  } cases[] = {
      {-3.456, false, u"-3.46"}, {-3.456, true, u"3.46"}, {0.0, false, u"0.00"}, {0.0, true, u"0.00"},
      {29.999, false, u"30.00"}, {1.5, true, u"1.50"},    {12.344, false, u"12.34"},
      // What rounds to zero shows no sign, whatever its own.
      {-0.0019, false, u"0.00"}, {-0.0, false, u"0.00"},  {-0.0049, false, u"0.00"},
      {-0.0051, false, u"-0.01"}, {0.0049, false, u"0.00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatRate(c.value, c.absolute), c.expected) << c.value;
  }
  // Worked size: 1e300 has 301 integer digits, plus the point and two decimals, which makes 304.
  EXPECT_EQ(FormatRate(1e300).size(), 304u);  // huge values are written whole
}

// Both markets share the same steps up to 99999. From 100000, market 2 stays at 100 while market 1
// goes to 500, and to 1000 from 500000. Any other market number gets 5 at every price, and a
// negative price gets 1.
TEST(NumberFormat, HogaUnitAtEveryBoundary) {
  struct Case {
    std::int32_t price;
    std::int32_t kospi;   // market 1
    std::int32_t kosdaq;  // market 2
  } cases[] = {
      {-5, 1, 1},          {0, 1, 1},           {999, 1, 1},         {1000, 5, 5},
      {4999, 5, 5},        {5000, 10, 10},      {9999, 10, 10},      {10000, 50, 50},
      {49999, 50, 50},     {50000, 100, 100},   {99999, 100, 100},   {100000, 500, 100},
      {499999, 500, 100},  {500000, 1000, 100}, {750000, 1000, 100},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetHogaUnit(c.price, 1), c.kospi) << c.price;
    EXPECT_EQ(GetHogaUnit(c.price, 2), c.kosdaq) << c.price;
    for (std::int32_t other : {0, 3, -1}) EXPECT_EQ(GetHogaUnit(c.price, other), 5) << c.price;
  }
}

}  // namespace
}  // namespace yul

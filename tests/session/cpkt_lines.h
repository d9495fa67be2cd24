/*
 * Builds quote lines and 2002 price pushes for the record tests. QuoteFields renders 26 fields
 * joined by a chosen separator, with the fields the tests vary held as members and the rest fixed.
 * PricePush wraps a line in a packet with RES CPRC, STKCD, DATA, BTOT and STOT. PricePushAt
 * combines the two for one price.
 */
#pragma once
// Quote lines and packets for the record tests.

#include <array>
#include <cstdint>
#include <string>

#include "platform/core/text_number.h"
#include "session/packet.h"

namespace yul::test {

// The 26 fields of a quote line, with the values the tests vary by name.
struct QuoteFields {
  std::int32_t time = 93001;
  std::int32_t sign = 2;
  std::int32_t change = 500;
  std::u16string rate = u"0.71";
  std::int32_t price = 71200;
  std::int32_t open = 70800;
  std::int32_t high = 71500;
  std::int32_t low = 70700;
  std::int32_t dayVolume = 1234567;
  std::u16string code = u"005930";

  std::u16string Line(char16_t sep = u'|') const {
    // The code is the last field, at index 25, so cutting at the last separator leaves a 25-field
    // line. The fixed values are distinct so that each parsed field can be told apart.
    const std::array<std::u16string, 26> f = {
        IntToText(time), IntToText(sign), IntToText(change), rate, IntToText(price), u"t5",
        IntToText(open), u"t7", IntToText(high), u"t9", IntToText(low), u"+", u"10",
        IntToText(dayVolume), u"14", u"3000", u"16", u"4500", u"18", u"19.5", u"20", u"71300",
        u"71200", u"t23", u"24", code};
    std::u16string out;
    for (std::size_t i = 0; i < f.size(); ++i) {
      if (i) out += sep;
      out += f[i];
    }
    return out;
  }
};

// A 2002 "CPRC" price push.
inline Packet PricePush(std::u16string_view code, std::u16string_view data, std::u16string_view btot = u"1000",
                        std::u16string_view stot = u"2000") {
  Packet p(2002);
  p.AddValue(u"RES", u"CPRC");
  p.AddValue(u"STKCD", code);
  p.AddValue(u"DATA", data);
  p.AddValue(u"BTOT", btot);
  p.AddValue(u"STOT", stot);
  return p;
}

inline Packet PricePushAt(std::int32_t price, std::u16string_view code = u"005930") {
  QuoteFields q;
  q.price = price;
  q.code = std::u16string(code);
  return PricePush(code, q.Line());
}

}  // namespace yul::test

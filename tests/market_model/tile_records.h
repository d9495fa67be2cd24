#pragma once
// Records and series for the tile tests: daily lines, result packets and the
// copy a tile paints from.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "market/model/tile_record_copy.h"
#include "platform/core/text_number.h"
#include "session/cpkt_lines.h"
#include "session/kj_data.h"
#include "session/packet.h"

namespace yul::test {

struct Day {
  std::int32_t date;
  std::int32_t open;
  std::int32_t high;
  std::int32_t low;
  std::int32_t close;
  std::int32_t volume;
};

// DAY50 text, newest first as the server sends it.
inline std::u16string DailyLines(const std::vector<Day>& days) {
  std::u16string out;
  for (const Day& d : days) {
    if (!out.empty()) out += u'\n';
    for (std::int32_t v : {d.date, d.open, d.high, d.low, d.close, d.volume}) {
      out += IntToText(v);
      out += u'|';
    }
    out.pop_back();
  }
  return out;
}

// `count` days, newest first, each rising or falling by turns around 10000.
inline std::vector<Day> Days(int count, std::int32_t volume = 1000) {
  std::vector<Day> days;
  for (int i = 0; i < count; ++i) {
    const std::int32_t base = 10000 + 10 * (i % 7);
    const bool up = i % 2 == 0;
    days.push_back({20240131 - i, up ? base : base + 50, base + 80, base - 30, up ? base + 50 : base, volume + i});
  }
  return days;
}

struct ResultSpec {
  std::u16string code = u"005930";
  std::u16string name = u"삼성전자";
  std::u16string day50;
  std::int32_t price = 10020;
  std::int32_t sign = 2;
  std::int32_t capture = 0;
  std::int32_t totalBid = 1000;
  std::int32_t totalAsk = 1000;
  std::u16string yulYmd = u"1,2,3";
  std::u16string regdt = u"20240115";
};

inline Packet ResultPacket(const ResultSpec& s) {
  QuoteFields q;
  q.price = s.price;
  q.sign = s.sign;
  q.code = s.code;
  std::u16string text = u"<PKT><GBN>3007</GBN><SHCODE>" + s.code + u"</SHCODE><HNAME>" + s.name +
                        u"</HNAME><MARKET>1</MARKET><CPKT>" + q.Line() + u"</CPKT><PRC>" + IntToText(s.capture) +
                        u"</PRC><YUL_YMD>" + s.yulYmd + u"</YUL_YMD><REGDT>" + s.regdt + u"</REGDT><SOC>뉴스</SOC><DAY50>" +
                        s.day50 + u"</DAY50><BTOT>" + IntToText(s.totalBid) + u"</BTOT><STOT>" + IntToText(s.totalAsk) +
                        u"</STOT></PKT>";
  return Packet(text);
}

// A record as the dispatcher makes it, without a server time (so no live
// quote reaches the candles).
inline std::unique_ptr<CKJData> MakeRecord(const ResultSpec& s) {
  return std::make_unique<CKJData>(ResultPacket(s), RecordContext{nullptr, 20240131, 0});
}

inline TileRecordCopy CopyOf(const std::vector<Day>& days, std::int32_t capture = 0) {
  ResultSpec s;
  s.day50 = DailyLines(days);
  s.capture = capture;
  auto record = MakeRecord(s);
  return CopyTileRecord(record.get());
}

}  // namespace yul::test

/*
 * Builds scan-result records for the grid tests from a set of fields with working defaults, so a
 * test changes only the fields it cares about. The code, name and date go through a packet, while
 * the capture price, memo and quote are set directly on the record.
 */
#pragma once
// Scan-result records with chosen fields, for the grid's model tests.

#include <cstdint>
#include <memory>
#include <string>

#include "session/kj_data.h"
#include "session/packet.h"
#include "session/protocol.h"

namespace yul::test {

struct RecordFields {
  std::u16string code = u"005930";
  std::u16string name = u"삼성전자";
  bool quote = true;
  std::int32_t sign = 2, change = 500, price = 71200, dayVolume = 1234567;
  double rate = 0.71;
  std::int32_t capture = 71000, totalAsk = 2000, totalBid = 1000;
  std::int32_t buyVolume = 4500, sellVolume = 3000;
  std::u16string edYmd = u"20141215";
  std::u16string memo;
};

// Attaches a CPKT marked valid and filled from the fields only when f.quote is true.
inline std::unique_ptr<CKJData> MakeRecord(const RecordFields& f) {
  Packet p(gbn::kScanRising);
  p.AddValue(tag::SHCODE, f.code);
  p.AddValue(tag::HNAME, f.name);
  p.AddValue(tag::ED_YMD, f.edYmd);
  auto r = std::make_unique<CKJData>(p, RecordContext{});
  r->capturePrice = f.capture;
  r->memo = f.memo;
  if (f.quote) {
    r->quote = std::make_unique<CPKT>();
    CPKT& q = *r->quote;
    q.valid = 1;
    q.code = f.code;
    q.sign = f.sign;
    q.change = f.change;
    q.price = f.price;
    q.rate = f.rate;
    q.dayVolume = f.dayVolume;
    q.totalAsk = f.totalAsk;
    q.totalBid = f.totalBid;
    q.buyVolume = f.buyVolume;
    q.sellVolume = f.sellVolume;
  }
  return r;
}

}  // namespace yul::test

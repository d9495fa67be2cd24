#pragma once
// The record of one stock in a scan result: who it is, what the scan
// attached to it, its live quote, its daily candles and the tile showing it.
//
// The record has no lock. Records of the scan results are created, updated
// and read under the data manager's dispatch mutex; the order-book view's own
// record under that view's lock. The candle series has its own lock.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/window_message.h"
#include "session/cpkt.h"
#include "session/packet.h"
#include "session/tick_series.h"

namespace yul {

// What a record reads of the session data, handed in by its caller.
struct RecordContext {
  // The stock master, or a copy of the one entry needed (see
  // StockMasterSource for which); null reads as an empty master.
  const StockMasterSource* master = nullptr;
  std::int32_t businessDate = 0;  // YYYYMMDD
  std::int64_t serverTime = 0;    // seconds since 1970; 0 while unknown
};

class CKJData {
 public:
  // From a result packet: SHCODE, HNAME and MARKET (from the master when the
  // packet names no stock name), ST_YMD, ED_YMD, then Update, then SOC.
  CKJData(const Packet& packet, const RecordContext& context);
  ~CKJData();
  CKJData(const CKJData&) = delete;
  CKJData& operator=(const CKJData&) = delete;

  // Refresh from a scan-result or snapshot packet; a packet without "CPKT"
  // anywhere changes nothing.
  void Update(const Packet& packet, const RecordContext& context);
  // Refresh the quote from a price packet whose DATA is a quote line.
  void UpdateQuote(const Packet& packet, const RecordContext& context);
  void SetYulYmd(std::u16string_view text) { YUL_YMD.assign(text); }

  // The tile's badges: near the capture price (within 1 %), and an ask total
  // more than twice the bid total. Each stores the figure it compared.
  bool IsNearCapture();
  bool IsAskHeavy();

  std::int32_t valid = 0;
  std::u16string SHCODE;
  std::u16string HNAME;
  std::int32_t MARKET = 0;
  std::u16string DT;
  std::u16string REGDT;
  std::u16string ST_YMD;
  std::u16string ED_YMD;
  std::u16string YUL_YMD;  // comma-separated heat values, rightmost cell first
  std::int32_t capturePrice = 0;  // PRC
  std::int32_t alarmPrice2 = 0;   // set by nothing, read by tiles and the grid
  std::unique_ptr<CPKT> quote;
  std::int32_t priceChanged = 0;
  std::int32_t lastPrice = 0;
  // The tile showing this record (set by the tile), kNoWindow for none.
  std::atomic<WindowHandle> tile{kNoWindow};
  std::unique_ptr<CTickSeries> series;
  double nearPercent = 0;
  double askBidRatio = 0;
  std::u16string memo;
  std::u16string SOC;
};

}  // namespace yul

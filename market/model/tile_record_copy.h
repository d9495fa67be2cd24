#pragma once
// What a stock tile paints of its record, copied in one step under the lock
// of the record's writer, so that painting and hovering read a consistent
// picture with no lock held.

#include <cstdint>
#include <string>

#include "session/tick_series.h"

namespace yul {

class CKJData;

struct TileQuote {
  std::int32_t valid = 0;
  std::int32_t price = 0;
  std::int32_t sign = 0;
  std::int32_t change = 0;
  double rate = 0;
  std::int32_t dayVolume = 0;
};

struct TileRecordCopy {
  bool bound = false;  // false: no record (an unbound tile)
  std::int32_t valid = 0;
  std::u16string SHCODE;
  std::u16string HNAME;
  std::u16string REGDT;
  std::u16string SOC;
  std::u16string YUL_YMD;
  std::int32_t capturePrice = 0;
  std::int32_t alarmPrice2 = 0;
  std::int32_t priceChanged = 0;
  bool hasQuote = false;
  TileQuote quote;
  // The badge checks, run at the copy (they also store their figures in the
  // record for the sorts).
  bool nearCapture = false;
  bool askHeavy = false;
  bool hasSeries = false;
  SeriesSnapshot series;
};

// Call inside IRecordReader::Read. Clamps the series' window end, computes
// its ranges once when they were never computed (and the series is one a
// tile draws: 1 to 60 candles), then takes the series snapshot. A null
// record gives an unbound copy.
TileRecordCopy CopyTileRecord(CKJData* record);

}  // namespace yul

/*
 * Copies a record's display fields, its quote and a series snapshot into a plain value, running
 * the badge checks and, when needed, the first range computation on the way.
 */
#include "market/model/tile_record_copy.h"

#include "session/kj_data.h"
#include "session/locks.h"

namespace yul {
namespace {

constexpr std::int32_t kMaxTileCandles = 60;

}  // namespace

TileRecordCopy CopyTileRecord(CKJData* record) {
  TileRecordCopy copy;
  if (record == nullptr) return copy;
  copy.bound = true;
  copy.valid = record->valid;
  copy.SHCODE = record->SHCODE;
  copy.HNAME = record->HNAME;
  copy.REGDT = record->REGDT;
  copy.SOC = record->SOC;
  copy.YUL_YMD = record->YUL_YMD;
  copy.capturePrice = record->capturePrice;
  copy.alarmPrice2 = record->alarmPrice2;
  copy.priceChanged = record->priceChanged;
  // Without a quote, hasQuote stays false and quote keeps its zeros.
  if (const CPKT* q = record->quote.get()) {
    copy.hasQuote = true;
    copy.quote = {q->valid, q->price, q->sign, q->change, q->rate, q->dayVolume};
  }
  copy.nearCapture = record->IsNearCapture();
  copy.askHeavy = record->IsAskHeavy();
  if (CTickSeries* series = record->series.get()) {
    copy.hasSeries = true;
    // The series lock spans the clamp, the range computation and both snapshots, so the copy
    // reflects one state of the series.
    CCritSecLock guard(series->Lock());
    series->ClampWindowEnd();
    copy.series = series->Snapshot();
    // Ranges never computed: the tile computes them before it first draws.
    if (copy.series.maxPrice == 0 && copy.series.count > 0 && copy.series.count <= kMaxTileCandles) {
      series->CalcRange(series->WindowEnd(), series->WindowStart());
      copy.series = series->Snapshot();
    }
  }
  return copy;
}

}  // namespace yul

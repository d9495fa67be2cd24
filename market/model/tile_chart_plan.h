#pragma once
// What the stock tile's chart painter draws, worked out without a device:
// candle bodies, wicks and volume bars from the oldest shown candle at the
// left, the two moving-average polylines and the capture and alarm price
// lines. The painter only fills and strokes what this lists.

#include <cstdint>
#include <string>
#include <vector>

#include "market/model/tile_geometry.h"
#include "market/model/tile_record_copy.h"
#include "platform/core/rect.h"

namespace yul {

enum class CandleTone { kUp, kDown };

struct TileCandleMarks {
  Rect body;
  CandleTone bodyTone = CandleTone::kUp;
  Rect wick;  // one pixel wide; empty when high equals low
  Rect volume;
  CandleTone volumeTone = CandleTone::kUp;
};

struct TileSegment {
  Point from;
  Point to;
};

struct TilePriceLine {
  bool capture = true;  // the capture price; false: the second alarm price
  int y = 0;
  std::u16string text;  // the price without sign
};

struct TileChartPlan {
  bool drawn = false;  // false: the two frames only
  std::vector<TileCandleMarks> candles;  // left to right
  std::vector<TileSegment> ma5;
  std::vector<TileSegment> ma20;
  std::vector<TilePriceLine> priceLines;  // capture first, then the alarm price
};

TileChartPlan PlanTileChart(const TileGeometry& geometry, const TileRecordCopy& copy);

}  // namespace yul

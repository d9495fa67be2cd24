#pragma once
// The stock tile's arithmetic: its rectangles, the candle spacing, prices and
// volumes to pixels and back, the candle under a point and the heat cells.
// Prices and volumes are worked in 64 bits: a day volume of a few hundred
// million times the plot's height does not fit in 32.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/rect.h"
#include "session/tick_series.h"

namespace yul {

class TileGeometry {
 public:
  static constexpr int kHeaderHeight = 20;
  static constexpr int kHeatCells = 10;
  static constexpr int kHeatCellHeight = 10;
  // A tile draws a series of 1 to this many candles.
  static constexpr std::int32_t kMaxCandles = 60;

  // The rectangles of a client area of the given size; with a header its top
  // 20 pixels hold the header.
  void Layout(int clientWidth, int clientHeight, bool hasHeader);

  // barStep := the price plot's width / windowEnd, truncated; bodyWidth one
  // less. Both 0 when windowEnd is 0 or below.
  void SetWindowEnd(std::int32_t windowEnd);

  // Whether the series can be drawn at all: 1 to 60 candles, a price range
  // of some height and a volume axis above 0.
  static bool IsDrawable(const SeriesSnapshot& s);

  // y of a price on the price plot; needs maxPrice above minPrice. Far
  // outside the plot the result is held at a million pixels beyond it.
  int PriceY(std::int64_t price, const SeriesSnapshot& s) const;
  // y of a volume on the volume plot; needs maxVolume above 0.
  int VolumeY(std::int64_t volume, std::int32_t maxVolume) const;
  // The price at a height, or nothing (no candle, no price range).
  std::optional<std::int64_t> PriceAt(int y, const SeriesSnapshot& s) const;
  // The same as text without sign; empty for nothing. x is not used.
  std::u16string PriceAtY(int x, int y, const SeriesSnapshot& s) const;
  // The shown candle under x, or null: a series of 1 to 59 candles only (60
  // are drawn but answer nothing), and never without a candle spacing.
  const TICK* CandleAtX(int x, int y, const SeriesSnapshot& s) const;

  // Heat strip: cell width, the left edge of the cell of piece k (piece 0 is
  // the rightmost cell), the cells' top, and the cell under x (0 to 9; -1
  // when the tile is too narrow for cells).
  int HeatCellWidth() const;
  int HeatCellLeft(int piece) const;
  int HeatCellTop() const { return tileRect.bottom - 11; }
  int HeatCellAt(int x) const;

  bool hasHeader = false;
  int barStep = 0;
  int bodyWidth = 0;
  Rect tileRect;
  Rect chartRect;
  Rect priceArea;
  Rect pricePlot;
  Rect volumeArea;
  Rect volumePlot;
  Rect textArea;
  Rect heatStrip;
};

}  // namespace yul

#pragma once
// What a chart pane shows, read from its candle series at one moment: the
// shown candles and ranges (one snapshot) and the pane's layout over them.
// The pane keeps it with its picture, so the value and the candle under the
// mouse and the tips answer from what is on the screen. Price and volume
// panes differ only in their value scale.

#include <cstdint>

#include "chart/model/pane_layout.h"
#include "session/tick_series.h"

namespace yul {

enum class PaneKind { kPrice, kVolume };

class PaneView {
 public:
  static constexpr int kAxisWidth = 70;

  explicit PaneView(PaneKind kind = PaneKind::kPrice, int labelHeight = 0)
      : kind_(kind), labelHeight_(labelHeight) {}

  // Reads the series again: its window end is clamped to the candles (the one
  // change drawing makes), one snapshot is taken and the pane laid out for a
  // client of width x height. A null series shows nothing.
  void Refresh(CTickSeries* series, int width, int height);
  // Shows a snapshot taken elsewhere (what a test or a benchmark sets up).
  void Show(SeriesSnapshot snapshot, int width, int height);
  // Lays out again for another client size over the same snapshot.
  void Resize(int width, int height);
  void SetLabelHeight(int height) { labelHeight_ = height; }

  PaneKind Kind() const { return kind_; }
  int LabelHeight() const { return labelHeight_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  const PaneLayout& Layout() const { return layout_; }
  const SeriesSnapshot& Snapshot() const { return snapshot_; }
  bool HasSeries() const { return hasSeries_; }
  bool HasCandles() const { return hasSeries_ && snapshot_.count > 0; }
  std::int32_t Shown() const { return snapshot_.windowEnd - snapshot_.windowStart; }

  // The y pixel of a price (price pane) or volume (volume pane).
  int ValueToY(std::int64_t value) const;
  // The price or volume under a point in pane coordinates; 0 where the pane
  // has none.
  std::int32_t ValueAtCursor(Point p) const;
  // The candle under an x in pane coordinates and its index: null (index
  // untouched) without candles, with an empty window or without a plot. A
  // position left of the plot gives the first candle older than the window,
  // which is null when the window reaches the oldest candle.
  const TICK* GetCandleAtX(int x, std::int32_t* index) const;
  // GetCandleAtX when the point's x lies within the frame; its y is not tested.
  const TICK* GetCandleAtCursor(Point p) const;
  // Candle `index` of the series when the snapshot holds it: a shown one or
  // the first older than the window.
  const TICK* Candle(std::int32_t index) const;

 private:
  int PriceToY(std::int64_t value) const;
  int VolumeToY(std::int64_t value) const;

  PaneKind kind_;
  int labelHeight_;
  int width_ = 0;
  int height_ = 0;
  bool hasSeries_ = false;
  SeriesSnapshot snapshot_;
  PaneLayout layout_;
};

}  // namespace yul

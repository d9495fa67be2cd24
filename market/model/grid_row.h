#pragma once
// What one grid row shows of its record, copied while the dispatch mutex is
// held (the worker rewrites records under it), so that painting reads no
// record and holds no lock.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "market/model/grid_title.h"

namespace yul {

class CKJData;
class CMyMutex;

struct GridRow {
  bool present = false;  // the row has a record
  std::int32_t valid = 0;
  std::u16string code, name, materialDate, memo;
  std::int32_t capturePrice = 0;
  std::int32_t alarmPrice2 = 0;
  bool hasQuote = false;
  std::int32_t sign = 0, change = 0, price = 0, dayVolume = 0;
  std::int32_t totalAsk = 0, totalBid = 0, buyVolume = 0, sellVolume = 0;
  double rate = 0;
  bool nearCapture = false;  // the badge checks, run by the copy
  bool askHeavy = false;

  // The caller holds the dispatch mutex. Runs the record's badge checks,
  // which store the figures that the badge columns sort by.
  static GridRow Copy(CKJData& record);
};

// One hold of `dispatch` for all the rows; a null record gives an empty row.
std::vector<GridRow> CopyGridRows(CMyMutex& dispatch, std::span<CKJData* const> records);

struct GridRgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const GridRgb&, const GridRgb&) = default;
};

inline constexpr GridRgb kGridTextColour{50, 50, 50};
inline constexpr GridRgb kGridUpColour{231, 17, 14};
inline constexpr GridRgb kGridDownColour{30, 40, 235};

// What a cell draws: a badge image, or a text in a colour and alignment.
struct GridCell {
  int badge = -1;
  std::u16string text;
  GridRgb colour = kGridTextColour;
  GridAlign align = GridAlign::kLeft;
};

// The cell of a column titled `title` in `row`: empty for a row without a
// record, for a title outside the vocabulary and for quote fields of a
// record without a quote.
GridCell MakeGridCell(const GridTitle& title, const GridRow& row);

// "20141215" -> "2014.12.15": a dot after the fourth and after the sixth
// character, where the text goes on past them.
std::u16string FormatMaterialDate(std::u16string_view ymd);

}  // namespace yul

/*
 * Turns records into plain rows and rows into drawn cells. CopyGridRows takes the dispatch lock
 * once and runs Copy on each record, which also evaluates the badge checks. MakeGridCell then
 * works only from the copied GridRow, choosing text, badge and colour from the column title's
 * field, so painting needs neither the record nor the lock.
 */
#include "market/model/grid_row.h"

#include "session/kj_data.h"
#include "session/locks.h"
#include "session/number_format.h"

namespace yul {

GridRow GridRow::Copy(CKJData& record) {
  GridRow row;
  row.present = true;
  row.valid = record.valid;
  row.code = record.SHCODE;
  row.name = record.HNAME;
  row.materialDate = record.ED_YMD;
  row.memo = record.memo;
  row.capturePrice = record.capturePrice;
  row.alarmPrice2 = record.alarmPrice2;
  // Without a quote, the quote fields stay zero and hasQuote stays false, and MakeGridCell leaves
  // those cells empty.
  if (const CPKT* q = record.quote.get()) {
    row.hasQuote = true;
    row.sign = q->sign;
    row.change = q->change;
    row.price = q->price;
    row.rate = q->rate;
    row.dayVolume = q->dayVolume;
    row.totalAsk = q->totalAsk;
    row.totalBid = q->totalBid;
    row.buyVolume = q->buyVolume;
    row.sellVolume = q->sellVolume;
  }
  row.nearCapture = record.IsNearCapture();
  row.askHeavy = record.IsAskHeavy();
  return row;
}

std::vector<GridRow> CopyGridRows(CMyMutex& dispatch, std::span<CKJData* const> records) {
  std::vector<GridRow> rows;
  // Reserved before the lock is taken, so the hold covers only the copies and no reallocation
  // happens under it.
  rows.reserve(records.size());
  CMyLock lock(dispatch);
  for (CKJData* record : records) rows.push_back(record != nullptr ? GridRow::Copy(*record) : GridRow());
  return rows;
}

std::u16string FormatMaterialDate(std::u16string_view ymd) {
  std::u16string text(ymd);
  // The later dot goes in first so that index 4 still points into the original digits: "20141215"
  // becomes "201412.15", then "2014.12.15". "20141" gets only "2014.1".
  if (text.size() > 6) text.insert(6, 1, u'.');
  if (text.size() > 4) text.insert(4, 1, u'.');
  return text;
}

namespace {

GridRgb SignColour(const GridRow& row) {
  // A sign of 3 is the unchanged quote; a sign below it is drawn in the up colour and one above it
  // in the down colour.
  if (row.sign < 3) return kGridUpColour;
  if (row.sign > 3) return kGridDownColour;
  return kGridTextColour;
}

}  // namespace

GridCell MakeGridCell(const GridTitle& title, const GridRow& row) {
  GridCell cell;
  // Set before the present check, so an empty row still carries its column's alignment.
  cell.align = title.align;
  if (!row.present) return cell;
  const bool quoted = row.hasQuote;
  switch (title.field) {
    case GridField::kNone:
      break;
    case GridField::kCode:
      cell.text = row.code;
      break;
    case GridField::kName:
      cell.text = row.name;
      break;
    case GridField::kNearBadge:
      if (row.nearCapture) cell.badge = title.badge;
      break;
    case GridField::kAskBadge:
      if (row.askHeavy) cell.badge = title.badge;
      break;
    case GridField::kPrice:
      if (quoted) cell.text = FormatComma(row.price, true);
      break;
    case GridField::kCapture:
    case GridField::kAlarm1:
      cell.text = FormatComma(row.capturePrice, true);
      break;
    case GridField::kAlarm2:
      cell.text = FormatComma(row.alarmPrice2, true);
      break;
    case GridField::kMaterialDate:
      cell.text = FormatMaterialDate(row.materialDate);
      break;
    case GridField::kRate:
      if (quoted) cell.text = FormatRate(row.rate);
      break;
    case GridField::kChange:
      if (quoted) cell.text = FormatComma(row.change, true);
      break;
    case GridField::kDayVolume:
      if (quoted) cell.text = FormatComma(row.dayVolume, true);
      break;
    case GridField::kTotalAsk:
      if (quoted) cell.text = FormatComma(row.totalAsk, true);
      break;
    case GridField::kTotalBid:
      if (quoted) cell.text = FormatComma(row.totalBid, true);
      break;
    case GridField::kBuyStrength:
      if (quoted) {
        // A sell volume of 0 shows "-" instead of dividing; buying 150 against selling 100 gives
        // the quotient 150.
        cell.text = row.sellVolume == 0 ? std::u16string(u"-")
                                        : FormatRate(row.buyVolume * 100.0 / row.sellVolume, true);
      }
      break;
    case GridField::kMemo:
      cell.text = row.memo;
      break;
  }
  if (title.signColour && quoted) cell.colour = SignColour(row);
  return cell;
}

}  // namespace yul

/*
 * Draws the order-book picture in canvas units and marks changed parts for repaint.
 * PaintHogaPicture fills the device background of one update rectangle in a memory context, then
 * gives that context the mapping's scale. It calls each row or panel painter only when that item's
 * device rectangle meets the update rectangle, and it draws the grid last so its lines lie over
 * every fill. Each painter saves the pen, brush and text colour with SavedState, clips to its own
 * area, and prepares the font before drawing. RefreshHogaChanges goes the other way: it turns the
 * canvas rectangles of a change set into device rectangles and invalidates them.
 */
#include "market/hoga_painter.h"

#include <array>

#include <wx/brush.h>
#include <wx/graphics.h>
#include <wx/pen.h>

#include "controls/cell_text.h"
#include "market/model/hoga_layout.h"
#include "platform/ui/fonts.h"
#include "platform/ui/memory_dc.h"
#include "platform/ui/wx_color.h"
#include "session/number_format.h"

namespace yul {
namespace {

using namespace hoga_layout;

// kRed serves the upper limit and the bid total, kBlue the lower limit and the ask total, and
// kWhite and kEven alternate on the information cells. kBackground is the device background drawn
// before the mapping.
constexpr ColorRef kText = Rgb(50, 50, 50);
constexpr ColorRef kRed = Rgb(231, 17, 14);
constexpr ColorRef kBlue = Rgb(30, 40, 235);
constexpr ColorRef kWhite = Rgb(255, 255, 255);
constexpr ColorRef kEven = Rgb(248, 248, 248);
constexpr ColorRef kBackground = Rgb(222, 222, 222);

// Rect holds edges and wxRect holds origin and size, so {10, 20, 30, 40} becomes x 10, y 20, width
// 20, height 20.
wxRect ToWxRect(const Rect& r) { return {r.left, r.top, r.Width(), r.Height()}; }

// A painter's changes to the context's pen, brush and text colour end with it.
class SavedState {
 public:
  // Only the pen, brush and text colour are restored when the painter returns. The font and
  // background mode that PrepareText sets stay on the context. Copying is deleted so that the
  // restore happens only once.
  explicit SavedState(wxDC& dc) : dc_(dc), pen_(dc.GetPen()), brush_(dc.GetBrush()), text_(dc.GetTextForeground()) {}
  ~SavedState() {
    dc_.SetPen(pen_);
    dc_.SetBrush(brush_);
    dc_.SetTextForeground(text_);
  }
  SavedState(const SavedState&) = delete;
  SavedState& operator=(const SavedState&) = delete;

 private:
  wxDC& dc_;
  wxPen pen_;
  wxBrush brush_;
  wxColour text_;
};

// The font is set only when it differs from FontNormal. A transparent background lets the cell
// fills show under the glyphs.
void PrepareText(wxDC& dc) {
  if (dc.GetFont() != FontNormal()) dc.SetFont(FontNormal());
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
}

// An empty rectangle returns before the pen or brush changes. The transparent pen means only the
// brush paints, with no outline added.
void Fill(wxDC& dc, const Rect& r, ColorRef color) {
  if (r.IsEmpty()) return;
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(ToWxColour(color)));
  dc.DrawRectangle(ToWxRect(r));
}

// Empty text returns before the text colour changes; the text gets no inset inside its rectangle.
void Text(wxDC& dc, const std::u16string& text, const Rect& r, ColorRef color, TextAlign align) {
  if (text.empty()) return;
  dc.SetTextForeground(ToWxColour(color));
  DrawCellText(dc, text, ToWxRect(r), align, 0);
}

// A line one device pixel wide, drawn as a fill of 1 / scale canvas units so
// that it neither thins away nor blurs at fractional scales.
void DeviceLine(wxDC& dc, bool horizontal, int at, int from, int to, const wxColour& color) {
  // The scale decides the line's thickness in canvas units. At a y scale of 1.5, a horizontal line
  // is 1 / 1.5 ≈ 0.667 units high, which is one device pixel. Without a graphics context the line
  // is drawn with a pen instead.
  double sx = 1, sy = 1;
  dc.GetUserScale(&sx, &sy);
  if (wxGraphicsContext* gc = dc.GetGraphicsContext()) {
    gc->SetPen(*wxTRANSPARENT_PEN);
    gc->SetBrush(wxBrush(color));
    if (horizontal) {
      gc->DrawRectangle(from, at, to - from, 1.0 / sy);
    } else {
      gc->DrawRectangle(at, from, 1.0 / sx, to - from);
    }
    // The context's own pen and brush stay what it believes they are.
    gc->SetPen(dc.GetPen());
    gc->SetBrush(dc.GetBrush());
    return;
  }
  // The changer puts the previous pen back when the function returns.
  wxDCPenChanger pen(dc, wxPen(color));
  if (horizontal) {
    dc.DrawLine(from, at, to, at);
  } else {
    dc.DrawLine(at, from, at, to);
  }
}

// The price cell and text of a row whose text starts at `left`.
void DrawPrice(wxDC& dc, const HogaPaintState& s, std::int32_t price, int y, int left) {
  // PriceLookOf picks the cell fill and text colour by comparing the price with the high, the low
  // and the base price. kNoColor leaves the row's own fill in place. The text ends at 337, three
  // units inside the cell's right edge at 340.
  const PriceLook look = PriceLookOf(price, s.high, s.low, s.m_basePrice);
  if (look.cellFill != kNoColor) Fill(dc, {241, y + 1, 340, y + 17}, look.cellFill);
  Text(dc, FormatComma(price, true), {left, y + 1, 337, y + 17}, look.text, TextAlign::kRight);
}

}  // namespace

// An index outside 0 to kLevels - 1 draws nothing. The clipper is released before SavedState, so
// the pen, brush and colour are restored after clipping ends.
void DrawAskRow(wxDC& dc, const HogaPaintState& s, int index) {
  if (index < 0 || index >= kLevels) return;
  SavedState saved(dc);
  // Glyphs of a squeezed font may reach past their cells: nothing leaves
  // the row, so refreshing the row repaints all it drew.
  wxDCClipper clip(dc, ToWxRect(AskRowRect(index)));
  PrepareText(dc);
  const int y = AskRowTop(index);
  // Rows 0 to 9 get the deeper pair of fills; the rest get the paler pair.
  const bool best = index < 10;
  Fill(dc, {0, y, 240, y + kRowHeight}, best ? Rgb(238, 249, 255) : Rgb(243, 247, 250));
  Fill(dc, {241, y, 340, y + kRowHeight}, best ? Rgb(215, 235, 246) : Rgb(224, 232, 235));
  HOGA level = s.ask[index];  // the painter's own copy gets the level number
  // A price of 0 leaves an empty level: the row and price-cell backgrounds are drawn, but no bar
  // or text.
  if (level.price == 0) return;
  // The copy's level is counted from 1, so index 0 becomes level 1 for ThirdColumnOf.
  level.level = index + 1;
  // The bar is sized from the quantity against m_maxQty and drawn before the texts so that they
  // stay on top.
  Fill(dc, AskBarRect(index, level.askQty, s.m_maxQty), Rgb(204, 216, 232));
  DrawPrice(dc, s, level.price, y, 1);
  // The quantity and the third column both start at x 1 but are right-aligned to different edges,
  // 237 and 117, so they sit side by side.
  Text(dc, FormatComma(level.askQty, true), {1, y + 1, 237, y + 17}, kText, TextAlign::kRight);
  const CellText third = ThirdColumnOf(level, s.m_today);
  Text(dc, third.text, {1, y + 1, 117, y + 17}, third.color, TextAlign::kRight);
}

// This mirrors DrawAskRow on the right side. The row fill spans 341 to 580, the price text starts
// at 241, the quantity ends at 457 and the third column ends at 577.
void DrawBidRow(wxDC& dc, const HogaPaintState& s, int index) {
  if (index < 0 || index >= kLevels) return;
  SavedState saved(dc);
  wxDCClipper clip(dc, ToWxRect(BidRowRect(index)));
  PrepareText(dc);
  const int y = BidRowTop(index);
  const bool best = index < 10;
  Fill(dc, {341, y, 580, y + kRowHeight}, best ? Rgb(255, 236, 230) : Rgb(248, 240, 237));
  Fill(dc, {241, y, 340, y + kRowHeight}, best ? Rgb(253, 216, 207) : Rgb(239, 224, 221));
  HOGA level = s.bid[index];
  if (level.price == 0) return;
  level.level = index + 1;
  Fill(dc, BidBarRect(index, level.bidQty, s.m_maxQty), Rgb(235, 213, 215));
  DrawPrice(dc, s, level.price, y, 241);
  Text(dc, FormatComma(level.bidQty, true), {241, y + 1, 457, y + 17}, kText, TextAlign::kRight);
  const CellText third = ThirdColumnOf(level, s.m_today);
  Text(dc, third.text, {241, y + 1, 577, y + 17}, third.color, TextAlign::kRight);
}

// Draws rows 10 to 19 of the panel whatever the state holds. Each row gets its InfoRowFill across
// 341 to 580 and a left-aligned label from x 481.
void DrawInfoLabels(wxDC& dc) {
  SavedState saved(dc);
  wxDCClipper clip(dc, ToWxRect(kInfoRect));
  PrepareText(dc);
  for (int row = 10; row <= 19; ++row) {
    const int y = kRowHeight * row;
    Fill(dc, {341, y, 580, y + kRowHeight}, InfoRowFill(row));
    Text(dc, std::u16string(InfoLabel(row)), {481, y, 580, y + kRowHeight}, Rgb(0, 0, 0), TextAlign::kLeft);
  }
}

// Nothing is drawn unless MasterShows allows it. The values are right-aligned in 341 to 471 and
// refill the label panel's background there. Row 16 is left as the labels drew it.
void DrawMasterInfo(wxDC& dc, const HogaPaintState& s) {
  if (!MasterShows(s)) return;
  SavedState saved(dc);
  wxDCClipper clip(dc, ToWxRect(kMasterValuesRect));
  PrepareText(dc);
  const auto cell = [&](int row, ColorRef fill, const std::u16string& text, ColorRef color) {
    const Rect r{341, kRowHeight * row, 471, kRowHeight * (row + 1)};
    Fill(dc, r, fill);
    Text(dc, text, r, color, TextAlign::kRight);
  };
  cell(13, kWhite, FormatComma(s.kprc, true), kText);
  cell(14, kEven, FormatComma(s.upperLimit, true), kRed);
  cell(15, kWhite, FormatComma(s.lowerLimit, true), kBlue);
  cell(17, kWhite, s.per, kText);
  cell(18, kEven, s.pbr, kText);
  cell(19, kWhite, s.roe, kText);
}

void DrawDayPrices(wxDC& dc, const HogaPaintState& s) {
  if (!MasterShows(s)) return;
  SavedState saved(dc);
  wxDCClipper clip(dc, ToWxRect(kDayPricesRect));
  PrepareText(dc);
  // Rows 10, 11 and 12 hold the open, high and low. Only the high (k == 1) gets the white fill,
  // and each colour comes from comparing the value with kprc.
  const std::int32_t values[3] = {s.open, s.high, s.low};
  for (int k = 0; k < 3; ++k) {
    const int row = 10 + k;
    const Rect r{341, kRowHeight * row, 471, kRowHeight * (row + 1)};
    Fill(dc, r, k == 1 ? kWhite : kEven);
    Text(dc, FormatComma(values[k], true), r, DayPriceColor(values[k], s.kprc), TextAlign::kRight);
  }
}

// The footer fill is drawn first. The ask and bid change amounts appear only when they are
// nonzero, right-aligned to 117 and 577, and sit left of their totals, which end at 237 and 457.
void DrawFooter(wxDC& dc, const HogaPaintState& s) {
  SavedState saved(dc);
  wxDCClipper clip(dc, ToWxRect(kFooterRect));
  PrepareText(dc);
  Fill(dc, kFooterRect, Rgb(218, 218, 218));
  if (s.m_askTotalChange != 0)
    Text(dc, FormatComma(s.m_askTotalChange, true), {0, 724, 117, 742}, ChangeColor(s.m_askTotalChange), TextAlign::kRight);
  Text(dc, FormatComma(s.totalAsk, true), {0, 724, 237, 742}, kBlue, TextAlign::kRight);
  Text(dc, FooterTimeText(s.m_time), {237, 724, 340, 742}, kText, TextAlign::kCenter);
  Text(dc, u"시간외", {237, 740, 340, 758}, kText, TextAlign::kCenter);
  Text(dc, FormatComma(s.totalBid, true), {340, 724, 457, 742}, kRed, TextAlign::kRight);
  if (s.m_bidTotalChange != 0)
    Text(dc, FormatComma(s.m_bidTotalChange, true), {340, 724, 577, 742}, ChangeColor(s.m_bidTotalChange), TextAlign::kRight);
}

void DrawGrid(wxDC& dc) {
  // The grid takes only the pen's colour. A missing or transparent pen skips the lines at x 240
  // and 340 and at y 723, 756 and 361. The grey lines at y 180 and 542 are drawn in every case.
  const wxPen& pen = dc.GetPen();
  if (pen.IsOk() && pen.GetStyle() != wxPENSTYLE_TRANSPARENT) {
    const wxColour color = pen.GetColour();
    DeviceLine(dc, false, 240, 0, 723, color);
    DeviceLine(dc, false, 340, 0, 723, color);
    DeviceLine(dc, true, 723, 0, kCanvasWidth, color);
    DeviceLine(dc, true, 756, 0, kCanvasWidth, color);
    DeviceLine(dc, true, 361, 0, kCanvasWidth, color);
  }
  const wxColour grey(127, 127, 127);
  DeviceLine(dc, true, 180, 0, kCanvasWidth, grey);
  DeviceLine(dc, true, 542, 0, kCanvasWidth, grey);
}

void ApplyHogaMapping(wxDC& dc, const HogaMapping& mapping) {
  dc.SetUserScale(mapping.ScaleX(), mapping.ScaleY());
  // Antialiasing can only be turned off when the context has a graphics context behind it.
  if (wxGraphicsContext* gc = dc.GetGraphicsContext()) gc->SetAntialiasMode(wxANTIALIAS_NONE);
}

void PaintHogaPicture(wxDC& target, const HogaMapping& mapping, const HogaPaintState& state,
                      const wxRect& deviceRect) {
  // A mapping that cannot draw, or an empty rectangle, returns before any memory context is made.
  if (!mapping.Drawable() || deviceRect.IsEmpty()) return;
  CMemoryDC dc(target, deviceRect);
  // The client background, in device pixels before the mapping.
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(ToWxColour(kBackground)));
  dc.DrawRectangle(deviceRect);
  ApplyHogaMapping(dc, mapping);
  // DrawGrid reads this pen's colour. The brush is white as a fresh context would have it.
  dc.SetPen(*wxBLACK_PEN);  // the grid's pen, as on a fresh context
  dc.SetBrush(*wxWHITE_BRUSH);
  // GetRight and GetBottom are inclusive, so adding 1 gives exclusive edges: x 0 with width 100
  // becomes left 0, right 100.
  const Rect update{deviceRect.x, deviceRect.y, deviceRect.GetRight() + 1, deviceRect.GetBottom() + 1};
  // A painter runs only when its canvas rectangle, taken to device space by ToDeviceOutward, meets
  // the update rectangle.
  const auto shows = [&](const Rect& canvas) { return mapping.ToDeviceOutward(canvas).Intersects(update); };
  for (int i = 0; i < kLevels; ++i) {
    if (shows(BidRowRect(i))) DrawBidRow(dc, state, i);
  }
  for (int i = 0; i < kLevels; ++i) {
    if (shows(AskRowRect(i))) DrawAskRow(dc, state, i);
  }
  // The three panel painters share one test on kInfoRect. The labels fill first, and the master
  // values and day prices then overwrite their own cells.
  if (shows(kInfoRect)) {
    DrawInfoLabels(dc);
    DrawMasterInfo(dc, state);
    DrawDayPrices(dc, state);
  }
  if (shows(kFooterRect)) DrawFooter(dc, state);
  // The grid is drawn on every call and comes last, so that no fill covers its lines.
  DrawGrid(dc);
  // The copy to the target reads the memory context in its own logical
  // units: back to pixels first.
  dc.SetUserScale(1, 1);
}

void PaintHogaRegion(wxDC& target, const wxRegion& update, const HogaMapping& mapping,
                     const HogaPaintState& state) {
  // Each rectangle of the region gets its own memory context and its own full pass.
  for (wxRegionIterator it(update); it; ++it) PaintHogaPicture(target, mapping, state, it.GetRect());
}

void RefreshHogaChanges(wxWindow& window, const HogaMapping& mapping, const HogaChanges& changes) {
  // Nothing is invalidated when the mapping cannot draw or the change set is empty. When the set
  // names everything, the whole window is refreshed without erasing.
  if (!mapping.Drawable() || changes.Empty()) return;
  if (changes.IsEverything()) {
    window.Refresh(false);
    return;
  }
  std::array<Rect, 44> rects;
  // ChangedRects fills at most the 44 slots and returns how many it used. Each rectangle is
  // widened outward to device pixels before it is invalidated.
  const int n = ChangedRects(changes, rects);
  for (int k = 0; k < n; ++k) window.RefreshRect(ToWxRect(mapping.ToDeviceOutward(rects[k])), false);
}

}  // namespace yul

/*
 * Draws one chart pane into a cached 24-bit bitmap and copies that bitmap to the screen on paint.
 * Two flags drive the cache: m_bViewStale makes View() rebuild the PaneView from the series, and
 * m_bPictureStale makes EnsurePicture() redraw the bitmap. Redraw() sets both flags, while a
 * resize through Layout() only re-lays out the view and marks the picture stale. Every read of the
 * view, hit tests included, goes through View(), which runs the before-read hook first. Drawing
 * paints the background, then the axis, then the series, each over the last.
 */
#include "chart/kj_base_chart.h"

#include <wx/brush.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/pen.h>

#include "chart/chart_colors.h"
#include "chart/model/date_marks.h"
#include "controls/cell_text.h"
#include "platform/ui/fonts.h"
#include "platform/ui/wx_color.h"
#include "platform/ui/wx_text.h"

namespace yul {

CKJBaseChart::CKJBaseChart(PaneKind kind) : m_view(kind) {}

bool CKJBaseChart::Create(wxWindow* parent, int id, const wxRect& rect) {
  // Set before the window exists, so the paint handler's blit, not an erase, covers each update
  // area.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (!wxWindow::Create(parent, id, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE)) return false;
  Bind(wxEVT_PAINT, &CKJBaseChart::OnPaint, this);
  Bind(wxEVT_SIZE, &CKJBaseChart::OnSize, this);
  return true;
}

void CKJBaseChart::Redraw() {
  m_bViewStale = true;
  m_bPictureStale = true;
  // Before Create there is no native window, so only the flags change, and the next View() or
  // paint acts on them.
  if (GetHandle() != nullptr) Refresh(false);
}

const PaneView& CKJBaseChart::View() {
  if (m_fnBeforeRead) m_fnBeforeRead();
  const wxSize size = GetClientSize();
  // A stale view is rebuilt from the series at the current size; otherwise a change of size or
  // label height only re-lays out the view, keeping its data.
  if (m_bViewStale) {
    m_view.SetLabelHeight(m_nLabelHeight);
    m_view.Refresh(m_pSeries, size.x, size.y);
    m_bViewStale = false;
  } else if (size.x != m_view.Width() || size.y != m_view.Height() || m_view.LabelHeight() != m_nLabelHeight) {
    LayoutView();
  }
  return m_view;
}

void CKJBaseChart::LayoutView() {
  const wxSize size = GetClientSize();
  m_view.SetLabelHeight(m_nLabelHeight);
  m_view.Resize(size.x, size.y);
}

bool CKJBaseChart::Layout() {
  LayoutView();
  m_bPictureStale = true;
  return true;
}

// Hit tests read through View(), so they reflect fresh data and the current size even before the
// next paint.
const TICK* CKJBaseChart::GetCandleAtX(int x, std::int32_t* index) { return View().GetCandleAtX(x, index); }

const TICK* CKJBaseChart::GetCandleAtCursor(const wxPoint& p) { return View().GetCandleAtCursor({p.x, p.y}); }

std::int32_t CKJBaseChart::ValueAtCursor(const wxPoint& p) { return View().ValueAtCursor({p.x, p.y}); }

int CKJBaseChart::ValueToY(std::int64_t value) { return View().ValueToY(value); }

void CKJBaseChart::FillRect(wxDC& dc, const Rect& r, ColorRef color) {
  if (r.Width() <= 0 || r.Height() <= 0) return;
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(ToWxColour(color)));
  dc.DrawRectangle(r.left, r.top, r.Width(), r.Height());
}

void CKJBaseChart::DrawFrameOutline(wxDC& dc) {
  const Rect& f = m_view.Layout().frame;
  if (f.Width() < 0 || f.Height() < 0) return;
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  // The extra pixel makes the outline end on the frame's right and bottom: a frame from 10 to 50
  // gives 41 pixels, columns 10 to 50.
  dc.DrawRectangle(f.left, f.top, f.Width() + 1, f.Height() + 1);
}

void CKJBaseChart::DrawAll(wxDC& dc) {
  LayoutView();
  DrawBackground(dc);
  DrawAxis(dc);
  DrawSeries(dc);
}

void CKJBaseChart::DrawSeries(wxDC& dc) { DrawFrameOutline(dc); }

void CKJBaseChart::DrawBackground(wxDC& dc) {
  const PaneLayout& l = m_view.Layout();
  if (l.label.Height() > 1) FillRect(dc, l.label, chart_color::kAxis);
  FillRect(dc, l.frame, Rgb(255, 255, 255));
  dc.SetTextBackground(ToWxColour(chart_color::kAxis));
  // Without candles the frame stays plain white, with no date separators or labels.
  if (!m_view.HasCandles()) return;
  dc.SetFont(FontLabel());
  const DateMarks marks =
      ComputeDateMarks(m_view, m_strPeriod, [&](const std::u16string& text) { return dc.GetTextExtent(ToWx(text)).x; });
  for (const DateSeparator& s : marks.separators)
    FillRect(dc, {s.x, l.frame.top, s.x + 1, l.frame.bottom}, s.dark ? chart_color::kOtherSeparator : chart_color::kGrid);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetTextForeground(*wxBLACK);
  for (const DateLabel& label : marks.labels) {
    const Rect& r = label.rect;
    DrawCellText(dc, label.text, wxRect(r.left, r.top, r.Width(), r.Height()), TextAlign::kCenter, 0,
                 {r.Width(), -1});
  }
}

void CKJBaseChart::DrawAxis(wxDC& dc) { FillRect(dc, m_view.Layout().axis, chart_color::kAxis); }

void CKJBaseChart::EnsurePicture() {
  const wxSize size = GetClientSize();
  View();
  // View() above still runs, so a stale view is rebuilt even when the bitmap is reused.
  if (!m_bPictureStale && m_bmpPicture.IsOk() && m_bmpPicture.GetSize() == size) return;
  m_bPictureStale = false;
  // With no area, the bitmap is dropped and PaintTo draws nothing.
  if (size.x <= 0 || size.y <= 0) {
    m_bmpPicture = wxBitmap();
    return;
  }
  // A new bitmap is allocated only when the size changes.
  if (!m_bmpPicture.IsOk() || m_bmpPicture.GetSize() != size) m_bmpPicture = wxBitmap(size.x, size.y, 24);
  wxMemoryDC dc(m_bmpPicture);
  // Crisp 1-pixel bodies, wicks and lines, and no blending to pay for.
  if (wxGraphicsContext* gc = dc.GetGraphicsContext()) gc->SetAntialiasMode(wxANTIALIAS_NONE);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  DrawAll(dc);
  ++m_nRebuilds;
}

const wxBitmap& CKJBaseChart::Picture() {
  EnsurePicture();
  return m_bmpPicture;
}

void CKJBaseChart::PaintTo(wxDC& dc, const wxRect& area) {
  EnsurePicture();
  if (!m_bmpPicture.IsOk()) return;
  wxMemoryDC source(m_bmpPicture);
  // The copy is clipped to the bitmap; an empty overlap copies nothing.
  const wxRect r = area.Intersect(wxRect(m_bmpPicture.GetSize()));
  if (r.IsEmpty()) return;
  dc.Blit(r.x, r.y, r.width, r.height, &source, r.x, r.y);
}

void CKJBaseChart::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  PaintTo(dc, GetUpdateRegion().GetBox());
}

void CKJBaseChart::OnSize(wxSizeEvent&) {
  // Layout marks the picture stale, and the refresh brings a paint that redraws it at the new
  // size.
  Layout();
  Refresh(false);
}

}  // namespace yul

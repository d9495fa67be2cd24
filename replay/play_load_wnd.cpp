/*
 * Makes the download panel at the layout's load-panel place, hidden, and paints it from the last
 * counts it stored, through a memory DC: the player's rim colour over the whole client, then the
 * panel box, then the text and the filled bar when the look computed from the size and the counts
 * has them. DrawProgress stores the counts and paints at once only while the panel shows.
 */
#include "replay/play_load_wnd.h"

#include <wx/brush.h>
#include <wx/dcclient.h>
#include <wx/pen.h>

#include "controls/cell_text.h"
#include "platform/ui/fonts.h"
#include "platform/ui/memory_dc.h"
#include "platform/ui/wx_color.h"
#include "replay/core/load_panel_look.h"
#include "replay/core/player_layout.h"

namespace yul {
namespace {
wxRect ToWxRect(const Rect& r) { return {r.left, r.top, r.Width(), r.Height()}; }
}  // namespace

bool CPlayLoadWnd::Create(wxWindow* parent, IEventLoop& loop) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  const Rect at = player_layout::kLoadPanel;
  if (!wxWindow::Create(parent, kId, wxPoint(at.left, at.top), wxSize(at.Width(), at.Height()), wxBORDER_NONE))
    return false;
  Hide();
  m_registration.Attach(loop, *this);
  Bind(wxEVT_PAINT, &CPlayLoadWnd::OnPaint, this);
  // The first draw comes through the loop 100 ms after creation; OnTimer kills the timer, so it
  // fires once and stores zero progress.
  m_registration.SetTimer(kFirstDrawTimer, std::chrono::milliseconds(100));
  return true;
}

CPlayLoadWnd::~CPlayLoadWnd() { Detach(); }

void CPlayLoadWnd::OnTimer(std::uint32_t timerId) {
  if (timerId != kFirstDrawTimer) return;
  m_registration.KillTimer(kFirstDrawTimer);
  DrawProgress(0, 0);
}

void CPlayLoadWnd::DrawProgress(std::int32_t total, std::int32_t done) {
  m_nTotal = total;
  m_nDone = done;
  // A hidden panel only keeps the counts; the first paint after it is shown uses them.
  if (!IsShown()) return;
  Refresh(false);
  Update();
}

void CPlayLoadWnd::OnPaint(wxPaintEvent&) {
  wxPaintDC paint(this);
  const wxSize size = GetClientSize();
  CMemoryDC dc(paint, wxRect(0, 0, size.x, size.y));
  const LoadPanelLook look = LoadPanelLookOf(size.x, size.y, m_nTotal, m_nDone);
  // The screen behind the panel cannot be read back here: its rim is the
  // player's own background.
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(ToWxColour(LoadPanelLook::kRim)));
  dc.DrawRectangle(0, 0, size.x, size.y);
  dc.SetBrush(wxBrush(ToWxColour(LoadPanelLook::kPanel)));
  dc.DrawRectangle(ToWxRect(look.panel));
  if (!look.text.empty()) {
    dc.SetTextForeground(*wxBLACK);
    dc.SetFont(FontNormal());
    DrawCellText(dc, look.text, ToWxRect(look.textBox), TextAlign::kLeft, 0);
  }
  if (!look.bar.IsEmpty()) {
    dc.SetBrush(wxBrush(ToWxColour(LoadPanelLook::kBar)));
    dc.DrawRectangle(ToWxRect(look.bar));
  }
}

}  // namespace yul

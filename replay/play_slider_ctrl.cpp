#include "replay/play_slider_ctrl.h"

#include <wx/dcclient.h>

#include "platform/ui/fonts.h"
#include "platform/ui/gtk_style.h"
#include "platform/ui/wx_color.h"
#include "platform/ui/wx_text.h"
#include "replay/core/play_bar_math.h"

namespace yul {
namespace {

constexpr char kCompactScale[] = "scale { padding: 5px 10px; margin: 0; min-height: 10px; }";

}  // namespace

bool CPlaySliderCtrl::Create(wxWindow* parent, int id, const wxRect& rect, int range, int page) {
  if (!wxSlider::Create(parent, id, 0, 0, range, rect.GetPosition(), rect.GetSize(), wxSL_HORIZONTAL)) return false;
  SetPageSize(page);
  // The theme pads a scale to some 34 pixels; the bar has 20 for it: less
  // padding, and the knob still fits.
  ApplyWidgetCss(*this, kCompactScale);
  SetBackgroundColour(ToWxColour(play_bar::kSliderBackground));
  m_tipFont = MakeFont("굴림", 8);
  m_tipTimer.SetOwner(this);
  Bind(wxEVT_TIMER, &CPlaySliderCtrl::OnTipTimer, this, m_tipTimer.GetId());
  Bind(wxEVT_LEFT_DOWN, &CPlaySliderCtrl::OnLeftDown, this);
  Bind(wxEVT_LEFT_DCLICK, &CPlaySliderCtrl::OnLeftDown, this);
  Bind(wxEVT_LEFT_UP, &CPlaySliderCtrl::OnLeftUp, this);
  Bind(wxEVT_MOTION, &CPlaySliderCtrl::OnMotion, this);
  Bind(wxEVT_SLIDER, &CPlaySliderCtrl::OnValue, this);
  return true;
}

CPlaySliderCtrl::~CPlaySliderCtrl() { m_tipTimer.Stop(); }

// GTK's scale has no "capture released" notice: the left button's release
// is watched instead. The handlers skip, so the scale still sees the press
// and the release; the position is read once the scale has handled the
// release.
void CPlaySliderCtrl::OnLeftDown(wxMouseEvent& event) {
  event.Skip();
  m_bHeld = true;
  m_nPointerX = event.GetX();
  m_tipTimer.StartOnce(kTipDelayMs);
}

void CPlaySliderCtrl::OnLeftUp(wxMouseEvent& event) {
  event.Skip();
  m_bHeld = false;
  m_tipTimer.Stop();
  HideTip();
  CallAfter(&CPlaySliderCtrl::Released);
}

void CPlaySliderCtrl::Released() {
  if (m_onRelease) m_onRelease(GetValue());
}

void CPlaySliderCtrl::OnMotion(wxMouseEvent& event) {
  event.Skip();
  if (!m_bHeld) return;
  m_nPointerX = event.GetX();
  if (IsTipShown()) ShowTip();
}

void CPlaySliderCtrl::OnValue(wxCommandEvent& event) {
  event.Skip();
  if (IsTipShown()) ShowTip();
}

void CPlaySliderCtrl::OnTipTimer(wxTimerEvent&) {
  if (m_bHeld) ShowTip();
}

void CPlaySliderCtrl::ShowTip() {
  // The position, as the system's slider tips show it.
  const wxString text = wxString::Format("%d", GetValue());
  wxClientDC dc(this);
  dc.SetFont(m_tipFont);
  const wxSize extent = dc.GetTextExtent(text);
  const wxSize size(extent.x + 6, extent.y + 4);
  const wxPoint at = ClientToScreen(wxPoint(m_nPointerX - size.x / 2, GetSize().y + 2));
  if (m_tip.GetHandle() == nullptr && !m_tip.Create(this, wxRect(at, size), wxID_ANY)) return;
  m_tip.SetSize(wxRect(at, size));
  m_tip.SetText(FromWx(text));
}

void CPlaySliderCtrl::HideTip() {
  if (m_tip.GetHandle() != nullptr) m_tip.SetText(u"");
}

}  // namespace yul

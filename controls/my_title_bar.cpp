/*
 * Builds the caption bar across the owner frame. It paints the logo on a dark background and keeps
 * three bitmap buttons at the right edge through LayoutCaptionButtons on each size change.
 * Dragging the bar moves the owner. Maximise state goes through CBorderlessFrame when the owner is
 * one and through the window manager otherwise. The maximise toggle is resynced from that state
 * after its own clicks and after the owner's EVT_FRAME_MAXIMISED_STATE.
 */
#include "controls/my_title_bar.h"

#include <wx/brush.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include "controls/borderless_frame.h"
#include "controls/caption_layout.h"
#include "platform/ui/window_geometry.h"
#include "platform/ui/memory_dc.h"
#include "platform/ui/resource_images.h"
#include "resources/resource_ids.h"

namespace yul {

namespace {
const wxColour kCaption(58, 58, 58);
}  // namespace

bool CMyTitleBar::Create(wxTopLevelWindow* owner, int id, int height) {
  m_pOwner = owner;
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (!wxWindow::Create(owner, id, wxPoint(0, 0), wxSize(owner->GetClientSize().x, height), wxBORDER_NONE))
    return false;
  SetBackgroundColour(kCaption);
  m_bmpLogo = LoadResourceBitmap(res::IDB_LOGO);

  m_btnClose.SetHoverImage(true);
  // The fixed x of 1254 is only a first position; LayoutButtons at the end of Create replaces it
  // using the real width.
  m_btnClose.Create("EXIT", 0, wxRect(1254, 3, 20, 16), this, kCloseId);
  m_btnClose.SetBitmap(res::IDB_CAPTION_CLOSE);
  const int closeWidth = m_btnClose.GetImageWidth();

  m_btnMax.SetHoverImage(true);
  // In toggle mode the button holds on or off and uses the restore bitmap as its on image.
  m_btnMax.SetMode(BitButtonLogic::kToggle);
  m_btnMax.SetOnBitmapId(res::IDB_CAPTION_RESTORE);
  // Maximise sits the close image's width plus 3 pixels to the left of it: with a 20-wide close
  // image it starts at x 1231.
  m_btnMax.Create("MAX", 0, wxRect(1254 - closeWidth - 3, 3, 20, 16), this, kMaximiseId);
  m_btnMax.SetBitmap(res::IDB_CAPTION_MAXIMISE);

  m_btnMin.SetHoverImage(true);
  m_btnMin.Create("MIN", 0, wxRect(1254 - closeWidth - 3 - m_btnMax.GetImageWidth() - 3, 3, 20, 16), this,
                  kMinimiseId);
  m_btnMin.SetBitmap(res::IDB_CAPTION_MINIMISE);

  Bind(wxEVT_PAINT, &CMyTitleBar::OnPaint, this);
  Bind(wxEVT_SIZE, &CMyTitleBar::OnSize, this);
  Bind(wxEVT_LEFT_DOWN, &CMyTitleBar::OnLeftDown, this);
  // wx reports the second press of a quick double click only as a double click.
  Bind(wxEVT_LEFT_DCLICK, &CMyTitleBar::OnLeftDown, this);
  Bind(wxEVT_MOTION, &CMyTitleBar::OnMotion, this);
  Bind(wxEVT_LEFT_UP, &CMyTitleBar::OnLeftUp, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &CMyTitleBar::OnCaptureLost, this);
  Bind(wxEVT_BUTTON, &CMyTitleBar::OnButton, this);
  // The desktop maximises and restores the frame too.
  owner->Bind(EVT_FRAME_MAXIMISED_STATE, &CMyTitleBar::OnOwnerMaximised, this);
  // Gives the buttons their final places from the actual client width.
  LayoutButtons();
  return true;
}

void CMyTitleBar::LayoutButtons() {
  const CaptionButtons b = LayoutCaptionButtons(GetClientSize().x, m_btnClose.GetImageWidth(),
                                                m_btnMax.GetImageWidth(), m_btnMin.GetImageWidth(),
                                                m_btnClose.GetImageHeight());
  // Converts Rect edges to the position-and-size form that SetSize takes.
  auto place = [](CBitButton& button, const Rect& r) { button.SetSize(r.left, r.top, r.Width(), r.Height()); };
  place(m_btnClose, b.close);
  place(m_btnMax, b.maximise);
  place(m_btnMin, b.minimise);
}

void CMyTitleBar::OnSize(wxSizeEvent& event) {
  // While hidden, the buttons keep their old places.
  if (IsShown()) LayoutButtons();
  // Repaints without erasing, because OnPaint clears the whole bar.
  Refresh(false);
  event.Skip();
}

void CMyTitleBar::OnPaint(wxPaintEvent&) {
  wxPaintDC target(this);
  CMemoryDC dc(target, wxRect(GetClientSize()));
  dc.SetBackground(wxBrush(kCaption));
  dc.Clear();
  if (m_bmpLogo.IsOk()) {
    wxMemoryDC logo(m_bmpLogo);
    // Copies only the top-left 82x15 of the logo, to (3,3).
    dc.Blit(3, 3, 82, 15, &logo, 0, 0);
  }
}

void CMyTitleBar::ShowOwnerMaximised(bool maximise) {
  // Owners other than CBorderlessFrame fall back to the toolkit's own maximise.
  if (auto* frame = dynamic_cast<CBorderlessFrame*>(m_pOwner)) {
    frame->ShowMaximised(maximise);
  } else {
    m_pOwner->Maximize(maximise);
  }
}

bool CMyTitleBar::IsOwnerMaximised() const {
  if (const auto* frame = dynamic_cast<const CBorderlessFrame*>(m_pOwner)) return frame->IsFrameMaximised();
  return m_pOwner->IsMaximized();
}

void CMyTitleBar::OnOwnerMaximised(wxCommandEvent& event) {
  SyncMaximiseButton();
  event.Skip();
}

void CMyTitleBar::SyncMaximiseButton() {
  // Toggle flips the state, so it runs only when the toggle state (1 on, 0 off) differs from the
  // owner's; calling it unconditionally would invert a correct button.
  if (m_btnMax.GetToggleState() != (IsOwnerMaximised() ? 1 : 0)) m_btnMax.Toggle();
}

// Dragging the bar moves the frame, as its caption would.
void CMyTitleBar::OnLeftDown(wxMouseEvent& event) {
  // A maximised frame cannot be dragged.
  if (IsOwnerMaximised()) return;
  m_bMoving = true;
  m_moveStart = ClientToScreen(event.GetPosition());
  // Where the owner really is: under a reparenting window manager its own
  // idea of its position can stay at (0,0), and the first drag would jump.
  m_ownerStart = m_pOwner->ClientToScreen(wxPoint(0, 0));
  CaptureMouse();
}

void CMyTitleBar::OnMotion(wxMouseEvent& event) {
  if (!m_bMoving) return;
  // Pressing at screen (500,10) with the frame at (400,0) and then moving to (520,30) puts the
  // frame at (420,20).
  const wxPoint to = m_ownerStart + (ClientToScreen(event.GetPosition()) - m_moveStart);
  MoveWindowTo(*m_pOwner, to.x, to.y);
}

void CMyTitleBar::OnLeftUp(wxMouseEvent&) {
  if (HasCapture()) ReleaseMouse();
  // Ends the move wherever the frame is now.
  m_bMoving = false;
}

// Losing capture also ends the move, leaving the frame where it is.
void CMyTitleBar::OnCaptureLost(wxMouseCaptureLostEvent&) { m_bMoving = false; }

void CMyTitleBar::OnButton(wxCommandEvent& event) {
  switch (event.GetId()) {
    case kCloseId: {
      wxTopLevelWindow* owner = m_pOwner;
      // Deferred with CallAfter, so the close runs after this click handler returns; the lambda
      // captures the owner pointer, not this bar.
      owner->CallAfter([owner] { owner->Close(); });
      break;
    }
    case kMaximiseId:
      // The toggle state has already flipped (on maximises, off restores);
      // the owner's own state decides, so the two can never disagree.
      ShowOwnerMaximised(!IsOwnerMaximised());
      SyncMaximiseButton();
      break;
    case kMinimiseId:
      // Minimising leaves the maximise toggle untouched.
      m_pOwner->Iconize(true);
      break;
    default:
      // Other ids are skipped so they propagate on to the owner.
      event.Skip();
  }
}

}  // namespace yul

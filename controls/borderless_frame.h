#pragma once
// The look of the program's frames without a system caption (the main frame
// and the replay frame): a 3-pixel rim in RGB(58,58,58) drawn by the frame
// itself, resizing from that rim (with the sizing cursors of each edge and
// corner), and the content laid out inside it. Moving, maximising,
// restoring and minimising come from the caption bar (CMyTitleBar) that the
// derived frame puts at the top of its content. The desktop can resize and
// maximise the frame too, and the frame's state follows it.

#include <wx/event.h>
#include <wx/frame.h>

#include "controls/frame_border.h"

namespace yul {

// Sent to the frame itself (a wxCommandEvent) when its maximised state
// changes, by its own placement or by the desktop's.
wxDECLARE_EVENT(EVT_FRAME_MAXIMISED_STATE, wxCommandEvent);

class CBorderlessFrame : public wxFrame {
 public:
  static constexpr int kMinWidth = 300;
  static constexpr int kMinHeight = 200;

  CBorderlessFrame() = default;
  bool Create(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size);

  // The area inside the rim, in client coordinates.
  wxRect ContentRect() const;
  BorderHit HitTest(const wxPoint& clientPoint) const;

  // The caption bar's maximise places the frame itself over its display's
  // work area, and back where it was, and keeps that state itself; the
  // desktop's maximise is the window manager's (IsMaximized()). Restoring
  // undoes either. The rim, the caption bar's drag and its buttons all read
  // the state.
  void ShowMaximised(bool maximise);
  bool IsFrameMaximised() const { return m_bMaximised || IsMaximized(); }

 protected:
  // Places the derived frame's children inside `content` (on every size change).
  virtual void LayoutContent(const wxRect& content) = 0;

 private:
  void OnPaint(wxPaintEvent&);
  void OnSize(wxSizeEvent&);
  void OnMotion(wxMouseEvent&);
  void OnLeftDown(wxMouseEvent&);
  void OnLeftUp(wxMouseEvent&);
  void OnLeave(wxMouseEvent&);
  void OnCaptureLost(wxMouseCaptureLostEvent&);
  void ShowCursorFor(BorderHit hit);
  void OnWindowState();
  void TellMaximisedState();

  BorderHit m_sizing = BorderHit::kNowhere;  // the edge being dragged
  wxPoint m_sizeStart;                        // the pointer on the screen then
  FrameRect m_rectStart;                      // the window then
  bool m_bMaximised = false;                  // placed over the work area
  bool m_bWasMaximised = false;               // the state last told
  wxRect m_rcRestore;                         // where it was before
};

}  // namespace yul

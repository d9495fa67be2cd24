#pragma once
// The look of the program's frames without a system caption (the main frame
// and the replay frame): a 3-pixel rim in RGB(58,58,58) drawn by the frame
// itself, resizing from that rim (with the sizing cursors of each edge and
// corner), and the content laid out inside it. Moving, maximising,
// restoring and minimising come from the caption bar (CMyTitleBar) that the
// derived frame puts at the top of its content.

#include <wx/frame.h>

#include "controls/frame_border.h"

namespace yul {

class CBorderlessFrame : public wxFrame {
 public:
  static constexpr int kMinWidth = 300;
  static constexpr int kMinHeight = 200;

  CBorderlessFrame() = default;
  bool Create(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size);

  // The area inside the rim, in client coordinates.
  wxRect ContentRect() const;
  BorderHit HitTest(const wxPoint& clientPoint) const;

  // A frame without window-manager decorations is not maximised by the
  // window manager (and IsMaximized() stays false): it places itself over
  // its display's work area, and back where it was, and keeps that state
  // itself. The rim, the caption bar's drag and its buttons all read it.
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

  BorderHit m_sizing = BorderHit::kNowhere;  // the edge being dragged
  wxPoint m_sizeStart;                        // the pointer on the screen then
  FrameRect m_rectStart;                      // the window then
  bool m_bMaximised = false;                  // placed over the work area
  wxRect m_rcRestore;                         // where it was before
};

}  // namespace yul

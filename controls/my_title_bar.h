#pragma once
// The dark caption bar of the borderless frames: the logo, the close,
// maximise/restore and minimise buttons at the right edge, and dragging the
// frame by the bar.

#include <wx/bitmap.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include "controls/bit_button.h"
#include "controls/caption_layout.h"

namespace yul {

class CMyTitleBar : public wxWindow {
 public:
  static constexpr int kCloseId = 143;
  static constexpr int kMaximiseId = 141;
  static constexpr int kMinimiseId = 142;
  static constexpr int kDefaultHeight = kCaptionBarHeight;

  CMyTitleBar() = default;
  // A child of the owner frame across its top, `height` pixels high.
  bool Create(wxTopLevelWindow* owner, int id, int height = kDefaultHeight);

  CBitButton& CloseButton() { return m_btnClose; }
  CBitButton& MaximiseButton() { return m_btnMax; }
  CBitButton& MinimiseButton() { return m_btnMin; }
  void LayoutButtons();
  // A borderless frame (CBorderlessFrame) maximises itself and keeps the
  // state; any other owner asks the window manager.
  void ShowOwnerMaximised(bool maximise);
  bool IsOwnerMaximised() const;

 private:
  void OnPaint(wxPaintEvent&);
  void OnSize(wxSizeEvent&);
  void OnLeftDown(wxMouseEvent&);
  void OnMotion(wxMouseEvent&);
  void OnLeftUp(wxMouseEvent&);
  void OnCaptureLost(wxMouseCaptureLostEvent&);
  void OnButton(wxCommandEvent&);
  void OnOwnerMaximised(wxCommandEvent&);
  // The maximise button shows restore exactly while the owner is maximised.
  void SyncMaximiseButton();

  CBitButton m_btnClose;
  CBitButton m_btnMax;
  CBitButton m_btnMin;
  wxBitmap m_bmpLogo;
  wxTopLevelWindow* m_pOwner = nullptr;
  bool m_bMoving = false;
  wxPoint m_moveStart;   // the pointer on the screen when the drag began
  wxPoint m_ownerStart;  // the frame's position then
};

}  // namespace yul

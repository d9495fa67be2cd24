#pragma once
// A button that is a bitmap from the resources: optionally with a hover image
// (the bitmap holds the normal image above the hovered one), a toggle state
// with a second bitmap, or a one-pixel press movement. It never draws focus or
// pressed states. A click (press and release inside) sends wxEVT_BUTTON with
// the button's id to the parent; the toggle state has already flipped then.

#include <wx/bitmap.h>
#include <wx/control.h>

#include "controls/bit_button_logic.h"

namespace yul {

class CBitButton : public wxControl {
 public:
  CBitButton() = default;
  // The caption is never painted.
  bool Create(const wxString& caption, long style, const wxRect& rect, wxWindow* parent, int id);

  // Loads the bitmap and sizes the button to one image of it (half its
  // height with a hover image), keeping its position. The first id ever
  // loaded is the off bitmap. A missing bitmap leaves the button empty.
  void SetBitmap(int resourceId);
  // Toggle mode with an on bitmap only: flips the state without a click.
  void Toggle();
  // Sets the toggle state (0 off, any other value on) without a click: in
  // toggle mode with an on bitmap the face follows; the parent is not told.
  void SetToggleState(int state);

  // Settings, before or after creation.
  void SetMode(int mode) { m_logic.mode = mode; }
  void SetHoverImage(bool on) { m_bHoverImage = on; }
  void SetHandCursor(bool on);
  void SetDisableWhenOn(bool on) { m_logic.disableWhenOn = on; }
  void SetOnBitmapId(int id) { m_logic.onBitmapId = id; }

  int GetToggleState() const { return m_logic.toggleState; }
  int GetMode() const { return m_logic.mode; }
  bool IsHovered() const { return m_bHovered; }
  bool IsLoaded() const { return m_bLoaded; }
  int GetCurrentBitmapId() const { return m_nCurrentBitmapId; }
  int GetImageWidth() const { return m_nWidth; }
  int GetImageHeight() const { return m_nHeight; }

 private:
  void LoadBitmap(int resourceId);
  void OnPaint(wxPaintEvent&);
  void OnLeftDown(wxMouseEvent&);
  void OnLeftUp(wxMouseEvent&);
  void OnEnter(wxMouseEvent&);
  void OnLeave(wxMouseEvent&);
  void OnShow(wxShowEvent&);
  void OnCaptureLost(wxMouseCaptureLostEvent&);
  void Shift(int by);

  wxBitmap m_bitmap;
  bool m_bLoaded = false;
  BitButtonLogic m_logic;
  bool m_bHandCursor = false;
  bool m_bHoverImage = false;
  bool m_bHovered = false;
  bool m_bPressed = false;
  bool m_bFirstLoad = true;
  int m_nCurrentBitmapId = 0;
  int m_nWidth = 0;
  int m_nHeight = 0;
};

}  // namespace yul

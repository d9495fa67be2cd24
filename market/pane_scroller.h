#pragma once
// The pane scroller over a wx window: the window's own scroll bars (created
// with wxHSCROLL | wxVSCROLL | wxALWAYS_SHOW_SB, so an idle bar stays shown
// and disabled), its client and window rectangles, and the moving of its
// shown child windows. The owner forwards its scroll and wheel events.

#include <functional>

#include <wx/event.h>
#include <wx/window.h>

#include "market/model/pane_scroller.h"
#include "market/model/scroll_target.h"

namespace yul {

class WxPaneScroller final : public IScrollTarget {
 public:
  // `window` must outlive the scroller.
  explicit WxPaneScroller(wxWindow& window);

  CPaneScroller& Model() { return m_scroller; }
  const CPaneScroller& Model() const { return m_scroller; }

  // A wxEVT_SCROLLWIN_* event of the window.
  void OnScroll(wxScrollWinEvent& event);
  // True when the wheel was handled.
  bool OnMouseWheel(const wxMouseEvent& event);

  Rect ClientRect() const override;
  Rect WindowRectInClient() const override;
  int BarThickness(ScrollBar bar) const override;
  void SetBar(ScrollBar bar, int max, int page, int position) override;
  int BarPosition(ScrollBar bar) const override;
  void SetBarPosition(ScrollBar bar, int position) override;
  int TrackPosition(ScrollBar bar) const override;
  void ScrollContents(int dx, int dy) override;
  int WheelLines() const override { return m_wheelLines; }
  // An owner that places its children itself (from the scroll positions)
  // does so here in place of the shift of the shown children.
  void SetContentsMover(std::function<void()> mover) { m_mover = std::move(mover); }

 private:
  wxWindow& m_window;
  CPaneScroller m_scroller;
  // What the event being handled carries.
  int m_trackPosition = -1;
  int m_wheelLines = 3;
  std::function<void()> m_mover;
};

}  // namespace yul

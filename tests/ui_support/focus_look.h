#pragma once
// Whether a control shows that it has the keyboard focus: its part of the
// screen with the focus compared with its part when the focus was
// elsewhere. An edit's blinking caret may be off at one grab: a few grabs
// are taken before a control is said to look the same.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <wx/image.h>
#include <wx/window.h>

#include "ui_support/screen.h"

namespace yul::test {

// The pixels that differ between two images of the same size (all of them
// when the sizes differ).
inline int ChangedPixels(const wxImage& a, const wxImage& b) {
  if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize()) return a.GetWidth() * a.GetHeight() + 1;
  int changed = 0;
  const unsigned char* p = a.GetData();
  const unsigned char* q = b.GetData();
  for (int i = 0, n = a.GetWidth() * a.GetHeight(); i < n; ++i, p += 3, q += 3)
    if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) ++changed;
  return changed;
}

// The window's part of a screen image.
inline wxImage WindowArea(const wxImage& screen, const wxWindow& window) {
  const wxRect r = window.GetScreenRect().Intersect(wxRect(0, 0, screen.GetWidth(), screen.GetHeight()));
  return r.IsEmpty() ? wxImage() : screen.GetSubImage(r);
}

// Walks the focus with `step` (a Tab) through `stops`, the first of which
// has the focus now, and back to the first; for each stop the number of its
// pixels that changed when it took the focus (0: it shows no focus), in the
// order of `stops`. A stop the walk did not reach counts -1.
inline std::vector<int> FocusLookChanges(const std::vector<wxWindow*>& stops, const std::function<void()>& step) {
  std::vector<int> changes(stops.size(), -1);
  if (stops.empty()) return changes;
  wxImage screen = GrabScreen();
  for (std::size_t k = 1; k <= stops.size(); ++k) {
    wxWindow& next = *stops[k % stops.size()];
    const wxImage without = WindowArea(screen, next);
    step();
    if (!PumpUntil([&] { return next.HasFocus(); }, std::chrono::milliseconds(1000))) continue;
    int changed = 0;
    for (int grab = 0; grab < 4 && changed == 0; ++grab) {
      PumpFor(std::chrono::milliseconds(grab == 0 ? 60 : 250));
      screen = GrabScreen();
      changed = ChangedPixels(without, WindowArea(screen, next));
    }
    changes[k % stops.size()] = changed;
  }
  return changes;
}

}  // namespace yul::test

#pragma once
// The window manager's side of a top-level window, read from the X server
// with xprop: the size hints the toolkit gave it (WM_NORMAL_HINTS), the
// actions the window manager allows (_NET_WM_ALLOWED_ACTIONS) and the
// decorations it added (_NET_FRAME_EXTENTS).

#include <dlfcn.h>

#include <cstdio>
#include <string>

#include <wx/toplevel.h>

#include "support/settled_reading.h"

namespace yul::test {

// The window's X id (0 before it is realised).
inline unsigned long XWindowOf(const wxTopLevelWindow& window) {
  using GetWindow = void* (*)(void*);
  using GetXid = unsigned long (*)(void*);
  static const auto getWindow = reinterpret_cast<GetWindow>(::dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
  static const auto getXid = reinterpret_cast<GetXid>(::dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
  if (getWindow == nullptr || getXid == nullptr || window.GetHandle() == nullptr) return 0;
  void* gdk = getWindow(window.GetHandle());
  return gdk != nullptr ? getXid(gdk) : 0;
}

// xprop's text of the named properties of the window.
inline std::string XProperties(const wxTopLevelWindow& window, const std::string& names) {
  return ToolOutput("xprop -id " + std::to_string(XWindowOf(window)) + " " + names).value_or("");
}

inline bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// What the desktop may do with the window, as the window manager says.
struct DesktopSizing {
  std::string hints;    // WM_NORMAL_HINTS
  std::string actions;  // _NET_WM_ALLOWED_ACTIONS
  std::string extents;  // _NET_FRAME_EXTENTS
  bool Resizable() const { return Has(actions, "_NET_WM_ACTION_RESIZE"); }
  bool Maximisable() const {
    return Has(actions, "_NET_WM_ACTION_MAXIMIZE_HORZ") && Has(actions, "_NET_WM_ACTION_MAXIMIZE_VERT");
  }
  bool HasLeastSize(int width, int height) const {
    return Has(hints, "minimum size: " + std::to_string(width) + " by " + std::to_string(height) + "\n");
  }
  // GTK gives a window without one a largest size past any screen.
  bool HasLargestSize() const {
    const std::size_t at = hints.find("maximum size: ");
    int width = 0, height = 0;
    if (at == std::string::npos || std::sscanf(hints.c_str() + at, "maximum size: %d by %d", &width, &height) != 2)
      return false;
    return width < 1000000 || height < 1000000;
  }
  bool Undecorated() const { return Has(extents, "= 0, 0, 0, 0"); }
};

inline DesktopSizing ReadDesktopSizing(const wxTopLevelWindow& window) {
  return {XProperties(window, "WM_NORMAL_HINTS"), XProperties(window, "_NET_WM_ALLOWED_ACTIONS"),
          XProperties(window, "_NET_FRAME_EXTENTS")};
}

}  // namespace yul::test

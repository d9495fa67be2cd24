#pragma once
// Where GTK itself has a window, not where the program asked for it: the
// widget's allocation and whether it is mapped. A window given a size GTK
// does not apply keeps its old allocation and stays drawn there, so a test
// of a layout reads this beside the program's rectangles.

#include <dlfcn.h>

#include <ostream>

#include <wx/window.h>

namespace yul::test {

struct ToolkitPlace {
  bool mapped = false;  // GTK draws it (it and every parent are shown)
  wxRect rect;          // its allocation, in its parent window's client coordinates

  friend std::ostream& operator<<(std::ostream& out, const ToolkitPlace& p) {
    return out << (p.mapped ? "mapped at (" : "unmapped at (") << p.rect.x << ", " << p.rect.y << ") "
               << p.rect.width << "x" << p.rect.height;
  }
};

inline ToolkitPlace ToolkitPlaceOf(const wxWindow& window) {
  struct Allocation {
    int x, y, width, height;
  };
  using GetAllocation = void (*)(void*, Allocation*);
  using GetMapped = int (*)(void*);
  static const auto getAllocation = reinterpret_cast<GetAllocation>(::dlsym(RTLD_DEFAULT, "gtk_widget_get_allocation"));
  static const auto getMapped = reinterpret_cast<GetMapped>(::dlsym(RTLD_DEFAULT, "gtk_widget_get_mapped"));
  ToolkitPlace p;
  void* widget = window.GetHandle();
  if (widget == nullptr || getAllocation == nullptr || getMapped == nullptr) return p;
  Allocation a{};
  getAllocation(widget, &a);
  p.mapped = getMapped(widget) != 0;
  p.rect = wxRect(a.x, a.y, a.width, a.height);
  return p;
}

}  // namespace yul::test

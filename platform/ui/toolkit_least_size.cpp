#include "platform/ui/toolkit_least_size.h"

#include <dlfcn.h>

#include <algorithm>

#include <wx/window.h>

namespace yul {

namespace {

// GTK's functions from the libraries the toolkit has loaded: no GTK headers
// needed.
template <typename F>
F Gtk(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_DEFAULT, name));
}

using Preferred = void (*)(void*, int*, int*);
using GetRequest = void (*)(void*, int*, int*);
using SetRequest = void (*)(void*, int, int);
using GetType = unsigned long (*)();
using IsA = int (*)(void*, unsigned long);
using GetBar = void* (*)(void*);

// The widget's own least size, the size the program asked for set aside.
wxSize OwnLeast(void* widget) {
  static const auto width = Gtk<Preferred>("gtk_widget_get_preferred_width");
  static const auto height = Gtk<Preferred>("gtk_widget_get_preferred_height");
  static const auto getRequest = Gtk<GetRequest>("gtk_widget_get_size_request");
  static const auto setRequest = Gtk<SetRequest>("gtk_widget_set_size_request");
  if (widget == nullptr || width == nullptr || height == nullptr || getRequest == nullptr || setRequest == nullptr)
    return {0, 0};
  int askedWidth = -1, askedHeight = -1;
  getRequest(widget, &askedWidth, &askedHeight);
  if (askedWidth != -1 || askedHeight != -1) setRequest(widget, -1, -1);
  int w = 0, h = 0, natural = 0;
  width(widget, &w, &natural);
  height(widget, &h, &natural);
  if (askedWidth != -1 || askedHeight != -1) setRequest(widget, askedWidth, askedHeight);
  return {w, h};
}

}  // namespace

wxSize ToolkitLeastSize(const wxWindow& window) {
  void* widget = window.GetHandle();
  wxSize least = OwnLeast(widget);
  // A scrolled window asks only for the longer of each bar's least length:
  // with both bars shown, each is given that less the other's thickness, and
  // GTK cannot lay a bar out shorter than its buttons and slider. Both bars
  // need their room side by side.
  static const auto scrolledType = Gtk<GetType>("gtk_scrolled_window_get_type");
  static const auto isA = Gtk<IsA>("g_type_check_instance_is_a");
  static const auto hbar = Gtk<GetBar>("gtk_scrolled_window_get_hscrollbar");
  static const auto vbar = Gtk<GetBar>("gtk_scrolled_window_get_vscrollbar");
  if (widget == nullptr || scrolledType == nullptr || isA == nullptr || hbar == nullptr || vbar == nullptr ||
      !isA(widget, scrolledType())) {
    return least;
  }
  const wxSize h = OwnLeast(hbar(widget));
  const wxSize v = OwnLeast(vbar(widget));
  return {std::max(least.x, h.x + v.x), std::max(least.y, v.y + h.y)};
}

}  // namespace yul

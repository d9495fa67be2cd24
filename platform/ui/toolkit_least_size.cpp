#include "platform/ui/toolkit_least_size.h"

#include <dlfcn.h>

#include <wx/window.h>

namespace yul {

wxSize ToolkitLeastSize(const wxWindow& window) {
  // GTK's functions from the libraries the toolkit has loaded: no GTK
  // headers needed.
  using Preferred = void (*)(void*, int*, int*);
  using GetRequest = void (*)(void*, int*, int*);
  using SetRequest = void (*)(void*, int, int);
  static const auto width = reinterpret_cast<Preferred>(::dlsym(RTLD_DEFAULT, "gtk_widget_get_preferred_width"));
  static const auto height = reinterpret_cast<Preferred>(::dlsym(RTLD_DEFAULT, "gtk_widget_get_preferred_height"));
  static const auto getRequest = reinterpret_cast<GetRequest>(::dlsym(RTLD_DEFAULT, "gtk_widget_get_size_request"));
  static const auto setRequest = reinterpret_cast<SetRequest>(::dlsym(RTLD_DEFAULT, "gtk_widget_set_size_request"));
  void* widget = window.GetHandle();
  if (widget == nullptr || width == nullptr || height == nullptr || getRequest == nullptr || setRequest == nullptr)
    return {0, 0};
  // The size the program asked for counts in GTK's answer: it is set aside
  // while GTK is asked, so the answer is the widget's own least size.
  int askedWidth = -1, askedHeight = -1;
  getRequest(widget, &askedWidth, &askedHeight);
  if (askedWidth != -1 || askedHeight != -1) setRequest(widget, -1, -1);
  int w = 0, h = 0, natural = 0;
  width(widget, &w, &natural);
  height(widget, &h, &natural);
  if (askedWidth != -1 || askedHeight != -1) setRequest(widget, askedWidth, askedHeight);
  return {w, h};
}

}  // namespace yul

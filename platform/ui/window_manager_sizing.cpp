#include "platform/ui/window_manager_sizing.h"

#include <dlfcn.h>
#include <glib.h>

#include <wx/toplevel.h>

namespace yul {

namespace {

// GDK_FUNC_RESIZE of GdkWMFunction.
constexpr int kGdkFuncResize = 1 << 1;

using Callback = void (*)();
using ClosureNotify = void (*)(gpointer, void*);
using ConnectData = gulong (*)(gpointer, const gchar*, Callback, gpointer, ClosureNotify, int);
// G_CONNECT_AFTER: the toolkit's own handler has recorded the new state.
constexpr int kConnectAfter = 1;

struct Watch {
  std::function<void()> changed;
};

gboolean OnWindowState(void*, void*, gpointer data) {
  static_cast<Watch*>(data)->changed();
  return FALSE;  // the toolkit's handlers go on
}

void FreeWatch(gpointer data, void*) { delete static_cast<Watch*>(data); }

}  // namespace

void LetWindowManagerSize(wxTopLevelWindow& frame) {
  // wx leaves the resize function out of the window-manager hints of a
  // window without decorations, and a window manager neither resizes nor
  // maximises a window that lacks it. The hints are sent when the window
  // is realised.
  frame.m_gdkFunc |= kGdkFuncResize;
}

bool WatchWindowState(wxTopLevelWindow& frame, std::function<void()> changed) {
  static const auto connect = reinterpret_cast<ConnectData>(::dlsym(RTLD_DEFAULT, "g_signal_connect_data"));
  void* widget = frame.GetHandle();
  if (connect == nullptr || widget == nullptr) return false;
  auto* watch = new Watch{std::move(changed)};
  // The watch goes with the widget's handler.
  connect(widget, "window-state-event", reinterpret_cast<Callback>(&OnWindowState), watch, &FreeWatch,
          kConnectAfter);
  return true;
}

}  // namespace yul

#include "platform/ui/display_backend.h"

#include <dlfcn.h>

#include <cstdlib>

namespace yul {

bool ChooseX11Backend() {
  using SetAllowed = void (*)(const char*);
  const auto setAllowed = reinterpret_cast<SetAllowed>(::dlsym(RTLD_DEFAULT, "gdk_set_allowed_backends"));
  if (setAllowed == nullptr) return false;
  // GTK's own list, not GDK_BACKEND: the variable would pass on to the
  // programs this one starts (the web browser). A GDK_BACKEND naming only
  // another backend would leave GTK no display to open: it goes.
  ::unsetenv("GDK_BACKEND");
  setAllowed("x11");
  return true;
}

}  // namespace yul

#include "platform/ui/toolkit_setup.h"

#include <cstdlib>

#include "platform/ui/fonts.h"

namespace yul {

bool PrepareToolkit() {
  KeepScrollBarsShown();
  return LoadFontConfig();
}

void KeepScrollBarsShown() {
  // GTK asks for this whenever a scrolled window is set up; only "0" turns
  // the overlay indicators off, so a user's other value gives way.
  setenv("GTK_OVERLAY_SCROLLING", "0", 1);
}

}  // namespace yul

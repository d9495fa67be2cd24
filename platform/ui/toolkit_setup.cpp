#include "platform/ui/toolkit_setup.h"

#include <cstdlib>

#include "platform/ui/fonts.h"

namespace yul {

bool PrepareToolkit() {
  // GTK reads this once, when it starts.
  setenv("GTK_OVERLAY_SCROLLING", "0", 0);
  return LoadFontConfig();
}

}  // namespace yul

#pragma once
// The display server the program talks to. Its windows draw through GTK's
// X11 backend: popups are placed at screen positions, which a Wayland
// compositor does not allow. On a Wayland desktop XWayland serves the X11
// backend. Call before the toolkit starts (before wxEntry / wxEntryStart).

namespace yul {

// Lets GTK open only an X11 display; false when GTK is not in the process.
bool ChooseX11Backend();

}  // namespace yul

#pragma once
// What a top-level window without the window manager's decorations needs so
// that the desktop can still size it: the toolkit offers an undecorated
// window to the window manager as neither resizable nor maximisable, and
// tells it of a restore only through the window's state. GTK's functions are
// looked up at run time in the libraries the toolkit has loaded, so no GTK
// headers are needed.

#include <functional>

class wxTopLevelWindow;

namespace yul {

// Asks the window manager to let the desktop resize and maximise `frame`
// (created with wxRESIZE_BORDER), as a decorated window would be; to be
// called before the window is first shown.
void LetWindowManagerSize(wxTopLevelWindow& frame);

// Calls `changed` on the UI thread each time the window manager changes the
// window's state (maximised, restored, minimised, ...), after the toolkit
// has taken the new state in. False when GTK could not be reached.
bool WatchWindowState(wxTopLevelWindow& frame, std::function<void()> changed);

}  // namespace yul

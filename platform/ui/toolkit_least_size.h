#pragma once
// The least size GTK itself allows a widget (its minimum request, and for a
// scrolled window the room of both its bars side by side): placed smaller,
// GTK's own widgets complain and draw beyond their room.

#include <wx/gdicmn.h>

class wxWindow;

namespace yul {

// (0, 0) before the window exists or when GTK could not be reached.
wxSize ToolkitLeastSize(const wxWindow& window);

}  // namespace yul

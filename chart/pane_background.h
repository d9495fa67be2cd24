#pragma once
// The background of a pane that holds charts (the main window's chart pane,
// the replay player's pane): the whole client area in RGB(58,58,58), the
// background then counting as erased. Bind it to wxEVT_ERASE_BACKGROUND.

#include <wx/event.h>

namespace yul {

void ErasePaneBackground(wxEraseEvent& event);

}  // namespace yul

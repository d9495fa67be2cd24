#pragma once
// The input mode of an edit that takes stock names. GTK's input methods keep
// their mode per user, not per window, and offer no call to switch a window
// to Hangul conversion, so this does nothing; edits call it where they would
// switch.

class wxWindow;

namespace yul {

void SwitchToHangulInput(wxWindow& window);

}  // namespace yul

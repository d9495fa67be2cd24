#pragma once
// What the program sets up before wx starts (before wxEntry / wxEntryStart):
// the font rules, and scroll bars that are always drawn, as the windows of
// this program expect, rather than GTK's overlay indicators.

namespace yul {

// Returns false when the font rules could not be loaded (the program still
// runs, with fontconfig's own choice of faces).
bool PrepareToolkit();

// GTK 3 otherwise shows a scrolled window's bars only while the pointer is
// over them or it scrolls; ours show their bars all the time. Before the
// first window is made.
void KeepScrollBarsShown();

}  // namespace yul

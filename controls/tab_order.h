#pragma once
// The keyboard's walk between the controls of a window that is no dialog
// (the top bar, the replay window): the controls that take keys as
// controls (edits, check boxes, sliders, our combo boxes) in the order
// they were made, nested windows walked in place, wrapping at either end.
// Custom-drawn buttons, panes and charts are for the mouse and are no stops
// of the walk, so Tab never leaves the focus where it cannot move on.

class wxWindow;

namespace yul {

// Whether `window` itself is a stop of the walk now (shown, enabled, a
// keyboard control that accepts the focus from the keyboard).
bool IsTabStop(const wxWindow& window);

// The stop after `from` (before it with `backward`) among the stops inside
// `within`, or null when there is no other. `from` need not be a stop.
wxWindow* FindNextTabStop(wxWindow& within, const wxWindow& from, bool backward);

// Tab (Shift+Tab) on `control` moves the focus to the next (previous) stop
// inside `within`, as a dialog's controls do; with none the focus stays.
// For controls of a bar that is laid out like a dialog but is no dialog to
// the toolkit, which would move the focus to the bar itself.
void MoveFocusOnTab(wxWindow& control, wxWindow& within);

}  // namespace yul

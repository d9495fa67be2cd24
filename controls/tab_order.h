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
// keyboard control that accepts the focus from the keyboard). A read-only
// or multi-line text is no stop.
bool IsTabStop(const wxWindow& window);

// The stop after `from` (before it with `backward`) among the stops inside
// `within`, or null when there is no other. `from` need not be a stop.
wxWindow* FindNextTabStop(wxWindow& within, const wxWindow& from, bool backward);

// Tab (Shift+Tab) on `control` moves the focus to the next (previous) stop
// inside `within`, as a dialog's controls do; with none the focus stays.
// For controls of a window laid out like a dialog but no dialog to the
// toolkit, which would move the focus to some window that cannot move on.
void MoveFocusOnTab(wxWindow& control, wxWindow& within);

// The same for every keyboard control inside `within` made so far, shown or
// not, but the edits: a search box moves on by itself.
void MoveFocusOnTabInside(wxWindow& within);

}  // namespace yul

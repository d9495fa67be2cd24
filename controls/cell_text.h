#pragma once
// One line of text in a cell: vertically centred, cut with an end ellipsis
// when it does not fit, no mnemonic processing. Shared by the list control,
// the order-book painters and the chart labels.

#include <string>

#include <wx/dc.h>
#include <wx/gdicmn.h>

namespace yul {

enum class TextAlign { kLeft, kRight, kCenter };

struct CellTextMetrics {
  int width = -1;       // the whole text's width in the dc's font; -1: measure
  int textHeight = -1;  // the font's line height; -1: the dc's character height
};

// Draws `text` inside `rect` less `padding` on the left and right. Returns the
// whole text's width (measured or as given), so a caller can cache it.
int DrawCellText(wxDC& dc, const std::u16string& text, const wxRect& rect, TextAlign align, int padding,
                 CellTextMetrics metrics = {});

}  // namespace yul

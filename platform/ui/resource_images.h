#pragma once
// The compiled-in images as wx objects.

#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/string.h>

namespace yul {

// An invalid (null) bitmap when there is no such image.
wxBitmap LoadResourceBitmap(int id);
// The image as a cursor with its hot spot; the standard arrow when missing.
wxCursor LoadResourceCursor(int id);
wxString LoadResourceString(int id);

}  // namespace yul

/*
 * Converts between ColorRef and wxColour through their red, green and blue parts; FromWxColour
 * drops a wxColour's alpha.
 */
#pragma once
// ColorRef <-> wxColour.

#include <wx/colour.h>

#include "platform/core/color_ref.h"

namespace yul {

inline wxColour ToWxColour(ColorRef c) { return wxColour(RedOf(c), GreenOf(c), BlueOf(c)); }
inline ColorRef FromWxColour(const wxColour& c) { return Rgb(c.Red(), c.Green(), c.Blue()); }

}  // namespace yul

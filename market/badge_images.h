#pragma once
// The labels of bitmap 340 as images: fourteen 30 x 20 cuts of the strip,
// white made transparent by a mask. The scan-result view hands them to its
// grid; image 11 is the 임박 label, 13 the 뮤켄 label.

#include <vector>

#include <wx/bitmap.h>

namespace yul {

inline constexpr int kBadgeWidth = 30;
inline constexpr int kBadgeHeight = 20;

// Each `width`-wide piece of `strip`, left to right, white transparent.
std::vector<wxBitmap> CutBadgeImages(const wxBitmap& strip, int width = kBadgeWidth);
// Bitmap 340 cut so; empty when the resource is missing.
std::vector<wxBitmap> LoadBadgeImages();

}  // namespace yul

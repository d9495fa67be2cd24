/*
 * Cuts a bitmap strip into equal-width pieces across its full height, each with white masked out,
 * and loads the scan badges from the resource strip.
 */
#include "market/badge_images.h"

#include <wx/image.h>

#include "platform/ui/resource_images.h"
#include "resources/resource_ids.h"

namespace yul {

std::vector<wxBitmap> CutBadgeImages(const wxBitmap& strip, int width) {
  std::vector<wxBitmap> images;
  if (!strip.IsOk() || width <= 0) return images;
  wxImage whole = strip.ConvertToImage();
  // A mask, not the alpha channel: the labels are opaque on white.
  if (whole.HasAlpha()) whole.ClearAlpha();
  // Only whole pieces are kept: a strip 425 wide cut at 30 gives 14 pieces, and the last 5 columns
  // are dropped.
  for (int x = 0; x + width <= whole.GetWidth(); x += width) {
    wxImage piece = whole.GetSubImage(wxRect(x, 0, width, whole.GetHeight()));
    piece.SetMaskColour(255, 255, 255);
    images.emplace_back(piece);
  }
  return images;
}

std::vector<wxBitmap> LoadBadgeImages() { return CutBadgeImages(LoadResourceBitmap(res::IDB_SCAN_BADGES)); }

}  // namespace yul

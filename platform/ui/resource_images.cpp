/*
 * Turns compiled-in resources into wx objects: PNG images become bitmaps or cursors, and string
 * entries become wxString. Both image loaders go through LoadImage, which decodes the PNG from
 * memory and returns an invalid image on any failure, so each caller picks its own fallback.
 */
#include "platform/ui/resource_images.h"

#include <wx/image.h>
#include <wx/mstream.h>

#include "platform/ui/wx_text.h"
#include "resources/resources.h"

namespace yul {

namespace {

wxImage LoadImage(int id, res::Image* info) {
  const res::Image image = res::FindImage(id);
  // Filled before the PNG is checked, so a caller also gets the entry's hot spot.
  if (info != nullptr) *info = image;
  if (image.png.empty()) return {};
  // The PNG handler is registered on first need; the check keeps it from being added twice.
  if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
  wxMemoryInputStream stream(image.png.data(), image.png.size());
  wxImage result;
  if (!result.LoadFile(stream, wxBITMAP_TYPE_PNG)) return {};
  return result;
}

}  // namespace

wxBitmap LoadResourceBitmap(int id) {
  wxImage image = LoadImage(id, nullptr);
  if (!image.IsOk()) return wxNullBitmap;
  return wxBitmap(image);
}

wxCursor LoadResourceCursor(int id) {
  res::Image info;
  wxImage image = LoadImage(id, &info);
  if (!image.IsOk()) return wxCursor(wxCURSOR_ARROW);
  // A negative hot spot is clamped to 0.
  image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, info.hotspotX < 0 ? 0 : info.hotspotX);
  image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, info.hotspotY < 0 ? 0 : info.hotspotY);
  return wxCursor(image);
}

wxString LoadResourceString(int id) { return ToWx(res::String(id)); }

}  // namespace yul

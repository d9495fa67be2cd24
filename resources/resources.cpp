/*
 * Looks up the compiled-in images and strings by resource number, scanning the generated tables
 * linearly, and exposes the fontconfig rules as one view.
 */
#include "resources/resources.h"

#include "resources/resources_data.h"

namespace yul::res {

Image FindImage(int id) {
  for (std::size_t i = 0; i < data::kImageCount; ++i) {
    const auto& e = data::kImages[i];
    if (e.id == id) return Image{{e.png, e.size}, e.hotspotX, e.hotspotY};
  }
  // An unknown id gives an empty png span with both hotspots at -1.
  return {};
}

std::u16string_view String(int id) {
  for (std::size_t i = 0; i < data::kStringCount; ++i) {
    if (data::kStrings[i].id == id) return data::kStrings[i].text;
  }
  return {};
}

std::string_view FontsConf() { return {data::kFontsConf, data::kFontsConfSize}; }

}  // namespace yul::res

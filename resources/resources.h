#pragma once
// The images, cursors, strings and font rules compiled into the program.
// No toolkit here: platform/ui turns the images into bitmaps and cursors.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace yul::res {

struct Image {
  std::span<const std::uint8_t> png;  // empty when there is no such image
  int hotspotX = -1;                  // cursors only
  int hotspotY = -1;
};

Image FindImage(int id);

// The string table entry, or an empty text when there is none.
std::u16string_view String(int id);

// The fontconfig rules of resources/fonts.conf.
std::string_view FontsConf();

}  // namespace yul::res

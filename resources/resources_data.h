#pragma once
// The tables that make_resources.py generates (resources_data.cpp).

#include <cstddef>

namespace yul::res::data {

struct ImageEntry {
  int id;
  const unsigned char* png;
  std::size_t size;
  int hotspotX;  // cursors only; -1 otherwise
  int hotspotY;
};

struct StringEntry {
  int id;
  const char16_t* text;
};

extern const ImageEntry kImages[];
extern const std::size_t kImageCount;
extern const StringEntry kStrings[];
extern const std::size_t kStringCount;
extern const char* const kFontsConf;
extern const std::size_t kFontsConfSize;

}  // namespace yul::res::data

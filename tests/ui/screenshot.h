#pragma once
// What the screen shows now: grabbed from the X server (the toolkit's screen
// context can hand back stale pixels here), saved as a PNG test artefact in
// the build folder ("<build>/artefacts/<name>.png"), and read pixel by pixel.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include <wx/image.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace yul::test {

inline std::filesystem::path ArtefactFolder() {
  const std::filesystem::path folder = std::filesystem::path(YUL_BIN_DIR).parent_path() / "artefacts";
  std::filesystem::create_directories(folder);
  return folder;
}

// The screen, or the part of it given, as an image (invalid when it could
// not be grabbed).
inline wxImage GrabScreenArea(const wxRect& area = wxRect()) {
  if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
  const std::string path = "/tmp/yul-shot-" + std::to_string(::getpid()) + ".png";
  const char* argv[] = {"import", "-window", "root", path.c_str(), nullptr};
  wxExecute(argv, wxEXEC_SYNC | wxEXEC_NOEVENTS);
  wxImage image;
  image.LoadFile(path, wxBITMAP_TYPE_PNG);
  std::remove(path.c_str());
  if (!image.IsOk() || area.IsEmpty()) return image;
  const wxRect inside = area.Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
  return inside.IsEmpty() ? wxImage() : image.GetSubImage(inside);
}

// Where a borderless window's client area is on the screen, as the X server
// has it (a top-level window's own idea of its position can lag behind the
// window manager's placement).
inline wxRect ScreenRectOf(const wxWindow& window) {
  return wxRect(window.ClientToScreen(wxPoint(0, 0)), window.GetClientSize());
}

inline std::filesystem::path SaveScreenshot(const std::string& name, const wxRect& area = wxRect()) {
  const std::filesystem::path file = ArtefactFolder() / (name + ".png");
  const wxImage image = GrabScreenArea(area);
  if (image.IsOk()) image.SaveFile(file.string(), wxBITMAP_TYPE_PNG);
  return file;
}

inline wxColour PixelAt(const wxImage& image, int x, int y) {
  if (!image.IsOk() || x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight()) return wxNullColour;
  return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// The first and last rows of an image of an edit that hold text ink (pixels
// well below the edit's white), -1 for none.
inline std::pair<int, int> InkRows(const wxImage& image) {
  int first = -1, last = -1;
  for (int y = 0; y < image.GetHeight(); ++y) {
    for (int x = 0; x < image.GetWidth(); ++x) {
      const wxColour c = PixelAt(image, x, y);
      if (c.Red() + c.Green() + c.Blue() < 3 * 200) {
        if (first < 0) first = y;
        last = y;
        break;
      }
    }
  }
  return {first, last};
}

}  // namespace yul::test

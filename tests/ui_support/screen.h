#pragma once
// What a user sees: the X screen grabbed as an image (GTK 3 cannot read
// window pixels back through a device context), and the mouse and keys
// driven through wxUIActionSimulator.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "ui_support/pump.h"

namespace yul::test {

// Grabs the whole screen (after handling what is pending, so the windows
// have painted).
inline wxImage GrabScreen() {
  PumpFor(std::chrono::milliseconds(60));
  if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
  const std::string path = "/tmp/yul-grab-" + std::to_string(getpid()) + ".png";
  const char* argv[] = {"import", "-window", "root", path.c_str(), nullptr};
  wxExecute(argv, wxEXEC_SYNC | wxEXEC_NOEVENTS);
  wxImage image;
  image.LoadFile(path, wxBITMAP_TYPE_PNG);
  std::remove(path.c_str());
  return image;
}

inline wxColour PixelAt(const wxImage& screen, const wxPoint& p) {
  if (!screen.IsOk() || p.x < 0 || p.y < 0 || p.x >= screen.GetWidth() || p.y >= screen.GetHeight())
    return wxNullColour;
  return {screen.GetRed(p.x, p.y), screen.GetGreen(p.x, p.y), screen.GetBlue(p.x, p.y)};
}

// The pixel at a client point of a window.
inline wxColour WindowPixel(const wxImage& screen, const wxWindow& window, const wxPoint& client) {
  return PixelAt(screen, window.ClientToScreen(client));
}

inline std::string Describe(const wxColour& c) {
  return c.IsOk() ? "RGB(" + std::to_string(c.Red()) + "," + std::to_string(c.Green()) + "," +
                        std::to_string(c.Blue()) + ")"
                  : "none";
}

// Saves a window's part of the screen as a test artefact; returns the path.
inline std::string SaveScreenshot(const wxWindow& window, const std::string& name) {
  const wxImage screen = GrabScreen();
  const std::string dir = std::string(YUL_BIN_DIR) + "/../screenshots";
  wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  const std::string path = dir + "/" + name;
  wxRect r = window.GetScreenRect().Intersect(wxRect(0, 0, screen.GetWidth(), screen.GetHeight()));
  screen.GetSubImage(r).SaveFile(path, wxBITMAP_TYPE_PNG);
  return path;
}

// Waits until `window` keeps its place on the screen (the same rectangle on
// two readings some hundreds of milliseconds apart): a starved window
// manager may move a new frame a while after it shows, and a click aimed
// before that lands beside its target. False when it does not within
// `timeout`.
inline bool WaitUntilPlaced(const wxWindow& window,
                            std::chrono::milliseconds timeout = std::chrono::milliseconds(20000)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  wxRect last = window.GetScreenRect();
  while (std::chrono::steady_clock::now() < deadline) {
    PumpFor(std::chrono::milliseconds(300));
    const wxRect now = window.GetScreenRect();
    if (now == last && window.IsShownOnScreen()) return true;
    last = now;
  }
  return false;
}

// Mouse and keys, each followed by handling the events they cause.
class User {
 public:
  void MoveTo(const wxWindow& w, const wxPoint& client) {
    sim_.MouseMove(w.ClientToScreen(client));
    Settle();
  }
  void Click(const wxWindow& w, const wxPoint& client) {
    MoveTo(w, client);
    sim_.MouseClick();
    Settle();
  }
  void DoubleClick(const wxWindow& w, const wxPoint& client) {
    MoveTo(w, client);
    sim_.MouseDblClick();
    Settle();
  }
  void Press(const wxWindow& w, const wxPoint& client) {
    MoveTo(w, client);
    sim_.MouseDown();
    Settle();
  }
  // Moves with the button held, in steps, as a hand does.
  void DragTo(const wxPoint& screenFrom, const wxPoint& screenTo) {
    for (int i = 1; i <= 5; ++i) {
      sim_.MouseMove(screenFrom + (screenTo - screenFrom) * i / 5);
      Settle(15);
    }
  }
  void Release() {
    sim_.MouseUp();
    Settle();
  }
  void Key(int keycode, int modifiers = wxMOD_NONE) {
    sim_.Char(keycode, modifiers);
    Settle();
  }
  void Settle(int ms = 40) { PumpFor(std::chrono::milliseconds(ms)); }

 private:
  wxUIActionSimulator sim_;
};

}  // namespace yul::test

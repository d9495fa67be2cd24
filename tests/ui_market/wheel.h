#pragma once
// One notch of the mouse wheel, as the X server gets it from a real mouse
// (buttons 4 and 5 through the XTEST extension). wxUIActionSimulator has no
// wheel; the libraries are opened at run time so the test needs no X headers
// or link flags of its own.

#include <dlfcn.h>

namespace yul::test {

// False when the X libraries or the display are not there.
inline bool WheelNotch(bool towardsUser) {
  using OpenDisplay = void* (*)(const char*);
  using CloseDisplay = int (*)(void*);
  using Flush = int (*)(void*);
  using FakeButton = int (*)(void*, unsigned int, int, unsigned long);
  static void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
  static void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
  if (x11 == nullptr || xtst == nullptr) return false;
  auto open = reinterpret_cast<OpenDisplay>(dlsym(x11, "XOpenDisplay"));
  auto close = reinterpret_cast<CloseDisplay>(dlsym(x11, "XCloseDisplay"));
  auto flush = reinterpret_cast<Flush>(dlsym(x11, "XFlush"));
  auto fake = reinterpret_cast<FakeButton>(dlsym(xtst, "XTestFakeButtonEvent"));
  if (open == nullptr || close == nullptr || flush == nullptr || fake == nullptr) return false;
  void* display = open(nullptr);
  if (display == nullptr) return false;
  const unsigned int button = towardsUser ? 5 : 4;
  fake(display, button, 1, 0);
  fake(display, button, 0, 0);
  flush(display);
  close(display);
  return true;
}

}  // namespace yul::test

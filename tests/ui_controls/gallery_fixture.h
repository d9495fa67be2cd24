#pragma once
// A shown gallery for each test, and the user who drives it.

#include <gtest/gtest.h>

#include "ui_controls/gallery.h"
#include "ui_support/screen.h"

namespace yul::test {

class GalleryFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    gallery = new Gallery;
    gallery->Show();
    gallery->Raise();
    ASSERT_TRUE(PumpUntil([&] { return gallery->IsShownOnScreen(); }));
    PumpFor(std::chrono::milliseconds(150));
  }
  void TearDown() override {
    gallery->Destroy();
    PumpFor(std::chrono::milliseconds(30));
  }
  static wxPoint Center(const wxWindow& w) { return wxPoint(w.GetClientSize().x / 2, w.GetClientSize().y / 2); }

  Gallery* gallery = nullptr;
  User user;
};

}  // namespace yul::test

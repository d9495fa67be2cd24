/*
 * Shows a gallery without the fixture, waits until it is on screen and drawn, saves its screenshot
 * and checks the file exists, then destroys the frame.
 */
#include <gtest/gtest.h>

#include "ui_controls/gallery.h"
#include "ui_support/screen.h"

namespace yul::test {
namespace {

TEST(GalleryTest, EveryControlShowsAndTheScreenshotIsKept) {
  auto* gallery = new Gallery;
  gallery->Show();
  gallery->Raise();
  ASSERT_TRUE(PumpUntil([&] { return gallery->IsShownOnScreen(); }));
  PumpFor(std::chrono::milliseconds(300));
  const std::string path = SaveScreenshot(*gallery, "controls_gallery.png");
  EXPECT_TRUE(wxFileExists(path)) << path;
  gallery->Destroy();
  PumpFor(std::chrono::milliseconds(50));
}

}  // namespace
}  // namespace yul::test

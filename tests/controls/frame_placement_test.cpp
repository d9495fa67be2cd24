// Where the borderless frames open, and the caption bar's height.
#include "controls/frame_placement.h"

#include <gtest/gtest.h>

#include "controls/caption_layout.h"
#include "controls/dialog_units.h"

namespace yul {
namespace {

TEST(FramePlacement, MainFrameTable) {
  struct Case {
    const char* what;
    // work is the area beside the panel, desktop the whole screen, placed the frame expected for
    // them.
    Rect work, desktop, placed;
  };
  // Each case asks for 1274 x 944 of content and expects a 1280 x 950 frame; in the first, (1920 -
  // 1280) / 2 = 320 and (1040 - 950) / 2 = 45 centre it in the work area.
  const Case cases[] = {
      {"panel at the bottom of 1920 x 1080: centred above it", {0, 0, 1920, 1040}, {0, 0, 1920, 1080},
       RectXYWH(320, 45, 1280, 950)},
      {"panel on the left side: too narrow a work area, the whole desktop", {0, 0, 60, 1080}, {0, 0, 1920, 1080},
       RectXYWH(320, 65, 1280, 950)},
      {"1024 x 768: the area's width, 50 less than its height, at the corner", {0, 0, 1024, 768},
       {0, 0, 1024, 768}, RectXYWH(0, 0, 1024, 718)},
      {"panel at the top: centred in the area below it", {0, 28, 1600, 1000}, {0, 0, 1600, 1000},
       RectXYWH(160, 39, 1280, 950)},
      {"panel at the top, area too low: from the area's top", {0, 28, 1600, 900}, {0, 0, 1600, 900},
       RectXYWH(160, 28, 1280, 822)},
      {"exactly the wanted size", {0, 0, 1280, 950}, {0, 0, 1280, 950}, RectXYWH(0, 0, 1280, 950)},
  };
  for (const auto& c : cases) EXPECT_EQ(PlaceFrame(c.work, c.desktop, 1274, 944), c.placed) << c.what;
}

// The replay frame's content is lower, and it is centred on the whole desktop.
TEST(FramePlacement, TheContentSizeIsTheCallers) {
  const Rect desktop{0, 0, 1920, 1080};
  // A content 834 high gives an 840 frame, centred at (1080 - 840) / 2 = 120.
  EXPECT_EQ(PlaceFrame(desktop, desktop, 1274, 834), RectXYWH(320, 120, 1280, 840));
  // Too large for 1024 x 768: the same corner placement as the main frame, whatever the content.
  EXPECT_EQ(PlaceFrame({0, 0, 1024, 768}, {0, 0, 1024, 768}, 1274, 834), RectXYWH(0, 0, 1024, 718));
  // A content that fits one way only.
  EXPECT_EQ(PlaceFrame({0, 0, 1600, 800}, {0, 0, 1600, 800}, 1274, 834), RectXYWH(160, 0, 1280, 750));
  // Another rim.
  EXPECT_EQ(PlaceFrame(desktop, desktop, 100, 100, 5, 4), RectXYWH(905, 486, 110, 108));
}

// Pins the caption bar's height and two dialog-unit conversions to fixed pixel values, so a change
// to any of them shows here.
TEST(CaptionBar, KeepsTheHeightOfItsTemplate) {
  EXPECT_EQ(kCaptionBarHeight, 28);
  EXPECT_EQ(DialogUnitsToPixelsY(25), 41);
  EXPECT_EQ(DialogUnitsToPixelsX(283), 425);
}

}  // namespace
}  // namespace yul

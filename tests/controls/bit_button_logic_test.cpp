/*
 * Tests BitButtonLogic, the button's state kept apart from any window. LeftDown and LeftUp report
 * the press shift and whether a click happened. Toggle and SetToggleState flip toggleState and
 * return which bitmap to load and whether enabling changes. SourceRow picks the bitmap row to
 * draw. Each test sets mode, bitmap ids and flags on a fresh object, then checks the returned
 * result together with the fields left behind.
 */
#include "controls/bit_button_logic.h"

#include <gtest/gtest.h>

namespace yul {
namespace {

// Each release inside in toggle mode clicks and flips the state, asking for the on bitmap after
// the first and the off bitmap after the second.
TEST(BitButtonLogicTest, ToggleModeClickShowsTheOnBitmapThenTheOffBitmap) {
  BitButtonLogic b;
  b.mode = BitButtonLogic::kToggle;
  b.offBitmapId = 325;
  b.onBitmapId = 327;
  auto r = b.LeftUp(true);
  EXPECT_TRUE(r.clicked);
  EXPECT_EQ(r.loadBitmap, 327);
  EXPECT_EQ(b.toggleState, 1);  // what the parent's click handler reads
  r = b.LeftUp(true);
  EXPECT_EQ(r.loadBitmap, 325);
  EXPECT_EQ(b.toggleState, 0);
}

TEST(BitButtonLogicTest, AReleaseOutsideDoesNothing) {
  // Modes 0, 1 and 2: a press released outside clicks nothing, loads no bitmap and leaves the
  // state at 0.
  for (int mode : {0, 1, 2}) {
    BitButtonLogic b;
    b.mode = mode;
    b.onBitmapId = 327;
    b.offBitmapId = 325;
    b.LeftDown();
    const auto r = b.LeftUp(false);
    EXPECT_FALSE(r.clicked) << mode;
    EXPECT_EQ(r.loadBitmap, 0) << mode;
    EXPECT_EQ(b.toggleState, 0) << mode;
  }
}

TEST(BitButtonLogicTest, PressMovementGoesDownAndBackEvenWhenReleasedOutside) {
  struct Step {
    bool down;
    bool inside;
    int shift;
  };
  // A press shifts the face by one only when not already pressed, and a release shifts it back
  // only once, inside or not.
  const Step steps[] = {
      {true, true, +1},  {false, true, -1},   // a click
      {true, true, +1},  {false, false, -1},  // dragged off: still moves back
      {true, true, +1},  {true, true, 0},     // a press whose release was not seen
      {false, true, -1}, {false, true, 0},    // the next release moves it back once
  };
  BitButtonLogic b;
  b.mode = BitButtonLogic::kPressMove;
  for (const auto& s : steps) {
    const int shift = s.down ? b.LeftDown() : b.LeftUp(s.inside).shift;
    EXPECT_EQ(shift, s.shift);
  }
}

TEST(BitButtonLogicTest, ToggleActsOnlyInToggleModeWithAnOnBitmap) {
  struct Case {
    int mode;
    int onBitmap;
    bool changes;
  } cases[] = {{0, 327, false}, {2, 327, false}, {1, 0, false}, {1, 327, true}};
  for (const auto& c : cases) {
    BitButtonLogic b;
    b.mode = c.mode;
    b.onBitmapId = c.onBitmap;
    b.offBitmapId = 325;
    const auto r = b.Toggle();
    EXPECT_EQ(r.changed, c.changes);
    EXPECT_EQ(b.toggleState, c.changes ? 1 : 0);
  }
}

// With disableWhenOn the toggle also asks for an enabling change: disabled when on, enabled again
// when off.
TEST(BitButtonLogicTest, DisableWhenOnFollowsTheToggleState) {
  BitButtonLogic b;
  b.mode = BitButtonLogic::kToggle;
  b.onBitmapId = 320;
  b.offBitmapId = 319;
  b.disableWhenOn = true;
  auto r = b.Toggle();
  EXPECT_TRUE(r.setEnabled);
  EXPECT_FALSE(r.enabled);
  EXPECT_EQ(r.loadBitmap, 320);
  r = b.Toggle();
  EXPECT_TRUE(r.enabled);
  EXPECT_EQ(r.loadBitmap, 319);
}

TEST(BitButtonLogicTest, SetToggleStateShowsTheFaceOfTheStateAndClicksNothing) {
  struct Case {
    const char* what;
    int mode, onBitmap;
    bool disableWhenOn;
    int from, to;
    bool changed;
    int state, loadBitmap;
    bool setEnabled, enabled;
  } cases[] = {
      {"off to on", 1, 327, false, 0, 1, true, 1, 327, false, true},
      {"on to off", 1, 327, false, 1, 0, true, 0, 325, false, true},
      {"any other value is on", 1, 327, false, 0, 7, true, 1, 327, false, true},
      {"the same state again changes nothing", 1, 327, false, 1, 1, false, 1, 0, false, true},
      {"disable when on", 1, 327, true, 0, 1, true, 1, 327, true, false},
      {"enabled again when off", 1, 327, true, 1, 0, true, 0, 325, true, true},
      {"toggle mode without an on bitmap: the state only", 1, 0, true, 0, 1, true, 1, 0, false, true},
      {"plain mode: the state only", 0, 327, true, 0, 1, true, 1, 0, false, true},
      {"press movement: the state only", 2, 327, false, 1, 0, true, 0, 0, false, true},
  };
  // SetToggleState treats any nonzero value as on, reports no change for the same state, loads a
  // bitmap only in mode 1 with an on bitmap, and never counts a press.
  for (const auto& c : cases) {
    BitButtonLogic b;
    b.mode = c.mode;
    b.onBitmapId = c.onBitmap;
    b.offBitmapId = 325;
    b.disableWhenOn = c.disableWhenOn;
    b.toggleState = c.from;
    const auto r = b.SetToggleState(c.to);
    EXPECT_EQ(r.changed, c.changed) << c.what;
    EXPECT_EQ(b.toggleState, c.state) << c.what;
    EXPECT_EQ(r.loadBitmap, c.loadBitmap) << c.what;
    EXPECT_EQ(r.setEnabled, c.setEnabled) << c.what;
    if (r.setEnabled) {
      EXPECT_EQ(r.enabled, c.enabled) << c.what;
    }
    EXPECT_EQ(b.pressCount, 0) << c.what;
  }
}

// Only when both flags are true does the source start at the given height of 16, the lower half;
// otherwise it starts at row 0.
TEST(BitButtonLogicTest, HoverImageShowsTheLowerHalf) {
  EXPECT_EQ(BitButtonLogic::SourceRow(true, true, 16), 16);
  EXPECT_EQ(BitButtonLogic::SourceRow(true, false, 16), 0);
  EXPECT_EQ(BitButtonLogic::SourceRow(false, true, 16), 0);
}

}  // namespace
}  // namespace yul

#pragma once
// The state of a bitmap button (CBitButton) without its window: mode, press
// movement, toggle state and which bitmap to show. No toolkit here.

namespace yul {

struct BitButtonLogic {
  enum Mode { kPlain = 0, kToggle = 1, kPressMove = 2 };

  int mode = kPlain;
  int pressCount = 0;   // mode 2: even = up, odd = moved down
  int toggleState = 0;  // 0 off, 1 on
  int offBitmapId = 0;  // the first bitmap ever loaded
  int onBitmapId = 0;   // 0: no toggling
  bool disableWhenOn = false;

  // Left button down: the placement shift, +1 when the button moves 1 pixel
  // right and down.
  int LeftDown() {
    if (mode == kPressMove && pressCount % 2 == 0) {
      ++pressCount;
      return +1;
    }
    return 0;
  }

  struct Release {
    bool clicked = false;  // the parent is told
    int shift = 0;         // -1: the button moves back up and left
    int loadBitmap = 0;    // bitmap id to load, 0 for none
  };

  // Left button up. A press released outside the button does nothing (no
  // toggle, no click); only a moved-down button still moves back.
  Release LeftUp(bool inside) {
    Release r;
    if (inside) {
      toggleState = toggleState == 0 ? 1 : 0;
      if (mode == kToggle && onBitmapId != 0) r.loadBitmap = toggleState == 1 ? onBitmapId : offBitmapId;
      r.clicked = true;
    }
    if (mode == kPressMove && pressCount % 2 == 1) {
      ++pressCount;
      r.shift = -1;
    }
    return r;
  }

  struct ToggleResult {
    bool changed = false;
    int loadBitmap = 0;
    bool setEnabled = false;  // whether to change the window's enabled state
    bool enabled = true;
  };

  // Flips the toggle state without a click; only in toggle mode with an on
  // bitmap.
  ToggleResult Toggle() {
    ToggleResult r;
    if (mode != kToggle || onBitmapId == 0) return r;
    toggleState = toggleState == 0 ? 1 : 0;
    r.changed = true;
    r.loadBitmap = toggleState == 1 ? onBitmapId : offBitmapId;
    if (disableWhenOn) {
      r.setEnabled = true;
      r.enabled = toggleState == 0;
    }
    return r;
  }

  // Sets the toggle state (any value but 0 is on) without a click. In
  // toggle mode with an on bitmap the bitmap and, with disable-when-on, the
  // enabled state follow as for Toggle(); in the other modes only the state
  // changes, as a click would change it.
  ToggleResult SetToggleState(int state) {
    ToggleResult r;
    state = state != 0 ? 1 : 0;
    if (state == toggleState) return r;
    toggleState = state;
    r.changed = true;
    if (mode != kToggle || onBitmapId == 0) return r;
    r.loadBitmap = toggleState == 1 ? onBitmapId : offBitmapId;
    if (disableWhenOn) {
      r.setEnabled = true;
      r.enabled = toggleState == 0;
    }
    return r;
  }

  // The source row of the image to show: the lower half of a hover bitmap
  // while the mouse is over the button.
  static int SourceRow(bool hoverImage, bool hovered, int height) { return hoverImage && hovered ? height : 0; }
};

}  // namespace yul

#pragma once
// How the order-book view opens the replay window without knowing it: the
// replay window's code implements this (with the loop, the data manager, the
// decoder and the HTTP client it needs) and the shell installs it on the
// view. UI thread only.

#include <optional>

#include "platform/core/window_message.h"

class wxTopLevelWindow;

namespace yul {

struct ReplayFrameRef {
  wxTopLevelWindow* frame = nullptr;  // owned by the toolkit, as every top-level window
  WindowHandle handle = kNoWindow;    // the frame's handle: replay packets are posted there
};

class IReplayFrameFactory {
 public:
  virtual ~IReplayFrameFactory() = default;
  // Creates a replay frame for the order-book view `view`, without a menu
  // bar, updated and shown. The frame posts UM_PLAY_CLOSED with its own
  // handle as wParam to `view` when it closes, and takes UM_SELECT_STOCK
  // sent to it directly. Nothing when no frame could be made.
  virtual std::optional<ReplayFrameRef> CreateReplayFrame(WindowHandle view) = 0;
};

}  // namespace yul

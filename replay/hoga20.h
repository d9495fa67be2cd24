#pragma once
// The replay window's order book: the same picture as the live book (20 ask
// and 20 bid rows, the information panel, the footer, the grid) scaled in
// both directions onto the window when it is lower than the 580 x 756
// canvas, with the tick list and the memo placed by the vertical scale only,
// and the price tooltip. Its state is the player's ReplayBook; the window
// paints from a copy of it and, on the book's wake-up, refreshes what
// changed and adds the queued tick rows. UI thread only.

#include <cstdint>
#include <string_view>

#include <wx/window.h>

#include "market/hoga_che.h"
#include "market/hoga_memo.h"
#include "market/model/hoga_mapping.h"
#include "market/model/hoga_paint_state.h"
#include "controls/tip_popup.h"
#include "platform/core/event_loop.h"
#include "platform/core/loop_registration.h"
#include "replay/core/replay_book.h"

namespace yul {

class CHoga20 : public wxWindow, public IMessageTarget {
 public:
  static constexpr int kMemoId = 100;
  static constexpr int kTicksId = 101;
  static constexpr std::uint32_t kTooltipTimer = 15454;  // every 100 ms while the pointer is over the book

  CHoga20() = default;
  ~CHoga20() override;
  // A visible child at `rect`, showing `book` (which outlives the window's
  // registration); registers with `loop` and binds the book's wake-ups to
  // its handle.
  bool Create(wxWindow* parent, int id, const wxRect& rect, IEventLoop& loop, ReplayBook& book);
  WindowHandle Handle() const { return m_registration.Handle(); }
  // No wake-up, message or timer reaches the window any more.
  void Detach();

  void SetMemoText(std::u16string_view text) { m_memo.SetMemoText(text); }

  // The book's wake-up: the changed rectangles refreshed, the tick list
  // cleared when asked, the queued rows added at the top in order.
  void OnMessage(WindowMessage& message) override;
  void OnTimer(std::uint32_t timerId) override;

  CHogaMemo& Memo() { return m_memo; }
  CHogaChe& Ticks() { return m_ticks; }
  CTipPopup& Tooltip() { return m_tooltip; }
  bool TooltipTicking() const { return m_tooltipTicking; }
  const std::u16string& TipText() const { return m_tipText; }
  const HogaPaintState& PaintedState() const { return m_paintState; }
  HogaMapping Mapping() const;
  double Scale() const { return m_scale; }
  int PaintCount() const { return m_paintCount; }
  // One tooltip turn at a pointer position in client pixels (the timer's
  // work, for tests).
  void TooltipAt(wxPoint pointer, bool inside);

 private:
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnPointer(wxMouseEvent& event);

  ReplayBook* m_pBook = nullptr;
  LoopRegistration m_registration;
  double m_scale = 1.0;
  HogaPaintState m_paintState;
  int m_paintCount = 0;

  bool m_pointerIn = false;
  bool m_tooltipTicking = false;  // timer 15454 runs
  wxPoint m_pointer;
  wxPoint m_lastCursor{-1, -1};
  std::u16string m_tipText;

  CHogaMemo m_memo;
  CHogaChe m_ticks;
  CTipPopup m_tooltip;
};

}  // namespace yul

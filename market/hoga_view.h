#pragma once
// The live order book of the selected stock (top left pane of the main
// window): 20 ask rows above 20 bid rows around the price column, the day's
// and the master's values, the footer with the totals and the book time, the
// tick list, the memo and one stock tile. Its worker (CHogaWorker) takes the
// packets the socket routes here, keeps the book and tells the other panes;
// this window does on the UI thread what the worker hands it (tick rows, the
// memo, the tile's binding, repaints), paints the book from a copy taken
// under the worker's lock, shows the price tooltip and opens the replay
// window.

#include <cstdint>
#include <memory>
#include <string>

#include <wx/toplevel.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "controls/tip_popup.h"
#include "market/hoga_che.h"
#include "market/hoga_memo.h"
#include "market/model/hoga_mapping.h"
#include "market/model/hoga_paint_state.h"
#include "market/model/hoga_quote_source.h"
#include "market/model/hoga_worker.h"
#include "market/stk_item.h"
#include "platform/core/event_loop.h"
#include "platform/core/loop_registration.h"
#include "session/hoga_view_link.h"

namespace yul {

class CDataManager;
class IPayloadDecoder;
class IReplayFrameFactory;

class CHogaView : public wxWindow,
                  public HogaTargets,
                  public IMessageTarget,
                  public IHogaViewLink,
                  public IHogaQuoteSource {
 public:
  static constexpr std::uint32_t kTooltipTimer = 10002;  // every 10 ms while the pointer is over the view
  static constexpr int kMemoId = 100;
  static constexpr int kTicksId = 101;
  static constexpr int kTileId = 102;

  CHogaView() = default;
  ~CHogaView() override;
  // Builds the children and starts the worker.
  bool Create(wxWindow* parent, int id, IEventLoop& loop, CDataManager& dataManager,
              const IPayloadDecoder& decoder);
  WindowHandle Handle() const { return m_registration.Handle(); }
  // Before the data manager or the loop goes: closes the replay window,
  // stops the worker (it finishes the packet in hand), returns the packets
  // still queued, then gives up the handles of the view and its tile. The
  // destructor does what is left.
  void Detach();

  CDataManager* DataManager() const { return m_pDataManager; }
  const IPayloadDecoder* Decoder() const { return m_pDecoder; }

  // The shell installs the replay window's factory (the factory outlives the
  // view's use of it); without one OpenPlayer opens nothing.
  void SetReplayFrameFactory(IReplayFrameFactory* factory) { m_pReplayFactory = factory; }
  // The top bar's replay button (UI thread): raises the open replay window
  // or opens a new one, then selects the book's stock in it. False when no
  // window could be opened.
  bool OpenPlayer();
  // The open replay window, or null.
  wxTopLevelWindow* PlayFrame() const { return m_pPlayFrame.get(); }

  // The worker's window work, repaints, UM_PLAY_CLOSED and UM_ALARM_HIT.
  void OnMessage(WindowMessage& message) override;
  void OnTimer(std::uint32_t timerId) override;

  // The socket's routing (UI thread).
  void PushPacket(std::unique_ptr<Packet> packet) override;
  std::u16string GetCurrentCode() const override;
  WindowHandle GetReplayWindow() const override;

  // The top bar's and the ratio pane's reading of the quote.
  HogaQuoteCopy CopyQuote() const override;
  WindowHandle QuoteWindow() const override { return Handle(); }

  // The children and the worker, for the owner's and the tests' eyes.
  CHogaMemo& Memo() { return m_memo; }
  CHogaChe& Ticks() { return m_ticks; }
  CSTKItem& Tile() { return m_tile; }
  CTipPopup& Tooltip() { return m_tooltip; }
  bool TooltipTicking() const { return m_tooltipTicking; }
  CHogaWorker* Worker() const { return m_worker.get(); }
  // The state the last paint drew, and the mapping of the current size.
  const HogaPaintState& PaintedState() const { return m_paintState; }
  HogaMapping Mapping() const;
  double Scale() const { return m_scale; }
  int PaintCount() const { return m_paintCount; }

 private:
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnPointer(wxMouseEvent& event);
  void TooltipTick();
  void OnTickRows(WindowMessage& message);
  void OnPlayClosed(WindowHandle frame);
  void ClosePlayer();

  // Destroyed last: the tile reads the record through it until the tile
  // goes.
  std::unique_ptr<CHogaWorker> m_worker;
  LoopRegistration m_registration;
  CDataManager* m_pDataManager = nullptr;
  const IPayloadDecoder* m_pDecoder = nullptr;
  IReplayFrameFactory* m_pReplayFactory = nullptr;
  wxWeakRef<wxTopLevelWindow> m_pPlayFrame;
  WindowHandle m_hPlayFrame = kNoWindow;

  double m_scale = 1.0;
  HogaPaintState m_paintState;  // what the last paint drew (the tooltip reads it)
  int m_paintCount = 0;

  // The tooltip follows the pointer as motion and leave events left it.
  bool m_pointerIn = false;
  wxPoint m_pointer;
  wxPoint m_lastCursor{-1, -1};
  int m_restTicks = 0;
  std::u16string m_tipText;
  bool m_tooltipTicking = false;  // timer 10002 runs

  CHogaMemo m_memo;
  CHogaChe m_ticks;
  wxSize m_ticksLeast;  // GTK's own least size of the tick list, measured once
  CSTKItem m_tile;
  CTipPopup m_tooltip;
};

}  // namespace yul

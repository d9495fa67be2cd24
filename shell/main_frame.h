#pragma once
// The main window: the caption bar, the top bar, and four panes (order book
// above the ratio pane on the left, scan results above the chart on the
// right). Its timers start the session once the window exists and keep it
// connected: 10002 links the panes and starts the data manager's worker,
// 10004 makes a new connection, 10003 watches it every 10 s and replaces a
// connection that is down. It also ends the program when the data server
// refuses the session, and closes an open search popup when the user clicks
// elsewhere.

#include <cstdint>
#include <memory>

#include <wx/event.h>
#include <wx/eventfilter.h>

#include "controls/borderless_frame.h"
#include "controls/my_splitter_wnd.h"
#include "controls/my_title_bar.h"
#include "platform/core/event_loop.h"

namespace yul {

class CYULApp;
class CKJSocket;
class CTopBar;
class CHogaView;
class CYULView;
class CKJView;
class CChartView;
class IReplayFrameFactory;
class HogaViewQuoteSource;

class CMainFrame : public CBorderlessFrame, public IMessageTarget, private wxEventFilter {
 public:
  static constexpr std::uint32_t kTimerStart = 10002;    // links, worker, first connection
  static constexpr std::uint32_t kTimerConnect = 10004;  // a new connection
  static constexpr std::uint32_t kTimerWatch = 10003;    // the watchdog
  static constexpr int kCaptionBarId = 100;
  static constexpr int kTopBarId = 101;
  static constexpr int kNextPaneCommand = 0xE150;      // F6
  static constexpr int kPreviousPaneCommand = 0xE151;  // Shift+F6

  explicit CMainFrame(CYULApp& app);
  ~CMainFrame() override;

  // The bars, the title and the panes. The session does not start yet.
  bool Create();
  // Arms timer 10002: from here on the worker may start and decode.
  void StartSession();

  WindowHandle Handle() const { return m_handle; }

  // UM_POPUP_STATE: wParam the popup's handle (0: no popup any more), lParam
  // the popup window itself, only compared, never used. UM_PACKET_EVENT with
  // wParam 1 and lParam 0: the data server refused the session.
  void OnMessage(WindowMessage& message) override;
  void OnTimer(std::uint32_t timerId) override;

  // The panes, read from the splitters each time.
  CHogaView* GetHogaView() const;
  CYULView* GetRatioView() const;
  CKJView* GetKJView() const;
  CChartView* GetChartView() const;
  CTopBar* GetTopBar() const { return m_pTopBar; }
  CMyTitleBar* GetCaptionBar() const { return m_pCaptionBar; }
  CKJSocket* GetSocket() const { return m_pSocket.get(); }
  CMySplitterWnd* GetOuterSplitter() const { return m_pOuter; }
  CMySplitterWnd* GetLeftSplitter() const { return m_pLeft; }
  CMySplitterWnd* GetRightSplitter() const { return m_pRight; }
  // The replay window's factory, installed on the order-book view (none
  // until the replay window exists).
  void SetReplayFrameFactory(std::unique_ptr<IReplayFrameFactory> factory);
  // How many connections have been made so far.
  int ConnectionAttempts() const { return m_nAttempts; }

  // Withdraws every link from the session to the panes and the frame, ends
  // the connection and gives up the windows' handles, before any pane goes
  // (on closing, and at the latest when the application shuts down).
  void EndSession();

 protected:
  void LayoutContent(const wxRect& content) override;

 private:
  bool CreateClient();
  void SetIconAndKeys();
  void MovePaneFocus(int step);
  void OnStartTimer();
  void OnConnectTimer();
  void OnWatchTimer();
  void OnRefused();
  void OnClose(wxCloseEvent&);
  int FilterEvent(wxEvent& event) override;

  CYULApp& m_app;
  IEventLoop& m_loop;
  WindowHandle m_handle = kNoWindow;
  std::unique_ptr<CKJSocket> m_pSocket;
  std::unique_ptr<IReplayFrameFactory> m_pReplayFactory;
  std::unique_ptr<HogaViewQuoteSource> m_pHogaQuote;  // the top bar's view of the order book
  WindowHandle m_hPopup = kNoWindow;
  const void* m_pPopupWindow = nullptr;  // identity only
  CMySplitterWnd* m_pOuter = nullptr;    // child windows: the toolkit deletes them
  CMySplitterWnd* m_pLeft = nullptr;
  CMySplitterWnd* m_pRight = nullptr;
  CMyTitleBar* m_pCaptionBar = nullptr;
  CTopBar* m_pTopBar = nullptr;
  bool m_bRefused = false;        // the refusal box is shown once
  bool m_bSessionEnded = false;
  bool m_bFilterInstalled = false;
  int m_nAttempts = 0;
};

}  // namespace yul

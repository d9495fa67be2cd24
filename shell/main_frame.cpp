#include "shell/main_frame.h"

#include <wx/accel.h>
#include <wx/display.h>
#include <wx/icon.h>

#include "chart/chart_view.h"
#include "controls/caption_layout.h"
#include "controls/dialog_units.h"
#include "controls/frame_placement.h"
#include "market/hoga_view.h"
#include "market/hoga_view_quote_source.h"
#include "market/kj_view.h"
#include "market/replay_frame_factory.h"
#include "market/top_bar.h"
#include "market/yul_view.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resource_images.h"
#include "platform/ui/wx_text.h"
#include "resources/resource_ids.h"
#include "session/data_manager.h"
#include "session/kj_socket.h"
#include "session/window_messages.h"
#include "shell/yul_app.h"

namespace yul {

namespace {

constexpr std::u16string_view kSessionRefusedMessage = u"로그인 실패\n회사로 문의해 주세요";

Rect ToRect(const wxRect& r) { return RectXYWH(r.x, r.y, r.width, r.height); }

// The content the frame is made for, without its rim.
constexpr int kContentWidth = 1274;
constexpr int kContentHeight = 944;

// The top bar keeps the height of its template (25 dialog units); the
// caption bar's is kCaptionBarHeight.
constexpr int kTopBarHeight = DialogUnitsToPixelsY(25);

}  // namespace

CMainFrame::CMainFrame(CYULApp& app) : m_app(app), m_loop(app.Loop()) {}

CMainFrame::~CMainFrame() { EndSession(); }

bool CMainFrame::Create() {
  if (m_app.m_pDataManager == nullptr) return false;  // the panes need the session data
  // Placement: centred in the work area of the first screen.
  wxDisplay display(0u);
  const Rect placed = PlaceFrame(ToRect(display.GetClientArea()), ToRect(display.GetGeometry()), kContentWidth,
                                 kContentHeight);
  if (!CBorderlessFrame::Create(nullptr, Utf8ToWx("뮤켄검색기"), wxPoint(placed.left, placed.top),
                                wxSize(placed.Width(), placed.Height())))
    return false;
  m_handle = m_loop.Register(this);

  m_pCaptionBar = new CMyTitleBar;
  m_pCaptionBar->Create(this, kCaptionBarId, kCaptionBarHeight);
  m_pTopBar = new CTopBar;
  m_pTopBar->Create(this, kTopBarId, m_loop, *m_app.m_pDataManager, m_app.Decoder());
  if (!CreateClient()) return false;
  SetIconAndKeys();

  Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
  wxEvtHandler::AddFilter(this);
  m_bFilterInstalled = true;
  LayoutContent(ContentRect());
  return true;
}

bool CMainFrame::CreateClient() {
  m_pOuter = new CMySplitterWnd;
  if (!m_pOuter->CreateStatic(this, 1, 2)) return false;
  m_pLeft = new CMySplitterWnd;
  m_pRight = new CMySplitterWnd;
  if (!m_pLeft->CreateStatic(m_pOuter, 2, 1) || !m_pRight->CreateStatic(m_pOuter, 2, 1)) return false;
  m_pOuter->SetPane(0, 0, m_pLeft);
  m_pOuter->SetPane(0, 1, m_pRight);

  auto* hoga = new CHogaView;
  auto* ratio = new CYULView;
  auto* scan = new CKJView;
  auto* chart = new CChartView;
  CDataManager& dm = *m_app.m_pDataManager;
  const IPayloadDecoder& decoder = m_app.Decoder();
  if (!hoga->Create(m_pLeft, wxID_ANY, m_loop, dm, decoder) || !ratio->Create(m_pLeft, wxID_ANY, m_loop, dm, decoder) ||
      !scan->Create(m_pRight, wxID_ANY, m_loop, dm, decoder) ||
      !chart->Create(m_pRight, wxID_ANY, m_loop, dm, decoder))
    return false;
  m_pLeft->SetPane(0, 0, hoga);
  m_pLeft->SetPane(1, 0, ratio);
  m_pRight->SetPane(0, 0, scan);
  m_pRight->SetPane(1, 0, chart);
  // The top bar reaches the two panes it drives on the UI thread.
  m_pHogaQuote = std::make_unique<HogaViewQuoteSource>(*hoga);
  m_pTopBar->SetHogaView(m_pHogaQuote.get());
  m_pTopBar->SetScanView(scan);

  m_pOuter->SetColumnInfo(0, 580, 100);
  m_pLeft->SetRowInfo(0, 762, 10);
  m_pRight->SetRowInfo(0, 490, 10);
  hoga->SetFocus();
  return true;
}

// The frame's icon, and its keys: F6 and Shift+F6 move the focus to the
// next and the previous pane (the framework's other standard keys have no
// document to act on here).
void CMainFrame::SetIconAndKeys() {
  const wxBitmap image = LoadResourceBitmap(res::IDI_MAINFRAME);
  if (image.IsOk()) {
    wxIcon icon;
    icon.CopyFromBitmap(image);
    SetIcon(icon);
  }
  wxAcceleratorEntry keys[] = {{wxACCEL_NORMAL, WXK_F6, kNextPaneCommand},
                               {wxACCEL_SHIFT, WXK_F6, kPreviousPaneCommand}};
  SetAcceleratorTable(wxAcceleratorTable(2, keys));
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { MovePaneFocus(+1); }, kNextPaneCommand);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { MovePaneFocus(-1); }, kPreviousPaneCommand);
}

// The panes in their order: the order book, the ratio pane, the scan
// results, the chart. From the pane that holds the focus (or from before the
// first when none does) to the next one that exists, `step` +1 or -1.
void CMainFrame::MovePaneFocus(int step) {
  wxWindow* const panes[] = {GetHogaView(), GetRatioView(), GetKJView(), GetChartView()};
  constexpr int kPanes = 4;
  int current = -1;
  for (wxWindow* w = wxWindow::FindFocus(); w != nullptr && current < 0; w = w->GetParent()) {
    for (int i = 0; i < kPanes; ++i) {
      if (panes[i] == w) current = i;
    }
  }
  int next = current;
  for (int tries = 0; tries < kPanes; ++tries) {
    next = next < 0 ? (step > 0 ? 0 : kPanes - 1) : (next + step + kPanes) % kPanes;
    if (panes[next] != nullptr && next != current) {
      panes[next]->SetFocus();
      return;
    }
  }
}

void CMainFrame::LayoutContent(const wxRect& content) {
  if (m_pCaptionBar == nullptr || m_pTopBar == nullptr || m_pOuter == nullptr) return;
  int y = content.y;
  m_pCaptionBar->SetSize(content.x, y, content.width, kCaptionBarHeight);
  y += kCaptionBarHeight;
  m_pTopBar->SetSize(content.x, y, content.width, kTopBarHeight);
  y += kTopBarHeight;
  m_pOuter->SetSize(content.x, y, content.width, std::max(0, content.GetBottom() + 1 - y));
}

CHogaView* CMainFrame::GetHogaView() const {
  return m_pLeft ? dynamic_cast<CHogaView*>(m_pLeft->GetPane(0, 0)) : nullptr;
}
CYULView* CMainFrame::GetRatioView() const {
  return m_pLeft ? dynamic_cast<CYULView*>(m_pLeft->GetPane(1, 0)) : nullptr;
}
CKJView* CMainFrame::GetKJView() const {
  return m_pRight ? dynamic_cast<CKJView*>(m_pRight->GetPane(0, 0)) : nullptr;
}
CChartView* CMainFrame::GetChartView() const {
  return m_pRight ? dynamic_cast<CChartView*>(m_pRight->GetPane(1, 0)) : nullptr;
}

void CMainFrame::SetReplayFrameFactory(std::unique_ptr<IReplayFrameFactory> factory) {
  m_pReplayFactory = std::move(factory);
  if (CHogaView* hoga = GetHogaView()) hoga->SetReplayFrameFactory(m_pReplayFactory.get());
}

void CMainFrame::StartSession() {
  if (m_handle != kNoWindow) m_loop.SetTimer(m_handle, kTimerStart, std::chrono::milliseconds(1000));
}

void CMainFrame::OnTimer(std::uint32_t timerId) {
  switch (timerId) {
    case kTimerStart:
      OnStartTimer();
      break;
    case kTimerConnect:
      OnConnectTimer();
      break;
    case kTimerWatch:
      OnWatchTimer();
      break;
    default:
      break;
  }
}

void CMainFrame::OnStartTimer() {
  m_loop.KillTimer(m_handle, kTimerStart);
  CHogaView* hoga = GetHogaView();
  if (hoga != nullptr) {
    CChartView* chart = GetChartView();
    CYULView* ratio = GetRatioView();
    hoga->m_pTopBar = m_pTopBar != nullptr ? m_pTopBar->Handle() : kNoWindow;
    hoga->m_pChartView = chart != nullptr ? chart->Handle() : kNoWindow;
    hoga->m_pRatioView = ratio != nullptr ? ratio->Handle() : kNoWindow;
    if (ratio != nullptr) ratio->SetQuoteSource(hoga);
  }
  m_loop.SetTimer(m_handle, kTimerConnect, std::chrono::milliseconds(100));
  if (CDataManager* dm = m_app.m_pDataManager.get()) dm->StartWorker();
}

void CMainFrame::OnConnectTimer() {
  m_loop.KillTimer(m_handle, kTimerConnect);
  CDataManager* dm = m_app.m_pDataManager.get();
  if (dm == nullptr) return;
  // The old connection goes first: none of its events reach anyone after.
  dm->SetSocket(nullptr);
  m_pSocket.reset();
  m_pSocket = std::make_unique<CKJSocket>(m_loop, *dm, m_app.m_strUserID);
  ++m_nAttempts;
  CHogaView* hoga = GetHogaView();
  CKJView* scan = GetKJView();
  dm->SetSocket(m_pSocket.get());
  dm->SetMainWindow(m_handle);
  dm->SetHogaView(hoga ? hoga->Handle() : kNoWindow);
  dm->SetKJView(scan ? scan->Handle() : kNoWindow);
  dm->SetTopBar(m_pTopBar ? m_pTopBar->Handle() : kNoWindow);
  m_pSocket->SetHogaView(hoga);
  // A login reply without a usable address fails here, as an attempt that
  // never connects; the watchdog keeps its pace.
  m_pSocket->ConnectServer(m_app.m_strServerIP, m_app.m_nServerPort);
  m_loop.SetTimer(m_handle, kTimerWatch, std::chrono::milliseconds(10000));
}

void CMainFrame::OnWatchTimer() {
  if (m_pSocket && !m_pSocket->IsConnected()) {
    m_loop.KillTimer(m_handle, kTimerWatch);
    m_loop.SetTimer(m_handle, kTimerConnect, std::chrono::milliseconds(1000));
  }
}

void CMainFrame::OnMessage(WindowMessage& message) {
  switch (message.code) {
    case UM_POPUP_STATE:
      m_hPopup = static_cast<WindowHandle>(message.wParam);
      m_pPopupWindow = m_hPopup == kNoWindow ? nullptr : reinterpret_cast<const void*>(message.lParam);
      break;
    case UM_PACKET_EVENT:
      if (message.wParam == 1 && message.lParam == 0) OnRefused();
      break;
    default:
      break;
  }
}

// The refusal is shown once: no further connection is made while the box is
// open, and a second refusal changes nothing.
void CMainFrame::OnRefused() {
  if (m_bRefused) return;
  m_bRefused = true;
  m_loop.KillTimer(m_handle, kTimerWatch);
  m_loop.KillTimer(m_handle, kTimerConnect);
  ShowMessage(kSessionRefusedMessage, this);
  CallAfter([this] { Close(true); });
}

int CMainFrame::FilterEvent(wxEvent& event) {
  const wxEventType type = event.GetEventType();
  if (m_hPopup != kNoWindow && (type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN) &&
      static_cast<const void*>(event.GetEventObject()) != m_pPopupWindow) {
    m_loop.Post(m_hPopup, WindowMessage(UM_END_EDIT, 0, 0));
  }
  return Event_Skip;
}

void CMainFrame::EndSession() {
  if (m_bSessionEnded) return;
  m_bSessionEnded = true;
  if (m_bFilterInstalled) wxEvtHandler::RemoveFilter(this);
  m_bFilterInstalled = false;
  if (CDataManager* dm = m_app.m_pDataManager.get()) {
    dm->SetSocket(nullptr);
    dm->SetMainWindow(kNoWindow);
    dm->SetHogaView(kNoWindow);
    dm->SetKJView(kNoWindow);
    dm->SetTopBar(kNoWindow);
  }
  m_pSocket.reset();
  // Timers stop and messages still queued for the windows are dropped.
  if (CHogaView* v = GetHogaView()) v->Detach();
  if (CYULView* v = GetRatioView()) v->Detach();
  if (CKJView* v = GetKJView()) v->Detach();
  if (CChartView* v = GetChartView()) v->Detach();
  if (m_pTopBar != nullptr) m_pTopBar->Detach();
  if (m_handle != kNoWindow) m_loop.Unregister(m_handle);
  m_handle = kNoWindow;
  m_app.OnMainFrameDestroyed(this);
}

void CMainFrame::OnClose(wxCloseEvent&) {
  EndSession();
  Destroy();
}

}  // namespace yul

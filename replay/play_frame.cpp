#include "replay/play_frame.h"

#include <wx/display.h>

#include "controls/caption_layout.h"
#include "controls/frame_placement.h"
#include "platform/ui/wx_text.h"
#include "session/data_manager.h"
#include "session/window_messages.h"

namespace yul {
namespace {
Rect ToRect(const wxRect& r) { return RectXYWH(r.x, r.y, r.width, r.height); }
}  // namespace

CPlayFrame::CPlayFrame(IEventLoop& loop, CDataManager& dataManager, const IPayloadDecoder& decoder, IHttpClient& http,
                       std::string webBase, WindowHandle view, DownloadSettings download)
    : m_loop(loop),
      m_dataManager(dataManager),
      m_decoder(decoder),
      m_http(http),
      m_webBase(std::move(webBase)),
      m_hView(view),
      m_download(download) {}

// A top-level window can go with the program without a close event: the
// player's threads are joined here too, before the children are destroyed.
CPlayFrame::~CPlayFrame() { Shut(); }

bool CPlayFrame::Create() {
  // Centred over the whole desktop, not its work area.
  wxDisplay display(0u);
  const Rect desktop = ToRect(display.GetGeometry());
  const Rect placed = PlaceFrame(desktop, desktop, kContentWidth, kContentHeight);
  if (!CBorderlessFrame::Create(nullptr, Utf8ToWx("뮤켄플레이"), wxPoint(placed.left, placed.top),
                                wxSize(placed.Width(), placed.Height())))
    return false;
  m_registration.Attach(m_loop, *this);
  m_pCaptionBar = new CMyTitleBar;
  m_pCaptionBar->Create(this, kCaptionBarId, kCaptionBarHeight);
  m_pPlayer = new CPlayerWnd;
  // The framework's first-pane id lies above the toolkit's id range: the
  // pane takes any id.
  if (!m_pPlayer->Create(this, wxID_ANY, m_loop, m_dataManager, m_decoder, m_http, m_webBase, m_download)) return false;
  Bind(wxEVT_CLOSE_WINDOW, &CPlayFrame::OnClose, this);
  LayoutContent(ContentRect());
  return true;
}

void CPlayFrame::LayoutContent(const wxRect& content) {
  if (m_pCaptionBar == nullptr || m_pPlayer == nullptr) return;
  m_pCaptionBar->SetSize(content.x, content.y, content.width, kCaptionBarHeight);
  const int y = content.y + kCaptionBarHeight;
  m_pPlayer->SetSize(content.x, y, content.width, std::max(0, content.GetBottom() + 1 - y));
}

void CPlayFrame::OnMessage(WindowMessage& message) {
  if (m_pPlayer == nullptr || m_bShut) return;
  if (message.code == UM_SELECT_STOCK) {
    m_pPlayer->OnMessage(message);
    if (IsIconized()) Iconize(false);
    Raise();
    return;
  }
  if (message.code == UM_PACKET_EVENT) m_pPlayer->OnMessage(message);
}

void CPlayFrame::Shut() {
  if (m_bShut) return;
  m_bShut = true;
  if (m_pPlayer != nullptr) m_pPlayer->Close();
  m_registration.Detach();
}

void CPlayFrame::OnClose(wxCloseEvent&) {
  const WindowHandle self = Handle();
  // The playback tick and the download thread end first (the player joins
  // both), before any child or store goes; then the view learns which frame
  // went, so a late notice cannot orphan a newer one.
  if (m_pPlayer != nullptr) m_pPlayer->Close();
  const WindowHandle view = m_hView != kNoWindow ? m_hView : m_dataManager.HogaView();
  if (view != kNoWindow && self != kNoWindow) m_loop.Post(view, WindowMessage(UM_PLAY_CLOSED, self, 0));
  Shut();
  Destroy();
}

}  // namespace yul

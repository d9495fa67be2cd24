#pragma once
// The replay window: a borderless frame titled "뮤켄플레이" with the dark
// caption bar and the player as its only pane, opened over the middle of the
// whole desktop. Its handle is the replay window that the order-book view
// publishes: the socket posts the replay replies (3001, 3018) and the view
// the replay charts (3011) to it, and the frame hands them, and the view's
// UM_SELECT_STOCK, to the player at once. Closing it stops the playback
// tick and the download, tells the order-book view with UM_PLAY_CLOSED
// (wParam: this frame's handle), gives up every handle and destroys the
// window. UI thread only.

#include <string>

#include "controls/borderless_frame.h"
#include "controls/my_title_bar.h"
#include "platform/core/event_loop.h"
#include "platform/core/http_client.h"
#include "platform/core/loop_registration.h"
#include "replay/core/replay_download.h"
#include "replay/player_wnd.h"

namespace yul {

class CDataManager;
class IPayloadDecoder;

class CPlayFrame : public CBorderlessFrame, public IMessageTarget {
 public:
  static constexpr int kCaptionBarId = 10434;
  static constexpr int kContentWidth = 1274;
  static constexpr int kContentHeight = 834;

  // `view`: the order-book view that opened the frame (told when it closes).
  CPlayFrame(IEventLoop& loop, CDataManager& dataManager, const IPayloadDecoder& decoder, IHttpClient& http,
             std::string webBase, WindowHandle view, DownloadSettings download = {});
  ~CPlayFrame() override;
  bool Create();
  WindowHandle Handle() const { return m_registration.Handle(); }

  // UM_SELECT_STOCK (then the frame comes to the front) and UM_PACKET_EVENT
  // go to the player as they are.
  void OnMessage(WindowMessage& message) override;

  CPlayerWnd& Player() { return *m_pPlayer; }
  CMyTitleBar& CaptionBar() { return *m_pCaptionBar; }

 protected:
  void LayoutContent(const wxRect& content) override;

 private:
  void OnClose(wxCloseEvent&);
  // Stops the download and gives up every handle; once.
  void Shut();

  IEventLoop& m_loop;
  CDataManager& m_dataManager;
  const IPayloadDecoder& m_decoder;
  IHttpClient& m_http;
  const std::string m_webBase;
  const WindowHandle m_hView;
  const DownloadSettings m_download;
  LoopRegistration m_registration;
  CMyTitleBar* m_pCaptionBar = nullptr;  // children: the toolkit deletes them
  CPlayerWnd* m_pPlayer = nullptr;
  bool m_bShut = false;
};

}  // namespace yul

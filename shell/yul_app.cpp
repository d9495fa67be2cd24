/*
 * Implements the application object: the IAppSteps that RunStartup and RunShutdown call, and the
 * accessors other windows read. A file-scope pointer records the live instance for TheApp().
 * InitInstance creates the event loop before any startup step, because CreateDataManager hands it
 * to the data manager as poster and the replay factory takes it too. ExitInstance ends the frame's
 * session, runs the shutdown steps, and then drops the HTTP client and the loop. m_bExited makes
 * the shutdown body run once, whether it is called directly or from the destructor.
 */
#include "shell/yul_app.h"

#include <wx/app.h>

#include "platform/core/exchange_time.h"
#include "platform/ui/fonts.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolkit_setup.h"
#include "platform/ui/wx_event_loop.h"
#include "replay/play_frame_factory.h"
#include "resources/resource_ids.h"
#include "session/data_manager.h"
#include "session/packet_dispatcher.h"
#include "shell/login_dlg.h"
#include "shell/main_frame.h"

namespace yul {

namespace {
CYULApp* g_app = nullptr;
}  // namespace

// There is no null check, so this is valid only while HasApp() is true.
CYULApp& TheApp() { return *g_app; }
bool HasApp() { return g_app != nullptr; }

CYULApp::CYULApp(std::filesystem::path folder) : m_folder(std::move(folder)) { g_app = this; }

CYULApp::~CYULApp() {
  ExitInstance();
  // The pointer is cleared only if it still names this object, so a newer instance's registration
  // survives.
  if (g_app == this) g_app = nullptr;
}

void CYULApp::PrepareProcess() {
  KeepScrollBarsShown();
  yul::PrepareProcess(*this);
}

bool CYULApp::InitInstance() {
  // This is reset so that a later ExitInstance runs the shutdown again after a fresh start.
  m_bExited = false;
  // The posting, timer and socket services of the UI thread.
  m_pLoop = std::make_unique<WxEventLoop>();
  return RunStartup(*this);
}

int CYULApp::ExitInstance() {
  if (m_bExited) return 0;
  m_bExited = true;
  // A frame that is still there lets go of the session and the event loop
  // first; the toolkit deletes the window itself later.
  if (m_pMainFrame != nullptr) m_pMainFrame->EndSession();
  RunShutdown(*this);
  m_pHttp.reset();
  // The loop goes only after RunShutdown, because the data manager was given a raw pointer to it
  // as its poster.
  m_pLoop.reset();
  return 0;
}

IEventLoop& CYULApp::Loop() { return *m_pLoop; }

void CYULApp::OnMainFrameDestroyed(CMainFrame* frame) {
  // A notice from a frame that is no longer the current one leaves m_pMainFrame unchanged.
  if (m_pMainFrame == frame) m_pMainFrame = nullptr;
}

const wxFont& CYULApp::FontLabel() const { return yul::FontLabel(); }
const wxFont& CYULApp::FontNormal() const { return yul::FontNormal(); }
const wxFont& CYULApp::FontLarge() const { return yul::FontLarge(); }

// ---- The steps ----

void CYULApp::UseExchangeTimeZone() { yul::UseExchangeTimeZone(); }

void CYULApp::LoadFontRules() { LoadFontConfig(); }

bool CYULApp::InitNetwork() {
  m_pHttp = std::make_unique<CurlHttpClient>();
  // A false result tells the startup sequence that networking could not be set up.
  return m_pHttp->ready();
}

void CYULApp::ShowNetworkFailure() { yul::ShowMessage(res::IDS_SOCKETS_INIT_FAILED); }

void CYULApp::CreateDataManager() {
  m_pDataManager = std::make_unique<CDataManager>(m_folder);
  m_pDataManager->SetPoster(m_pLoop.get());
  // The addresses are read right after the data manager loads the settings. Missing entries keep
  // the defaults.
  m_addresses = ReadServerAddresses(m_pDataManager->Settings());
}

void CYULApp::CreateFonts() {
  yul::FontLabel();
  yul::FontNormal();
  yul::FontLarge();
}

bool CYULApp::RunLoginDialog() {
  CLoginDlg::Context context;
  context.http = m_pHttp.get();
  context.webBase = m_addresses.web;
  context.memberBase = m_addresses.member;
  context.cfg = &m_pDataManager->GetCfgPacket();
  CLoginDlg dialog(nullptr, context);
  const int result = dialog.ShowModal();
  // Both the OK result and Accepted() are required. Otherwise the user ID, server IP and port stay
  // as they were.
  if (result != wxID_OK || !dialog.Accepted()) return false;
  m_strUserID = dialog.GetResult().userId;
  m_strServerIP = dialog.GetResult().serverIp;
  m_nServerPort = dialog.GetResult().serverPort;
  return true;
}

bool CYULApp::CreateMainFrame() {
  auto* frame = new CMainFrame(*this);
  m_pMainFrame = frame;
  if (!frame->Create()) {
    // On failure the session is ended and the window is released through the toolkit's Destroy.
    // The pointer is cleared so ExitInstance does not touch the frame.
    frame->EndSession();
    frame->Destroy();
    m_pMainFrame = nullptr;
    return false;
  }
  // The order-book view opens the replay window through it.
  frame->SetReplayFrameFactory(
      std::make_unique<CPlayFrameFactory>(Loop(), *m_pDataManager, Decoder(), Http(), m_addresses.web));
  // wxTheApp can be null when this runs inside a test program without the toolkit's application
  // object.
  if (wxTheApp != nullptr) wxTheApp->SetTopWindow(frame);
  return true;
}

void CYULApp::ShowMainFrame() {
  if (m_pMainFrame == nullptr) return;
  m_pMainFrame->Show();
  m_pMainFrame->Update();
}

DecoderBinding CYULApp::BindDecoder() { return m_decoder.Bind(m_folder); }

void CYULApp::ShowMessage(std::u16string_view text) { yul::ShowMessage(text, m_pMainFrame); }

void CYULApp::StartSession() {
  // The dispatcher decodes through the library, which is bound by now.
  m_pDataManager->SetDispatcher(std::make_unique<CPacketDispatcher>(*m_pDataManager, m_decoder));
  if (m_pMainFrame != nullptr) m_pMainFrame->StartSession();
}

void CYULApp::DestroyMainFrame() {
  // Close(true) forces the close, so the frame's close handler cannot veto it.
  if (m_pMainFrame != nullptr) m_pMainFrame->Close(true);
}

void CYULApp::DestroyDataManager() { m_pDataManager.reset(); }

void CYULApp::ReleaseDecoder() { m_decoder.Release(); }

}  // namespace yul

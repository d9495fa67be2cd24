#pragma once
// The application: brings the program up in a fixed order (shell/
// app_startup.h), holds what many windows read (the data manager, the data
// server's address and port, the user ID, the fonts, the event loop), binds
// the decoding library, and takes everything down again at the end.
//
// One object exists while the program runs (TheApp()). The toolkit's own
// application object only forwards its start and end to it, so tests can run
// the same start-up inside a test program.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/http_client.h"
#include "platform/core/program_folder.h"
#include "shell/app_startup.h"
#include "shell/decoder_library.h"
#include "shell/server_addresses.h"

class wxFont;

namespace yul {

class CDataManager;
class CMainFrame;
class WxEventLoop;
class IEventLoop;

class CYULApp final : private IAppSteps {
 public:
  // `folder`: where the settings files and the decoding library are (the
  // program's own folder).
  explicit CYULApp(std::filesystem::path folder = ProgramFolder());
  ~CYULApp() override;
  CYULApp(const CYULApp&) = delete;
  CYULApp& operator=(const CYULApp&) = delete;

  // Before the toolkit starts, while this is the only thread: Korean time,
  // the font rules.
  void PrepareProcess();
  // The start-up; false ends the program. Call ExitInstance on every path.
  bool InitInstance();
  // The shutdown; the program's exit code. Safe to call once after any
  // InitInstance outcome.
  int ExitInstance();

  // One payload through GB_DEC; any thread, once the session has started.
  std::u16string Decode(std::u16string text) const { return m_decoder.Decode(text); }
  const IPayloadDecoder& Decoder() const { return m_decoder; }

  const std::filesystem::path& Folder() const { return m_folder; }
  IEventLoop& Loop();
  IHttpClient& Http() { return *m_pHttp; }
  const ServerAddresses& Addresses() const { return m_addresses; }
  CMainFrame* MainFrame() const { return m_pMainFrame; }
  // The frame tells the application it is going away.
  void OnMainFrameDestroyed(CMainFrame* frame);

  const wxFont& FontLabel() const;   // "Arial" 8 pt: axes, legends, small labels
  const wxFont& FontNormal() const;  // "굴림" 9 pt: lists, buttons, bars
  const wxFont& FontLarge() const;   // "굴림" 10 pt

  // Written by the login, before any worker exists; read afterwards.
  std::unique_ptr<CDataManager> m_pDataManager;
  std::u16string m_strServerIP;
  std::int32_t m_nServerPort = 0;
  std::u16string m_strUserID;

 private:
  // IAppSteps
  void UseExchangeTimeZone() override;
  void LoadFontRules() override;
  bool InitNetwork() override;
  void ShowNetworkFailure() override;
  void CreateDataManager() override;
  void CreateFonts() override;
  bool RunLoginDialog() override;
  bool CreateMainFrame() override;
  void ShowMainFrame() override;
  DecoderBinding BindDecoder() override;
  void ShowMessage(std::u16string_view text) override;
  void StartSession() override;
  void DestroyMainFrame() override;
  void DestroyDataManager() override;
  void ReleaseDecoder() override;

  const std::filesystem::path m_folder;
  CDecoderLibrary m_decoder;
  std::unique_ptr<WxEventLoop> m_pLoop;
  std::unique_ptr<CurlHttpClient> m_pHttp;
  ServerAddresses m_addresses;
  CMainFrame* m_pMainFrame = nullptr;  // a window: the toolkit deletes it
  bool m_bExited = false;
};

// The application object; only while one exists.
CYULApp& TheApp();
bool HasApp();

}  // namespace yul

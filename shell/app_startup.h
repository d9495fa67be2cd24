#pragma once
// The order in which the program comes up and goes down, apart from the
// things that do the work: the application (CYULApp) carries out each step,
// and this file decides which step comes when and what a failure ends. No
// toolkit here, so the order is testable without a display.

#include <string_view>

namespace yul {

// The texts of the boxes the start-up shows; kept as the users know them.
inline constexpr std::u16string_view kNoDecoderLibraryMessage = u"KJCommDEC.dll 를 찾을수 없습니다.";
inline constexpr std::u16string_view kNoDecoderExportMessage = u"GB_DEC 함수를 찾을수 없습니다.";
inline constexpr std::u16string_view kNoDecoderFreeExportMessage = u"GB_FREE 함수를 찾을수 없습니다.";

// kNoExport: the library lacks GB_DEC; kNoFreeExport: it has GB_DEC but not
// GB_FREE, without which its results cannot be released.
enum class DecoderBinding { kBound, kNoLibrary, kNoExport, kNoFreeExport };

class IAppSteps {
 public:
  virtual ~IAppSteps() = default;

  // ---- Before the toolkit starts (no other thread exists yet) ----
  // Local time becomes Korean time for the whole process.
  virtual void UseExchangeTimeZone() = 0;
  // The program's font rules, before the first window.
  virtual void LoadFontRules() = 0;

  // ---- Start-up, on the UI thread ----
  // The network library; false: the program cannot talk to its servers.
  virtual bool InitNetwork() = 0;
  virtual void ShowNetworkFailure() = 0;
  // Reads the settings and recent-stock files; the login needs the settings.
  virtual void CreateDataManager() = 0;
  virtual void CreateFonts() = 0;
  // Modal. True only when the dialog ended with OK after an accepted login.
  virtual bool RunLoginDialog() = 0;
  // The main frame with its bars and panes; its session is held back.
  virtual bool CreateMainFrame() = 0;
  virtual void ShowMainFrame() = 0;
  // Loads the decoding library from the program folder and finds its export.
  virtual DecoderBinding BindDecoder() = 0;
  virtual void ShowMessage(std::u16string_view text) = 0;
  // Lets the frame's timers start the worker and the connection.
  virtual void StartSession() = 0;
  virtual void DestroyMainFrame() = 0;

  // ---- Shutdown ----
  // Stops its worker, writes the settings and recent-stock files.
  virtual void DestroyDataManager() = 0;
  virtual void ReleaseDecoder() = 0;
};

// Time zone, then font rules.
void PrepareProcess(IAppSteps& steps);

// False ends the program (the shutdown still runs). The decoder is bound
// before the session may start, so nothing can call it unbound; when it
// cannot be bound, its box shows over the frame, the frame goes, and the
// program ends.
bool RunStartup(IAppSteps& steps);

// Releases only what start-up acquired: every step is safe after a start-up
// that stopped early. The data manager goes first (its worker may still
// decode), the decoder after it.
void RunShutdown(IAppSteps& steps);

}  // namespace yul

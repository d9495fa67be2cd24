#pragma once
// The whole program in a benchmark, as the window tests run it: a test peer
// of its own, a program folder that names it (with the decoder library), the
// login filled in at the dialog, and the application's start and stop. The
// login does not type, so it needs no window manager to give the dialog the
// keyboard focus.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/login_dlg.h"
#include "shell/main_frame.h"
#include "shell/yul_app.h"
#include "tests/ui/app_test_support.h"
#include "tests/ui/message_boxes.h"
#include "tests/ui/ui_script.h"
#include "ui_support/pump.h"

namespace yul::bench {

class ProgramSession {
 public:
  // Starts the peer with `peerArgs` and, when it runs, prepares the folder.
  explicit ProgramSession(const std::vector<std::string>& peerArgs) : peer_(peerArgs) {
    if (peer_.ok()) test::PrepareProgramFolder(folder_.path(), peer_.httpPort());
  }

  bool ok() const { return peer_.ok(); }
  const test::PeerProcess& peer() const { return peer_; }
  const std::filesystem::path& folder() const { return folder_.path(); }

  // InitInstance with `id` and `password` put in at the login dialog and OK
  // pressed; true when the program came up with its main frame.
  bool Start(CYULApp& app, const std::string& id, const std::string& password) {
    if (!ok()) return false;
    test::UiScript login;
    login.Then("the login dialog", [] { return test::FindLoginDialog() != nullptr; })
        .Do("ID, password, login",
            [&] {
              CLoginDlg* d = test::FindLoginDialog();
              d->IdEdit().ChangeValue(id);
              d->PasswordEdit().ChangeValue(password);
              d->OnOK();
            })
        .Then("the dialog has gone", [] { return test::FindLoginDialog() == nullptr; });
    login.OnTimeout([] {
      while (test::MessageBoxes::PressOk()) {
      }
      if (CLoginDlg* d = test::FindLoginDialog()) d->EndModal(wxID_CANCEL);
    });
    login.Run();
    return app.InitInstance() && app.MainFrame() != nullptr;
  }

  // Closes the frame as its close button does, shuts down, and lets the
  // toolkit delete the windows, so the next run starts on an empty screen.
  static void Stop(CYULApp& app) {
    if (CMainFrame* frame = app.MainFrame()) frame->Close();
    test::PumpUntil([&] { return app.MainFrame() == nullptr; });
    test::PumpFor(std::chrono::milliseconds(200));
    app.ExitInstance();
    test::SettleWindows();
  }

 private:
  test::PeerProcess peer_;
  test::ScratchFolder folder_;
};

}  // namespace yul::bench

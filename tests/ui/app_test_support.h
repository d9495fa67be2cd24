#pragma once
// Running the application in the test program against the local test peer:
// a program folder of its own (the decoder library and a settings file that
// names the peer), the user's steps at the login dialog, and the peer's view
// of what arrived.

#include <sodium.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include <gtest/gtest.h>

#include "session/settings_files.h"
#include "session/wire_test_support.h"
#include "shell/login_dlg.h"
#include "shell/main_frame.h"
#include "tests/ui/message_boxes.h"
#include "tests/ui/screenshot.h"
#include "tests/ui/ui_script.h"
#include "ui_support/pump.h"
#include "shell/yul_app.h"

namespace yul::test {

inline std::string Sha256Hex(const std::string& text) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned char b : digest) {
    out.push_back(hex[b >> 4]);
    out.push_back(hex[b & 15]);
  }
  return out;
}

// The program folder: KJCommDEC.so and "kjx.cfg" with the peer as both web
// servers (plus any further settings lines).
inline void PrepareProgramFolder(const std::filesystem::path& folder, int httpPort, bool withDecoder = true,
                                 const std::u16string& loginLine = u"") {
  if (withDecoder) {
    std::filesystem::copy_file(std::filesystem::path(YUL_BIN_DIR) / "KJCommDEC.so", folder / "KJCommDEC.so",
                               std::filesystem::copy_options::overwrite_existing);
  }
  const std::u16string base = AsciiToUtf16("http://127.0.0.1:" + std::to_string(httpPort) + "/");
  PacketList settings;
  if (!loginLine.empty()) settings.push_back(std::make_unique<Packet>(loginLine));
  settings.push_back(std::make_unique<Packet>(u"<PKT><GBN>0</GBN><CFG>2</CFG><WEB>" + base + u"</WEB><MEMBER>" + base +
                                              u"</MEMBER></PKT>"));
  WritePacketFile(folder / "kjx.cfg", settings);
}

inline CLoginDlg* FindLoginDialog() {
  for (wxWindow* w : wxTopLevelWindows) {
    if (auto* d = dynamic_cast<CLoginDlg*>(w); d != nullptr && d->IsShownOnScreen()) return d;
  }
  return nullptr;
}

inline std::string FileBytes(const std::filesystem::path& file) {
  std::string bytes;
  if (FILE* f = std::fopen(file.c_str(), "rb")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    std::fclose(f);
  }
  return bytes;
}

// Lets the toolkit delete the windows it was asked to destroy (it does so
// when idle, which a test's pumping alone does not reach), so the next test
// starts on an empty screen. False when a main frame is still there.
inline bool SettleWindows(std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
  auto frameLeft = [] {
    for (wxWindow* w : wxTopLevelWindows) {
      if (dynamic_cast<CMainFrame*>(w) != nullptr) return true;
    }
    return false;
  };
  const auto until = std::chrono::steady_clock::now() + timeout;
  while (frameLeft() && std::chrono::steady_clock::now() < until) {
    wxTheApp->Yield(true);
    wxTheApp->ProcessIdle();
  }
  return !frameLeft();
}

// `text` as it would sit in a UTF-16 LE file.
inline std::string Utf16LeBytes(const std::string& ascii) {
  std::string out;
  for (char c : ascii) {
    out.push_back(c);
    out.push_back('\0');
  }
  return out;
}

}  // namespace yul::test

namespace yul {

// The whole program in the test program: a peer, a program folder of its
// own, the user's login steps, start and stop.
class AppEndToEnd : public testing::Test {
 protected:
  void TearDown() override { EXPECT_TRUE(test::SettleWindows()) << "a main frame outlived its test"; }

  // Starts the peer with `peerArgs` and prepares the program folder.
  void StartPeer(const std::vector<std::string>& peerArgs, const std::u16string& loginLine = u"") {
    peer_ = std::make_unique<test::PeerProcess>(peerArgs);
    ASSERT_TRUE(peer_->ok());
    test::PrepareProgramFolder(folder_.path(), peer_->httpPort(), true, loginLine);
  }

  // The user's login: the ID (unless the dialog shows one already), the
  // password, Enter; optionally a click on the save-ID toggle first.
  void ScriptLogin(test::UiScript& script, const std::string& id, const std::string& password,
                   bool clickToggle = false) {
    script.Then("the login dialog", [] { return test::FindLoginDialog() != nullptr; })
        .Pause(300);
    if (clickToggle) {
      script.Do("click the save-ID toggle", [this] {
        CBitButton& toggle = test::FindLoginDialog()->SaveIdToggle();
        sim_.MouseMove(test::ScreenRectOf(toggle).GetPosition() + toggle.GetSize() / 2);
        sim_.MouseClick();
      });
      script.Then("toggle on", [] { return test::FindLoginDialog()->SaveIdToggle().GetToggleState() == 1; });
    }
    if (!id.empty()) {
      script.Do("type the ID", [this, id] {
        test::FindLoginDialog()->IdEdit().SetFocus();
        sim_.Text(id.c_str());
      });
      script.Then("ID typed", [id] { return test::FindLoginDialog()->IdEdit().GetValue() == id; })
          .Do("Tab to the password", [this] { sim_.Char(WXK_TAB); });
    }
    script.Then("caret in the password",
                [] { return wxWindow::FindFocus() == &test::FindLoginDialog()->PasswordEdit(); })
        .Do("type the password", [this, password] { sim_.Text(password.c_str()); })
        .Then("password typed",
              [password] { return test::FindLoginDialog()->PasswordEdit().GetValue().length() == password.size(); })
        .Do("Enter", [this] { sim_.Char(WXK_RETURN); })
        .Then("the dialog has gone", [] { return test::FindLoginDialog() == nullptr; });
  }

  // InitInstance with `script` driving the login.
  bool Start(CYULApp& app, test::UiScript& script) {
    // A peer that did not start would leave the login dialog waiting for ever.
    if (HasFatalFailure() || !peer_ || !peer_->ok()) return false;
    script.OnTimeout([] {
      while (test::MessageBoxes::PressOk()) {
      }
      if (CLoginDlg* d = test::FindLoginDialog()) d->EndModal(wxID_CANCEL);
    });
    script.Run();
    const bool started = app.InitInstance();
    EXPECT_FALSE(script.TimedOut()) << "stuck at: " << script.Stuck();
    return started;
  }

  // Closes the frame as its close button does, and shuts down.
  void Stop(CYULApp& app) {
    if (CMainFrame* frame = app.MainFrame()) frame->Close();
    EXPECT_TRUE(test::PumpUntil([&] { return app.MainFrame() == nullptr; }));
    test::PumpFor(std::chrono::milliseconds(200));
    app.ExitInstance();
  }

  std::string DataLog() const { return peer_->Get("/_data/log"); }
  std::string LoginLog() const { return peer_->Get("/_login/log"); }

  test::ScratchFolder folder_;
  std::unique_ptr<test::PeerProcess> peer_;
  wxUIActionSimulator sim_;
};

}  // namespace yul

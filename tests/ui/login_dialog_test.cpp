// The login dialog as a user meets it: its look, its keys, the saved ID, a
// refused and an accepted login (the login page is a stand-in here; the end
// to end tests use the test peer).
#include "shell/login_dlg.h"

#include <gtest/gtest.h>

#include <wx/uiaction.h>

#include "platform/core/rect.h"
#include "platform/ui/wx_text.h"
#include "resources/resource_ids.h"
#include "session/protocol.h"
#include "shell/login_layout.h"
#include "support/temp_dir.h"
#include "tests/ui/message_boxes.h"
#include "tests/ui/screenshot.h"
#include "tests/ui/ui_script.h"
#include "ui_support/pump.h"

namespace yul {
namespace {

class FakeLoginPage : public IHttpClient {
 public:
  HttpResult Request(const HttpRequest& request) override {
    ++calls;
    lastBody = request.body;
    HttpResult r;
    r.status = 200;
    r.body = reply;
    return r;
  }
  HttpResult Download(const HttpRequest&, int) override { return {}; }
  std::string reply = "<PKT><RTN>OK</RTN><IP>127.0.0.1</IP><PORT>9100</PORT></PKT>";
  int calls = 0;
  std::string lastBody;
};

class LoginDialogTest : public testing::Test {
 protected:
  LoginDialogTest() : cfg(u"<PKT><GBN>0</GBN><CFG>1</CFG></PKT>") {}

  CLoginDlg::Context Context() {
    CLoginDlg::Context c;
    c.http = &page;
    c.webBase = "http://127.0.0.1:1/";
    c.memberBase = "http://127.0.0.1:1/";
    c.cfg = &cfg;
    return c;
  }

  // Runs the dialog modally with `script` driving it; Cancel if it gets stuck.
  int RunModal(CLoginDlg& dialog, test::UiScript& script) {
    script.OnTimeout([&] {
      while (test::MessageBoxes::PressOk()) {
      }
      dialog.EndModal(wxID_CANCEL);
    });
    script.Run();
    const int result = dialog.ShowModal();
    EXPECT_FALSE(script.TimedOut()) << "stuck at: " << script.Stuck();
    return result;
  }

  static wxPoint CentreOf(wxWindow& w) { return test::ScreenRectOf(w).GetPosition() + w.GetSize() / 2; }
  static bool Shown(wxWindow& w) { return w.IsShownOnScreen() && wxWindow::FindFocus() != nullptr; }

  FakeLoginPage page;
  Packet cfg;
  wxUIActionSimulator sim;
};

TEST_F(LoginDialogTest, LooksAsDrawn) {
  CLoginDlg dialog(nullptr, Context());
  EXPECT_EQ(dialog.GetClientSize(), wxSize(818, 644));
  const LoginLayout l = ComputeLoginLayout(818, 644);
  auto at = [](wxWindow& w) { return w.GetPosition(); };
  EXPECT_EQ(dialog.IdEdit().GetRect(), wxRect(l.idEdit.left, l.idEdit.top, 332, 32));
  EXPECT_EQ(dialog.PasswordEdit().GetRect(), wxRect(l.passwordEdit.left, l.passwordEdit.top, 332, 32));
  EXPECT_TRUE(dialog.PasswordEdit().HasFlag(wxTE_PASSWORD));
  EXPECT_EQ(dialog.IdEdit().GetBackgroundColour(), wxColour(44, 44, 44));
  EXPECT_EQ(dialog.IdEdit().GetForegroundColour(), *wxWHITE);
  EXPECT_EQ(at(dialog.LoginButton()), wxPoint(l.loginX, l.loginY));
  EXPECT_EQ(dialog.LoginButton().GetSize(), wxSize(433, 60));
  EXPECT_EQ(at(dialog.LostPasswordButton()), wxPoint(l.lostPasswordX, l.lostPasswordY));
  EXPECT_EQ(dialog.LostPasswordButton().GetSize(), wxSize(160, 24));
  EXPECT_EQ(at(dialog.SaveIdToggle()), wxPoint(l.saveIdX, l.saveIdY));
  EXPECT_EQ(dialog.SaveIdToggle().GetSize(), wxSize(160, 24));
  EXPECT_EQ(dialog.SaveIdToggle().GetCurrentBitmapId(), res::IDB_LOGIN_SAVE_ID_OFF);

  test::UiScript script;
  wxImage shot;
  script.Then("dialog on screen", [&] { return Shown(dialog); })
      .Pause(500)
      .Do("screenshot", [&] {
        const wxRect r = test::ScreenRectOf(dialog);
        test::SaveScreenshot("login_dialog", r);
        shot = test::GrabScreenArea(r);
        dialog.EndModal(wxID_CANCEL);
      });
  EXPECT_EQ(RunModal(dialog, script), wxID_CANCEL);
  ASSERT_TRUE(shot.IsOk());
  ASSERT_EQ(shot.GetSize(), wxSize(818, 644));
  // The dark fill around the picture, the picture's field frame, the edit,
  // the login button, and outside the rounded corner.
  EXPECT_EQ(test::PixelAt(shot, 40, 322), wxColour(56, 56, 56));
  EXPECT_EQ(test::PixelAt(shot, l.x0 + 86, l.y0 + 156), wxColour(44, 44, 44));
  EXPECT_EQ(test::PixelAt(shot, l.idEdit.left + 300, l.idEdit.top + 16), wxColour(44, 44, 44));
  const wxColour button = test::PixelAt(shot, l.loginX + 20, l.loginY + 30);
  EXPECT_GT(button.Red(), 150);
  EXPECT_LT(button.Green(), 60);
  EXPECT_NE(test::PixelAt(shot, 1, 1), wxColour(56, 56, 56)) << "the corner is cut off";
  EXPECT_EQ(test::PixelAt(shot, 409, 1), wxColour(56, 56, 56)) << "the top edge is there";
  // The focused ID edit has no frame, not even the toolkit's focus outline:
  // its edge rows and columns (and those just inside) are its fill.
  const wxRect id(l.idEdit.left, l.idEdit.top, l.idEdit.Width(), l.idEdit.Height());
  int framed = 0;
  std::string first;
  auto probe = [&](int x, int y) {
    const wxColour c = test::PixelAt(shot, x, y);
    if (c == wxColour(44, 44, 44)) return;
    if (framed++ == 0) first = std::to_string(x - id.x) + "," + std::to_string(y - id.y) + ": " + c.GetAsString().ToStdString();
  };
  // (The caret may blink at the left end: the rows start right of it.)
  for (int d = 0; d < 2; ++d) {
    for (int x = id.x + 4; x < id.GetRight() + 1; ++x) {
      probe(x, id.y + d);
      probe(x, id.GetBottom() - d);
    }
    for (int y = id.y; y < id.GetBottom() + 1; ++y) probe(id.GetRight() - d, y);
  }
  EXPECT_EQ(framed, 0) << "first at " << first;
}

TEST_F(LoginDialogTest, EnterLogsInOnlyWithIdAndPassword) {
  CLoginDlg dialog(nullptr, Context());
  test::UiScript script;
  script.Then("dialog on screen", [&] { return Shown(dialog); })
      .Do("Enter with nothing typed", [&] { sim.Char(WXK_RETURN); })
      .Pause(300)
      .Then("caret in the ID edit", [&] { return wxWindow::FindFocus() == &dialog.IdEdit(); })
      .Do("type the ID, Enter", [&] {
        sim.Text("trader7");
        sim.Char(WXK_RETURN);
      })
      .Then("caret goes to the password", [&] { return wxWindow::FindFocus() == &dialog.PasswordEdit(); })
      .Do("type the password, then Enter", [&] {
        EXPECT_EQ(page.calls, 0) << "nothing is sent without a password";
        sim.Text("demo");
        sim.Char(WXK_RETURN);
      })
      .Then("the dialog ends", [&] { return !dialog.IsModal(); });
  EXPECT_EQ(RunModal(dialog, script), wxID_OK);
  EXPECT_TRUE(dialog.Accepted());
  EXPECT_EQ(page.calls, 1);
  EXPECT_EQ(page.lastBody.rfind("id=trader7&pwd=demo&mac=", 0), 0u) << page.lastBody;
  EXPECT_EQ(dialog.GetResult().userId, u"trader7");
  EXPECT_EQ(dialog.GetResult().serverIp, u"127.0.0.1");
  EXPECT_EQ(dialog.GetResult().serverPort, 9100);
  // The toggle was off: no ID is kept.
  EXPECT_EQ(cfg.GetValue(tag::ID, u"?"), u"");
  EXPECT_EQ(cfg.GetIntValue(tag::CHK, -1), 0);
}

TEST_F(LoginDialogTest, RefusalShowsTheServersTextOnceAndTheDialogStays) {
  page.reply = "<PKT><RTN>비밀번호가 맞지 않습니다</RTN></PKT>";
  CLoginDlg dialog(nullptr, Context());
  std::vector<std::string> boxes;
  test::UiScript script;
  script.Then("dialog on screen", [&] { return Shown(dialog); })
      .Do("log in", [&] {
        dialog.IdEdit().ChangeValue("trader7");
        dialog.PasswordEdit().ChangeValue("wrong");
        // Later, so that the box's own loop does not run inside this step.
        dialog.CallAfter([&dialog] { dialog.OnOK(); });
      })
      .Then("a box", [&] {
        boxes = test::MessageBoxes::Open();
        return !boxes.empty();
      })
      .Pause(300)
      .Do("OK", [&] {
        EXPECT_EQ(test::MessageBoxes::Open().size(), 1u);
        test::MessageBoxes::PressOk();
      })
      .Then("box gone", [&] { return test::MessageBoxes::Open().empty(); })
      .Pause(200)
      .Do("check and cancel with Escape", [&] {
        EXPECT_TRUE(dialog.IsModal()) << "a refusal never ends the dialog";
        EXPECT_EQ(dialog.IdEdit().GetValue(), "trader7");
        EXPECT_EQ(dialog.PasswordEdit().GetValue(), "wrong");
        dialog.PasswordEdit().SetFocus();
        sim.Char(WXK_ESCAPE);
      })
      .Then("the dialog ends", [&] { return !dialog.IsModal(); });
  EXPECT_EQ(RunModal(dialog, script), wxID_CANCEL);
  EXPECT_FALSE(dialog.Accepted());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "비밀번호가 맞지 않습니다");
  EXPECT_GE(page.calls, 1);
}

TEST_F(LoginDialogTest, SavedIdAndToggle) {
  // Turned on by a click, the toggle keeps the typed ID.
  {
    CLoginDlg dialog(nullptr, Context());
    test::UiScript script;
    script.Then("dialog on screen", [&] { return Shown(dialog); })
        .Do("click the toggle", [&] {
          sim.MouseMove(CentreOf(dialog.SaveIdToggle()));
          sim.MouseClick();
        })
        .Then("toggle on", [&] { return dialog.SaveIdToggle().GetToggleState() == 1; })
        .Do("log in", [&] {
          EXPECT_EQ(dialog.SaveIdToggle().GetCurrentBitmapId(), res::IDB_LOGIN_SAVE_ID_ON);
          dialog.IdEdit().SetFocus();
          dialog.IdEdit().ChangeValue("kim");
          dialog.PasswordEdit().ChangeValue("demo");
          dialog.OnOK();
        })
        .Then("the dialog ends", [&] { return !dialog.IsModal(); });
    EXPECT_EQ(RunModal(dialog, script), wxID_OK);
    EXPECT_EQ(cfg.GetValue(tag::ID, u""), u"kim");
    EXPECT_EQ(cfg.GetIntValue(tag::CHK, 0), 1);
  }
  // The next start shows it, the toggle on and the caret in the password.
  CLoginDlg dialog(nullptr, Context());
  EXPECT_EQ(dialog.IdEdit().GetValue(), "kim");
  EXPECT_EQ(dialog.SaveIdToggle().GetToggleState(), 1);
  test::UiScript script;
  script.Then("dialog on screen", [&] { return Shown(dialog); })
      .Then("caret in the password", [&] { return wxWindow::FindFocus() == &dialog.PasswordEdit(); })
      .Do("Tab goes to the ID, Tab back", [&] { sim.Char(WXK_TAB); })
      .Then("ID", [&] { return wxWindow::FindFocus() == &dialog.IdEdit(); })
      .Do("Tab", [&] { sim.Char(WXK_TAB); })
      .Then("password again, never a button", [&] { return wxWindow::FindFocus() == &dialog.PasswordEdit(); })
      .Do("Escape", [&] { sim.Char(WXK_ESCAPE); })
      .Then("the dialog ends", [&] { return !dialog.IsModal(); });
  EXPECT_EQ(RunModal(dialog, script), wxID_CANCEL);
  EXPECT_EQ(page.calls, 1);
}

// On a machine where no browser can be started the lost-password button
// does nothing visible: no box of the toolkit's own.
TEST_F(LoginDialogTest, LostPasswordWithoutABrowserShowsNoBox) {
  test::TempDir empty;
  const wxString path = wxGetenv("PATH");
  wxString browser;
  const bool hadBrowser = wxGetEnv("BROWSER", &browser);
  wxSetEnv("PATH", empty.path().string());
  wxUnsetEnv("BROWSER");
  CLoginDlg dialog(nullptr, Context());
  // Set once the dialog has handled the button (what it queued meanwhile
  // comes first).
  bool handled = false;
  dialog.LostPasswordButton().Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) {
    e.Skip();
    dialog.CallAfter([&] { handled = true; });
  });
  std::vector<std::string> boxes;
  const auto look = [&] {
    for (const std::string& box : test::MessageBoxes::Open()) boxes.push_back(box);
    while (test::MessageBoxes::PressOk()) {
    }
  };
  test::UiScript script;
  script.Then("dialog on screen", [&] { return Shown(dialog); })
      .Do("click lost password", [&] {
        sim.MouseMove(CentreOf(dialog.LostPasswordButton()));
        sim.MouseClick();
      })
      .Then("the click handled", [&] { return handled; })
      .Pause(1500)  // time for a box to come up
      .Do("look", look)
      .Do("Escape", [&] { sim.Char(WXK_ESCAPE); })
      // An Escape that a starved X server or window manager delivered
      // before the dialog had the focus back is lost: it is pressed again
      // every two seconds, each time after a look for a box that came late.
      .Then("the dialog ends", [&, tries = 0]() mutable {
        if (!dialog.IsModal()) return true;
        if (++tries % 100 == 0) {
          look();
          sim.Char(WXK_ESCAPE);
        }
        return false;
      });
  RunModal(dialog, script);
  wxSetEnv("PATH", path);
  if (hadBrowser) wxSetEnv("BROWSER", browser);
  EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(LoginDialogTest, TypingStopsWhenTheEditIsFull) {
  CLoginDlg dialog(nullptr, Context());
  test::UiScript script;
  const char* const tooMuch = "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
  script.Then("dialog on screen", [&] { return Shown(dialog); })
      .Do("focus the ID edit", [&] { dialog.IdEdit().SetFocus(); })
      .Then("caret in the ID edit", [&] { return wxWindow::FindFocus() == &dialog.IdEdit(); })
      .Do("type far too much", [&] { sim.Text(tooMuch); })
      .Then("typing has ended", [&, last = wxString(), same = 0, empty = 0]() mutable {
        // Until the first key has arrived nothing has been typed, let alone
        // ended: a slow machine may take long to deliver it. Keys sent
        // before the window manager gave the dialog the input focus are
        // lost; after two quiet seconds they are typed again.
        const wxString now = dialog.IdEdit().GetValue();
        if (now.empty()) {
          if (++empty == 100) {
            empty = 0;
            sim.Text(tooMuch);
          }
          return false;
        }
        same = now == last ? same + 1 : 0;
        last = now;
        return same >= 25;
      })
      .Do("screenshot, Escape", [&] {
        test::SaveScreenshot("login_dialog_full_id", test::ScreenRectOf(dialog));
        sim.Char(WXK_ESCAPE);
      })
      .Then("the dialog ends", [&] { return !dialog.IsModal(); });
  RunModal(dialog, script);
  const wxString typed = dialog.IdEdit().GetValue();
  EXPECT_GT(typed.length(), 5u);
  EXPECT_LT(typed.length(), 44u);
  int width = 0, height = 0;
  const wxFont font = dialog.IdEdit().GetFont();
  dialog.IdEdit().GetTextExtent(typed, &width, &height, nullptr, nullptr, &font);
  EXPECT_LE(width, dialog.IdEdit().GetClientSize().x);
}

}  // namespace
}  // namespace yul

// The program as a user runs it, against the local test peer: the login by
// keyboard, the main frame with its four panes, the session's opening packet,
// the reconnection after a drop, a refused session, the saved ID across a
// restart. The application runs inside this test program exactly as the
// executable runs it (the executable only adds the toolkit's entry point).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <tuple>

#include <wx/display.h>
#include <wx/timer.h>

#include "chart/chart_view.h"
#include "market/hoga_view.h"
#include "market/kj_view.h"
#include "market/top_bar.h"
#include "market/yul_view.h"
#include "platform/core/tcp_socket.h"
#include "platform/core/text.h"
#include "resources/resource_ids.h"
#include "session/data_manager.h"
#include "session/kj_socket.h"
#include "session/window_messages.h"
#include "shell/yul_app.h"
#include "tests/ui/app_test_support.h"
#include "tests/ui/screenshot.h"
#include "ui_support/pump.h"

namespace yul {
namespace {

using namespace std::chrono_literals;

std::string Opening(const std::string& id) { return "\"opening\": \"<PKT><GBN>1</GBN><ID>" + id + "</ID><VER>2</VER></PKT>\""; }

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

TEST_F(AppEndToEnd, LoginFrameSessionAndReconnect) {
  // The peer cuts the first connection right after its login answer.
  StartPeer({"--misbehave", "close-mid-packet", "--misbehave-on", "1", "--stocks", "50"});
  CYULApp app(folder_.path());
  test::UiScript script;
  ScriptLogin(script, "trader7", "demo");
  ASSERT_TRUE(Start(app, script));
  EXPECT_EQ(app.m_strUserID, u"trader7");
  EXPECT_EQ(app.m_nServerPort, peer_->dataPort());

  // The frame and its four panes, each of its class, in the proportions of
  // the layout.
  CMainFrame* frame = app.MainFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->IsShown());
  EXPECT_EQ(frame->GetTitle(), wxString::FromUTF8("뮤켄검색기"));
  EXPECT_EQ(frame->GetSize(), wxSize(1280, 950));
  EXPECT_NE(frame->GetHogaView(), nullptr);
  EXPECT_NE(frame->GetRatioView(), nullptr);
  EXPECT_NE(frame->GetKJView(), nullptr);
  EXPECT_NE(frame->GetChartView(), nullptr);
  ASSERT_NE(frame->GetTopBar(), nullptr);
  ASSERT_NE(frame->GetCaptionBar(), nullptr);
  EXPECT_EQ(frame->GetOuterSplitter()->GetColumnWidth(0), 580);
  EXPECT_EQ(frame->GetLeftSplitter()->GetRowHeight(0), 762);
  EXPECT_EQ(frame->GetRightSplitter()->GetRowHeight(0), 490);
  EXPECT_GT(frame->GetRatioView()->GetSize().y, 50);
  EXPECT_GT(frame->GetChartView()->GetSize().y, 300);
  EXPECT_LT(test::ScreenRectOf(*frame->GetHogaView()).GetRight(), test::ScreenRectOf(*frame->GetKJView()).GetLeft());
  EXPECT_LT(test::ScreenRectOf(*frame->GetTopBar()).GetBottom(), test::ScreenRectOf(*frame->GetHogaView()).GetTop());

  // The web login reached the peer as typed, the password unchanged.
  const std::string logins = LoginLog();
  EXPECT_NE(logins.find("\"id\": \"trader7\""), std::string::npos) << logins;
  EXPECT_NE(logins.find(test::Sha256Hex("demo")), std::string::npos);
  EXPECT_NE(logins.find("\"fields\": [\"id\", \"pwd\", \"mac\"]"), std::string::npos);

  // The session opens with the user's ID ...
  ASSERT_TRUE(test::PumpUntil([&] { return Count(DataLog(), Opening("trader7")) >= 1; }, 15s));

  // Every pane holds the session it shows; once the session started, the
  // order-book view names the panes it tells by their handles.
  CDataManager* dm = app.m_pDataManager.get();
  const IPayloadDecoder* decoder = &app.Decoder();
  EXPECT_EQ(frame->GetTopBar()->DataManager(), dm);
  EXPECT_EQ(frame->GetTopBar()->Decoder(), decoder);
  for (auto [pane, paneDm, paneDecoder] :
       {std::tuple<const char*, CDataManager*, const IPayloadDecoder*>{"hoga", frame->GetHogaView()->DataManager(),
                                                                       frame->GetHogaView()->Decoder()},
        {"ratio", frame->GetRatioView()->DataManager(), frame->GetRatioView()->Decoder()},
        {"scan", frame->GetKJView()->DataManager(), frame->GetKJView()->Decoder()},
        {"chart", frame->GetChartView()->DataManager(), frame->GetChartView()->Decoder()}}) {
    EXPECT_EQ(paneDm, dm) << pane;
    EXPECT_EQ(paneDecoder, decoder) << pane;
  }
  CHogaView* hoga = frame->GetHogaView();
  EXPECT_EQ(hoga->m_pTopBar, frame->GetTopBar()->Handle());
  EXPECT_EQ(hoga->m_pChartView, frame->GetChartView()->Handle());
  EXPECT_EQ(hoga->m_pRatioView, frame->GetRatioView()->Handle());
  EXPECT_NE(hoga->m_pChartView, kNoWindow);
  test::PumpFor(1500ms);
  const wxRect shown = test::ScreenRectOf(*frame);
  test::SaveScreenshot("main_frame", shown);
  const wxImage shot = test::GrabScreenArea(shown);
  // The rim, and the caption bar's dark fill beside its logo.
  EXPECT_EQ(test::PixelAt(shot, 1, 400), wxColour(58, 58, 58));
  EXPECT_EQ(test::PixelAt(shot, 200, 10), wxColour(58, 58, 58));

  // ... and after the peer has dropped it, opens again by itself.
  const auto dropped = std::chrono::steady_clock::now();
  ASSERT_TRUE(test::PumpUntil([&] { return Count(DataLog(), Opening("trader7")) >= 2; }, 25s))
      << "no second connection";
  std::printf("reconnected %.1f s after the drop was seen\n",
              std::chrono::duration<double>(std::chrono::steady_clock::now() - dropped).count());
  EXPECT_GE(frame->ConnectionAttempts(), 2);

  frame->Close();
  ASSERT_TRUE(test::PumpUntil([&] { return app.MainFrame() == nullptr; }));
  // Nothing of the session points at the panes or the frame any more.
  EXPECT_EQ(app.m_pDataManager->GetSocket(), nullptr);
  EXPECT_EQ(app.m_pDataManager->MainWindow(), kNoWindow);
  EXPECT_EQ(app.m_pDataManager->HogaView(), kNoWindow);
  EXPECT_EQ(app.m_pDataManager->KJView(), kNoWindow);
  EXPECT_EQ(app.m_pDataManager->TopBar(), kNoWindow);
  Stop(app);
  // The settings file was written at shutdown, without the password.
  const std::string cfg = test::FileBytes(folder_.path() / "kjx.cfg");
  EXPECT_NE(cfg.find(test::Utf16LeBytes("<CFG>1</CFG>")), std::string::npos);
  EXPECT_EQ(cfg.find(test::Utf16LeBytes("demo")), std::string::npos);
}

TEST_F(AppEndToEnd, RefusedSessionShowsTheBoxOnceAndTheProgramCloses) {
  // Every connection is refused: a reconnection while the box is open would
  // show a second box.
  StartPeer({"--misbehave", "refuse", "--misbehave-on", "1,2,3,4", "--stocks", "20"});
  CYULApp app(folder_.path());
  test::UiScript login;
  ScriptLogin(login, "trader7", "demo");
  ASSERT_TRUE(Start(app, login));

  std::vector<std::string> seen;
  int sessionsWhileOpen = -1;
  test::UiScript box(60s);
  box.Then("the refusal box", [&] { return !test::MessageBoxes::Open().empty(); })
      .Pause(12000)  // longer than the watchdog's round
      .Do("look, then OK", [&] {
        seen = test::MessageBoxes::Open();
        sessionsWhileOpen = Count(DataLog(), "\"number\":");
        test::SaveScreenshot("refusal_box");
        test::MessageBoxes::PressOk();
      });
  box.OnTimeout([] { test::MessageBoxes::PressOk(); });
  box.Run();
  EXPECT_TRUE(test::PumpUntil([&] { return app.MainFrame() == nullptr; }, 60s)) << "stuck at: " << box.Stuck();
  EXPECT_FALSE(box.TimedOut());
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], "로그인 실패\n회사로 문의해 주세요");
  EXPECT_EQ(sessionsWhileOpen, 1);
  test::PumpFor(300ms);
  EXPECT_TRUE(test::MessageBoxes::Open().empty());
  app.ExitInstance();
}

TEST_F(AppEndToEnd, SavedIdSurvivesARestart) {
  StartPeer({"--stocks", "20"});
  {
    CYULApp app(folder_.path());
    test::UiScript script;
    ScriptLogin(script, "kimjs", "demo", /*clickToggle=*/true);
    ASSERT_TRUE(Start(app, script));
    ASSERT_TRUE(test::PumpUntil([&] { return Count(DataLog(), Opening("kimjs")) >= 1; }, 15s));
    Stop(app);
  }
  const std::string cfg = test::FileBytes(folder_.path() / "kjx.cfg");
  EXPECT_NE(cfg.find(test::Utf16LeBytes("<ID>kimjs</ID>")), std::string::npos);
  EXPECT_NE(cfg.find(test::Utf16LeBytes("<CHK>1</CHK>")), std::string::npos);
  EXPECT_EQ(cfg.find(test::Utf16LeBytes("demo")), std::string::npos) << "no password in the file";

  // The next start: the ID is there, the toggle on, the caret in the
  // password edit; the password alone logs in.
  CYULApp app(folder_.path());
  test::UiScript script;
  script.Then("the login dialog", [] { return test::FindLoginDialog() != nullptr; }).Do("look", [] {
    CLoginDlg* d = test::FindLoginDialog();
    EXPECT_EQ(d->IdEdit().GetValue(), "kimjs");
    EXPECT_EQ(d->SaveIdToggle().GetToggleState(), 1);
    EXPECT_EQ(d->SaveIdToggle().GetCurrentBitmapId(), res::IDB_LOGIN_SAVE_ID_ON);
  });
  ScriptLogin(script, "", "demo");
  ASSERT_TRUE(Start(app, script));
  EXPECT_EQ(app.m_strUserID, u"kimjs");
  EXPECT_EQ(Count(LoginLog(), "\"id\": \"kimjs\""), 2);
  ASSERT_TRUE(test::PumpUntil([&] { return Count(DataLog(), Opening("kimjs")) >= 2; }, 15s));
  Stop(app);
}

// A stand-in for the stock search popup: a window with a handle that counts
// what it is sent.
class FakePopup : public wxWindow, public IMessageTarget {
 public:
  FakePopup(wxWindow* parent, IEventLoop& loop) : wxWindow(parent, wxID_ANY, wxPoint(20, 20), wxSize(120, 80)), loop_(loop) {
    SetBackgroundColour(*wxBLUE);
    handle = loop.Register(this);
  }
  ~FakePopup() override { loop_.Unregister(handle); }
  void OnMessage(WindowMessage& m) override {
    if (m.code == UM_END_EDIT && m.wParam == 0 && m.lParam == 0) ++endEdits;
  }
  IEventLoop& loop_;
  WindowHandle handle = kNoWindow;
  int endEdits = 0;
};

TEST_F(AppEndToEnd, FrameRimCaptionButtonsAndPopupClicks) {
  StartPeer({"--stocks", "20"});
  CYULApp app(folder_.path());
  test::UiScript script;
  ScriptLogin(script, "trader7", "demo");
  ASSERT_TRUE(Start(app, script));
  CMainFrame* frame = app.MainFrame();
  ASSERT_NE(frame, nullptr);
  test::PumpFor(500ms);
  auto click = [this](const wxPoint& at) {
    sim_.MouseMove(at);
    test::PumpFor(100ms);
    sim_.MouseClick();
    test::PumpFor(300ms);
  };

  // Dragging the right rim makes the frame wider; the left edge stays.
  const wxRect before = test::ScreenRectOf(*frame);
  sim_.MouseMove(wxPoint(before.GetRight() - 1, before.y + before.height / 2));
  test::PumpFor(100ms);
  sim_.MouseDown();
  test::PumpFor(100ms);
  sim_.MouseMove(wxPoint(before.GetRight() - 101, before.y + before.height / 2));
  test::PumpFor(200ms);
  sim_.MouseUp();
  ASSERT_TRUE(test::PumpUntil([&] { return frame->GetSize().x == before.width - 100; }, 5s)) << frame->GetSize().x;
  EXPECT_EQ(test::ScreenRectOf(*frame).x, before.x);
  EXPECT_EQ(frame->GetOuterSplitter()->GetColumnWidth(0), 580) << "the left column keeps its width";

  // The caption bar's maximise button fills the screen's work area and,
  // clicked again, restores the frame.
  const wxSize restored = frame->GetSize();
  const wxRect work = wxDisplay(0u).GetClientArea();
  CBitButton& max = frame->GetCaptionBar()->MaximiseButton();
  click(test::ScreenRectOf(max).GetPosition() + max.GetSize() / 2);
  EXPECT_TRUE(test::PumpUntil([&] { return frame->GetSize() == work.GetSize(); }, 5s)) << frame->GetSize().x << "x" << frame->GetSize().y;
  EXPECT_EQ(max.GetCurrentBitmapId(), res::IDB_CAPTION_RESTORE);
  click(test::ScreenRectOf(max).GetPosition() + max.GetSize() / 2);
  EXPECT_TRUE(test::PumpUntil([&] { return frame->GetSize() == restored; }, 5s)) << frame->GetSize().x << "x" << frame->GetSize().y;
  EXPECT_EQ(max.GetCurrentBitmapId(), res::IDB_CAPTION_MAXIMISE);

  // An open popup is told to end when the user clicks elsewhere, not when
  // the click is on the popup itself.
  auto* popup = new FakePopup(frame->GetKJView(), app.Loop());
  app.Loop().Post(frame->Handle(), WindowMessage(UM_POPUP_STATE, popup->handle, reinterpret_cast<std::intptr_t>(popup)));
  test::PumpFor(200ms);
  click(test::ScreenRectOf(*popup).GetPosition() + wxPoint(10, 10));
  EXPECT_EQ(popup->endEdits, 0);
  CChartView* chart = frame->GetChartView();
  click(test::ScreenRectOf(*chart).GetPosition() + chart->GetSize() / 2);
  EXPECT_TRUE(test::PumpUntil([&] { return popup->endEdits == 1; }, 3s));
  app.Loop().Post(frame->Handle(), WindowMessage(UM_POPUP_STATE, 0, 0));
  test::PumpFor(200ms);
  click(test::ScreenRectOf(*chart).GetPosition() + chart->GetSize() / 2);
  EXPECT_EQ(popup->endEdits, 1) << "no popup registered, nothing sent";

  // Only (1, 0) is a refusal.
  app.Loop().Post(frame->Handle(), WindowMessage(UM_PACKET_EVENT, 1, 1));
  test::PumpFor(500ms);
  EXPECT_TRUE(test::MessageBoxes::Open().empty());
  EXPECT_EQ(app.MainFrame(), frame);
  Stop(app);
}

TEST_F(AppEndToEnd, UnusableAddressKeepsTheWatchdogsPace) {
  StartPeer({"--stocks", "20"});
  CYULApp app(folder_.path());
  test::UiScript script;
  ScriptLogin(script, "trader7", "demo");
  ASSERT_TRUE(Start(app, script));
  // As after a reply of RTN OK without IP and PORT (the session has not
  // started yet: its first timer fires a second after the frame).
  app.m_strServerIP.clear();
  app.m_nServerPort = 0;
  test::PumpFor(12500ms);
  // One attempt about 1.1 s in, the next about 11 s later: failing at once
  // must not make the watchdog go faster.
  EXPECT_GE(app.MainFrame()->ConnectionAttempts(), 1);
  EXPECT_LE(app.MainFrame()->ConnectionAttempts(), 2);
  EXPECT_EQ(Count(DataLog(), "\"number\":"), 0);
  Stop(app);
}

TEST_F(AppEndToEnd, CancelledLoginEndsWithoutAFrameAndWritesTheSettings) {
  StartPeer({"--stocks", "20"});
  std::filesystem::remove(folder_.path() / "sch.dat");
  CYULApp app(folder_.path());
  test::UiScript script;
  script.Then("the login dialog", [] { return test::FindLoginDialog() != nullptr; })
      .Pause(300)
      .Do("Escape", [this] { sim_.Char(WXK_ESCAPE); })
      .Then("the dialog has gone", [] { return test::FindLoginDialog() == nullptr; });
  EXPECT_FALSE(Start(app, script));
  EXPECT_EQ(app.MainFrame(), nullptr);
  app.ExitInstance();
  EXPECT_TRUE(std::filesystem::exists(folder_.path() / "sch.dat")) << "the shutdown wrote the files";
  EXPECT_EQ(Count(LoginLog(), "\"id\""), 0) << "nothing was sent";
}

TEST_F(AppEndToEnd, MissingDecoderShowsItsBoxOverTheFrameAndEnds) {
  peer_ = std::make_unique<test::PeerProcess>(std::vector<std::string>{"--stocks", "20"});
  ASSERT_TRUE(peer_->ok());
  test::PrepareProgramFolder(folder_.path(), peer_->httpPort(), /*withDecoder=*/false);
  CYULApp app(folder_.path());
  test::UiScript script;
  ScriptLogin(script, "trader7", "demo");
  std::vector<std::string> seen;
  bool frameShown = false;
  std::vector<test::MessageBoxes::Place> places;
  wxRect frameRect, captionRect;
  script.Then("the box", [&] { return !test::MessageBoxes::Open().empty(); })
      .Pause(1500)  // the session's first timer would have fired by now
      .Do("look, then OK", [&] {
        seen = test::MessageBoxes::Open();
        places = test::MessageBoxes::Places();
        frameShown = app.MainFrame() != nullptr && app.MainFrame()->IsShown();
        if (frameShown) frameRect = test::ScreenRectOf(*app.MainFrame());
        if (frameShown) captionRect = test::ScreenRectOf(*app.MainFrame()->GetCaptionBar());
        test::SaveScreenshot("decoder_box");
        test::MessageBoxes::PressOk();
      });
  EXPECT_FALSE(Start(app, script));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], "KJCommDEC.dll 를 찾을수 없습니다.");
  EXPECT_TRUE(frameShown) << "the box shows over the frame";
  // The box lies inside the frame, centred on it (the window manager's
  // title bar above the box may push it down a little), clear of the
  // frame's caption bar.
  ASSERT_EQ(places.size(), 1u);
  const wxRect box(places[0].x, places[0].y, places[0].width, places[0].height);
  EXPECT_TRUE(frameRect.Contains(box)) << "box " << box.x << "," << box.y << " " << box.width << "x" << box.height
                                       << " frame " << frameRect.x << "," << frameRect.y << " " << frameRect.width
                                       << "x" << frameRect.height;
  const wxPoint boxCentre = box.GetPosition() + box.GetSize() / 2;
  const wxPoint frameCentre = frameRect.GetPosition() + frameRect.GetSize() / 2;
  EXPECT_LE(std::abs(boxCentre.x - frameCentre.x), 4);
  EXPECT_LE(std::abs(boxCentre.y - frameCentre.y), 30);
  EXPECT_GT(box.y, captionRect.GetBottom());
  EXPECT_FALSE(app.m_pDataManager->IsWorkerRunning()) << "nothing could decode unbound";
  EXPECT_EQ(Count(DataLog(), "\"number\":"), 0) << "no session was opened";
  app.ExitInstance();
  test::PumpUntil([&] { return app.MainFrame() == nullptr; }, 5s);
}

TEST_F(AppEndToEnd, ADecoderWithoutGbFreeIsNamedInItsBox) {
  peer_ = std::make_unique<test::PeerProcess>(std::vector<std::string>{"--stocks", "20"});
  ASSERT_TRUE(peer_->ok());
  test::PrepareProgramFolder(folder_.path(), peer_->httpPort(), /*withDecoder=*/false);
  std::filesystem::copy_file(std::filesystem::path(YUL_BIN_DIR) / "libno_free_decoder.so",
                             folder_.path() / "KJCommDEC.so");
  CYULApp app(folder_.path());
  test::UiScript script;
  ScriptLogin(script, "trader7", "demo");
  std::vector<std::string> seen;
  script.Then("the box", [&] { return !test::MessageBoxes::Open().empty(); })
      .Do("read, then OK", [&] {
        seen = test::MessageBoxes::Open();
        test::MessageBoxes::PressOk();
      });
  EXPECT_FALSE(Start(app, script));
  EXPECT_EQ(seen, std::vector<std::string>{"GB_FREE 함수를 찾을수 없습니다."});
  EXPECT_FALSE(app.m_pDataManager->IsWorkerRunning());
  app.ExitInstance();
  test::PumpUntil([&] { return app.MainFrame() == nullptr; }, 5s);
}

// The frame shows its icon, and F6 / Shift+F6 move the focus through the
// four panes in their order: order book, ratio pane, scan results, chart.
TEST_F(AppEndToEnd, PaneKeysAndTheFrameIcon) {
  StartPeer({"--stocks", "20"});
  CYULApp app(folder_.path());
  test::UiScript script;
  ScriptLogin(script, "trader7", "demo");
  ASSERT_TRUE(Start(app, script));
  CMainFrame* frame = app.MainFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->GetIcon().IsOk());
  EXPECT_EQ(frame->GetIcon().GetWidth(), 32);

  wxWindow* const panes[] = {frame->GetHogaView(), frame->GetRatioView(), frame->GetKJView(), frame->GetChartView()};
  auto focused = [&] {
    for (wxWindow* w = wxWindow::FindFocus(); w != nullptr; w = w->GetParent())
      for (int i = 0; i < 4; ++i)
        if (panes[i] == w) return i;
    return -1;
  };
  ASSERT_TRUE(test::PumpUntil([&] { return frame->IsActive() && focused() == 0; }, 5s)) << "the order book starts with the focus";
  for (int expected : {1, 2, 3, 0}) {
    sim_.Char(WXK_F6);
    EXPECT_TRUE(test::PumpUntil([&] { return focused() == expected; }, 3s)) << "F6 to pane " << expected << ", at " << focused();
  }
  for (int expected : {3, 2}) {
    sim_.Char(WXK_F6, wxMOD_SHIFT);
    EXPECT_TRUE(test::PumpUntil([&] { return focused() == expected; }, 3s)) << "Shift+F6 to pane " << expected << ", at " << focused();
  }
  Stop(app);
}

// A resolver that takes its time, as a slow name server does: what the
// system's resolver answers, three seconds later.
struct SlowResolver {
  static inline std::atomic<int> resolving{0};
  static inline std::atomic<int> answered{0};
  static bool Resolve(const std::string& host, std::uint32_t* address) {
    ++resolving;
    std::this_thread::sleep_for(3s);
    const bool ok = TcpSocket::SystemResolve(host, address);
    --resolving;
    ++answered;
    return ok;
  }
};

// The login page names the data server "localhost"; its name resolves
// slowly, and meanwhile the windows go on: a probe timer keeps firing.
TEST_F(AppEndToEnd, AHostNameResolvesWhileTheWindowsGoOn) {
  StartPeer({"--stocks", "20", "--login-host", "localhost"});
  TcpSocket::SetResolver(&SlowResolver::Resolve);
  struct Restore {
    ~Restore() { TcpSocket::SetResolver(nullptr); }
  } restore;
  CYULApp app(folder_.path());
  test::UiScript script;
  ScriptLogin(script, "trader7", "demo");
  ASSERT_TRUE(Start(app, script));
  EXPECT_EQ(app.m_strServerIP, u"localhost");
  EXPECT_EQ(app.m_nServerPort, peer_->dataPort());

  int ticks = 0, ticksWhileResolving = 0;
  wxTimer probe;
  probe.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    ++ticks;
    if (SlowResolver::resolving > 0) ++ticksWhileResolving;
  });
  probe.Start(50);
  ASSERT_TRUE(test::PumpUntil([&] { return Count(DataLog(), Opening("trader7")) >= 1; }, 25s))
      << "no session through the host name";
  probe.Stop();
  EXPECT_GE(SlowResolver::answered, 1);
  EXPECT_GE(ticksWhileResolving, 10) << "the windows stood still while the name resolved (" << ticks << " ticks)";
  EXPECT_TRUE(app.MainFrame()->GetSocket()->IsConnected());
  Stop(app);
}

}  // namespace
}  // namespace yul

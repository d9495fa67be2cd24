#pragma once
// A shown frame holding the live order-book view, with the session data it
// reads (a data manager whose master entries the tests add), the UI loop, a
// fake replay window factory, and the comparison of what the view shows with
// a paint of its model.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/toplevel.h>

#include "market/hoga_painter.h"
#include "market/hoga_view.h"
#include "market/replay_frame_factory.h"
#include "market_model/hoga_worker_fixture.h"
#include "platform/core/loop_registration.h"
#include "platform/ui/wx_event_loop.h"
#include "session/data_manager.h"
#include "session/payload_decoder.h"
#include "session/window_messages.h"
#include "support/temp_dir.h"
#include "ui_support/screen.h"

namespace yul::test {

class NoDecoder final : public IPayloadDecoder {
 public:
  std::u16string Decode(std::u16string_view) const override { return {}; }
};

// A replay frame as the order-book view sees one: it takes UM_SELECT_STOCK
// and the replay's packets, and tells the view with its own handle when it
// closes.
class FakePlayFrame final : public wxFrame, public IMessageTarget {
 public:
  FakePlayFrame(IEventLoop& loop, WindowHandle view) : wxFrame(nullptr, wxID_ANY, "replay"), loop_(loop), view_(view) {
    registration_.Attach(loop, *this);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
      if (onClose) onClose();
      loop_.Post(view_, WindowMessage(UM_PLAY_CLOSED, registration_.Handle(), 0));
      registration_.Detach();
      Destroy();
    });
  }
  void OnMessage(WindowMessage& m) override {
    if (m.code == UM_SELECT_STOCK && m.Peek<Packet>() != nullptr) selected.push_back(m.Peek<Packet>()->GetValue(u"HNAME"));
    if (m.code == UM_PACKET_EVENT && m.Take<Packet>()) ++packets;
  }
  WindowHandle Handle() const { return registration_.Handle(); }

  std::vector<std::u16string> selected;
  int packets = 0;
  std::function<void()> onClose;

 private:
  IEventLoop& loop_;
  WindowHandle view_;
  LoopRegistration registration_;
};

class FakePlayFactory final : public IReplayFrameFactory {
 public:
  explicit FakePlayFactory(IEventLoop& loop) : loop_(loop) {}
  std::optional<ReplayFrameRef> CreateReplayFrame(WindowHandle view) override {
    if (refuse) return std::nullopt;
    last = new FakePlayFrame(loop_, view);
    last->SetSize(700, 60, 300, 200);
    last->Show();
    ++made;
    return ReplayFrameRef{last, last->Handle()};
  }
  int made = 0;
  bool refuse = false;
  FakePlayFrame* last = nullptr;

 private:
  IEventLoop& loop_;
};

class HogaViewFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pointer away from where the frame comes: a test before on this
    // display may have left it over an order book, whose price tooltip
    // would then come up over the view.
    wxUIActionSimulator().MouseMove(wxPoint(1590, 990));
    dm = std::make_unique<CDataManager>(dir.path());
    dm->SetBusinessDate(20240105);
    loop = std::make_unique<WxEventLoop>();
    dm->SetPoster(loop.get());
    factory = std::make_unique<FakePlayFactory>(*loop);
    frame = new wxFrame(nullptr, wxID_ANY, "order book", wxPoint(20, 20), wxDefaultSize);
    frame->SetClientSize(580, 756);
    view = new CHogaView;
    ASSERT_TRUE(view->Create(frame, wxID_ANY, *loop, *dm, decoder));
    view->SetSize(0, 0, 580, 756);
    frame->Show();
    frame->Raise();
    ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
    PumpFor(std::chrono::milliseconds(150));
  }

  void TearDown() override {
    if (view != nullptr) view->Detach();
    CloseTopLevels();
    frame->Destroy();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (wxTopLevelWindows.Find(frame) != nullptr && std::chrono::steady_clock::now() < until) {
      wxTheApp->Yield(true);
      wxTheApp->ProcessIdle();
    }
  }

  // Replay frames the view did not close itself.
  void CloseTopLevels() {
    for (wxWindow* w : wxTopLevelWindows) {
      if (auto* f = dynamic_cast<FakePlayFrame*>(w); f != nullptr && !f->IsBeingDeleted()) f->Close(true);
    }
    wxTheApp->ProcessIdle();
  }

  void AddMaster(std::u16string_view code, std::u16string_view name, int market = 1, int etf = 0,
                 int kprc = 10000) {
    CMyLock lock(dm->DispatchMutex());
    dm->StockMasterLocked().insert_or_assign(std::u16string(code),
                                            std::make_unique<Packet>(MasterText(code, name, market, etf, kprc)));
  }

  // Pushes as the socket does and lets the UI thread do the window work.
  bool Feed(std::vector<Packet> packets) {
    const std::uint64_t until = view->Worker()->Processed() + packets.size();
    for (Packet& p : packets) view->PushPacket(std::make_unique<Packet>(std::move(p)));
    if (!PumpUntil([&] { return view->Worker()->Processed() >= until; }, std::chrono::seconds(10))) return false;
    PumpFor(std::chrono::milliseconds(80));
    return true;
  }

  // DifferingPixels once the screen shows the model: the toolkit paints when
  // it gets to it, which a loaded machine delays, so the screen is looked at
  // until nothing differs or `timeout` has passed (then what differs last).
  int SettledDifferingPixels(std::string* first = nullptr,
                             std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    int differing = -1;
    PumpUntil([&] { return (differing = DifferingPixels(first)) == 0; }, timeout);
    return differing;
  }

  // Pixels of the view on screen that differ from a paint of its model into
  // a bitmap, outside its children.
  int DifferingPixels(std::string* first = nullptr) {
    const wxSize size = view->GetClientSize();
    HogaPaintState state;
    view->Worker()->CopyPaintState(state);
    wxBitmap bitmap(size.x, size.y, 24);
    {
      wxMemoryDC dc(bitmap);
      PaintHogaPicture(dc, HogaMapping::Live(size.y), state, wxRect(0, 0, size.x, size.y));
    }
    const wxImage model = bitmap.ConvertToImage();
    const wxImage screen = GrabScreen();
    const wxPoint origin = view->ClientToScreen(wxPoint(0, 0));
    const wxRect children[] = {view->Memo().GetRect(), view->Ticks().GetRect(), view->Tile().GetRect()};
    int differing = 0;
    for (int y = 0; y < size.y; ++y) {
      for (int x = 0; x < size.x; ++x) {
        bool covered = false;
        for (const wxRect& r : children) covered = covered || r.Contains(x, y);
        if (covered) continue;
        const wxColour on = PixelAt(screen, origin + wxPoint(x, y));
        const wxColour want(model.GetRed(x, y), model.GetGreen(x, y), model.GetBlue(x, y));
        if (on != want) {
          if (differing == 0 && first != nullptr)
            *first = "(" + std::to_string(x) + "," + std::to_string(y) + ") " + Describe(on) + " vs " + Describe(want);
          ++differing;
        }
      }
    }
    return differing;
  }

  TempDir dir;
  std::unique_ptr<CDataManager> dm;
  std::unique_ptr<WxEventLoop> loop;
  NoDecoder decoder;
  std::unique_ptr<FakePlayFactory> factory;
  wxFrame* frame = nullptr;
  CHogaView* view = nullptr;
};

}  // namespace yul::test

#pragma once
// The replay window against the local test peer, without the rest of the
// program: the event loop, a data manager with the real dispatcher and a
// connection to the peer's data server, a stand-in for the order-book view
// (the socket's routing reads its replay window; its queue gets the chart
// replies, which the test hands on as the view's worker would), and the
// frame made by the factory with the peer's web server as its base.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include <wx/toplevel.h>

#include "platform/core/text.h"
#include "platform/ui/send_message.h"
#include "platform/ui/wx_event_loop.h"
#include "replay/play_frame.h"
#include "replay/play_frame_factory.h"
#include "session/data_manager.h"
#include "session/kj_socket.h"
#include "session/packet_dispatcher.h"
#include "session/payload_codec.h"
#include "session/protocol.h"
#include "session/select_stock_message.h"
#include "session/window_messages.h"
#include "session/wire_test_support.h"
#include "support/message_recorder.h"
#include "ui_chart/chart_ui_fixture.h"
#include "ui_support/pump.h"
#include "ui_support/screen.h"

namespace yul::test {

using namespace std::chrono_literals;

// The number after the last `"key": ` of a JSON text (-1 when absent).
inline long LastNumber(const std::string& json, const std::string& key) {
  const auto at = json.rfind("\"" + key + "\": ");
  if (at == std::string::npos) return -1;
  return std::atol(json.c_str() + at + key.size() + 4);
}

class ReplayFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ToolkitLog::Install();
    criticals = ToolkitLog::Criticals().load();
    warnings = ToolkitLog::Warnings().load();
    // After the close: today replays whole whatever the machine's time of day.
    peer = std::make_unique<PeerProcess>(std::vector<std::string>{"--stocks", "60", "--seed", "3", "--date", "20240105",
                                                                   "--clock", "160000", "--after-hours", "closed"});
    ASSERT_TRUE(peer->ok());
    dm = std::make_unique<CDataManager>(dir.path());
    dm->SetPoster(&loop);
    dm->SetMainWindow(loop.Register(&mainWindow));
    dm->SetTopBar(loop.Register(&topBar));
    dm->SetKJView(loop.Register(&kjView));
    viewHandle = loop.Register(&hogaWindow);
    dm->SetHogaView(viewHandle);
    dm->SetDispatcher(std::make_unique<CPacketDispatcher>(*dm, LibraryDecoderForTests()));
    dm->StartWorker();
    socket = std::make_unique<CKJSocket>(loop, *dm, u"tester");
    socket->SetHogaView(&view);
    dm->SetSocket(socket.get());
    ASSERT_EQ(socket->ConnectServer(u"127.0.0.1", peer->dataPort()), 0);
    ASSERT_TRUE(PumpUntil(
        [&] {
          CMyLock lock(dm->DispatchMutex());
          return !dm->StockMasterLocked().empty() && dm->GetBusinessDate() == 20240105 &&
                 !dm->BusinessDatesLocked().empty();
        },
        20s));
    DownloadSettings quick;
    quick.lowSpeedTime = std::chrono::seconds(2);
    factory = std::make_unique<CPlayFrameFactory>(loop, *dm, LibraryDecoderForTests(), http,
                                                  "http://127.0.0.1:" + std::to_string(peer->httpPort()) + "/", quick);
  }
  void TearDown() override {
    if (CPlayFrame* f = Frame()) f->Close(true);
    PumpUntil([&] { return Frame() == nullptr; });
    view.SetReplay(kNoWindow);
    dm->SetSocket(nullptr);
    socket.reset();
    dm->StopWorker();
    EXPECT_EQ(ToolkitLog::Criticals().load(), criticals);
    EXPECT_EQ(ToolkitLog::Warnings().load(), warnings);
  }

  // The open replay frame, if any.
  CPlayFrame* Frame() const {
    for (wxWindow* w : wxTopLevelWindows) {
      if (auto* f = dynamic_cast<CPlayFrame*>(w); f != nullptr && !f->IsBeingDeleted()) return f;
    }
    return nullptr;
  }
  CPlayFrame* Open() {
    std::optional<ReplayFrameRef> made = factory->CreateReplayFrame(viewHandle);
    if (!made) return nullptr;
    view.SetReplay(made->handle);
    auto* frame = dynamic_cast<CPlayFrame*>(made->frame);
    PumpUntil([&] { return frame->IsShownOnScreen(); });
    PumpFor(100ms);
    return frame;
  }
  // A KOSPI stock of the master that is no ETF, the lowest code past `after`.
  std::u16string PickStock(std::u16string_view after = u"") {
    CMyLock lock(dm->DispatchMutex());
    std::u16string best;
    for (const auto& [code, entry] : dm->StockMasterLocked()) {
      if (entry->GetIntValue(tag::MARKET) == 1 && entry->GetIntValue(tag::ETFGUBUN) == 0 && code > after &&
          (best.empty() || code < best))
        best = code;
    }
    return best;
  }
  std::u16string NameOf(std::u16string_view code) { return dm->GetMasterValue(code, tag::HNAME); }
  // As the order-book view's OpenPlayer sends it.
  void Select(CPlayFrame& frame, std::u16string_view code) {
    std::optional<WindowMessage> m = MakeSelectStockMessage(*dm, code);
    ASSERT_TRUE(m);
    SendWindowMessage(&frame, *m);
  }
  // The chart replies the view's worker would post on (CHART_ID 3 or more).
  void ForwardCharts() {
    for (auto& p : view.Take()) {
      if (p->Gbn() != gbn::kChartData || p->GetIntValue(tag::CHART_ID) < 3) continue;
      loop.Post(view.GetReplayWindow(), WindowMessage(UM_PACKET_EVENT, gbn::kChartData).With(std::move(p)));
    }
  }
  std::size_t Records(CPlayFrame& frame) {
    CCritSecLock lock(frame.Player().Core().m_cs);
    return frame.Player().Core().m_records.size();
  }
  std::size_t Ticks(CPlayFrame& frame) {
    CCritSecLock lock(frame.Player().Core().m_cs);
    return frame.Player().Core().m_ticks.size();
  }
  void Mode(const std::string& mode) { ASSERT_EQ(peer->Get("/_replay/mode?set=" + mode), mode); }
  std::string PageLog() const { return peer->Get("/_replay/log"); }

  int criticals = 0;
  int warnings = 0;
  WxEventLoop loop;
  TempDir dir;
  std::unique_ptr<PeerProcess> peer;
  std::unique_ptr<CDataManager> dm;
  MessageRecorder mainWindow, topBar, kjView, hogaWindow;
  WindowHandle viewHandle = kNoWindow;
  RecordingHogaView view;
  std::unique_ptr<CKJSocket> socket;
  CurlHttpClient http;
  std::unique_ptr<CPlayFrameFactory> factory;
  wxUIActionSimulator sim;
};

}  // namespace yul::test

#pragma once
// A shown frame for the tile tests, with the session data the tiles read: a
// data manager whose records and master entries the tests add, the UI loop,
// its dispatcher, and recorders standing in for the top bar and the
// scan-result view.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include <wx/frame.h>
#include <wx/toplevel.h>

#include "market/model/dispatch_record_reader.h"
#include "market_model/tile_records.h"
#include "platform/ui/wx_event_loop.h"
#include "session/data_manager.h"
#include "session/kj_data.h"
#include "session/locks.h"
#include "session/packet_dispatcher.h"
#include "session/payload_decoder.h"
#include "session/protocol.h"
#include "support/message_recorder.h"
#include "support/temp_dir.h"
#include "ui_support/screen.h"

namespace yul::test {

class TileFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dm = std::make_unique<CDataManager>(dir.path());
    dm->SetBusinessDate(20240131);
    loop = std::make_unique<WxEventLoop>();
    dm->SetPoster(loop.get());
    topBar = loop->Register(&recorder);
    dm->SetTopBar(topBar);
    scanView = loop->Register(&scanViewRecorder);
    dm->SetKJView(scanView);
    dm->SetDispatcher(std::make_unique<CPacketDispatcher>(*dm, decoder));
    reader = std::make_unique<DispatchRecordReader>(*dm);
    frame = new wxFrame(nullptr, wxID_ANY, "tiles", wxPoint(30, 30), wxSize(700, 640));
    frame->SetBackgroundColour(wxColour(255, 255, 255));
    frame->Show();
    frame->Raise();
    ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
    PumpFor(std::chrono::milliseconds(150));
  }

  void TearDown() override {
    // The windows refer to the loop and the data: they go first, now.
    frame->Destroy();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (wxTopLevelWindows.Find(frame) != nullptr && std::chrono::steady_clock::now() < until) {
      wxTheApp->Yield(true);
      wxTheApp->ProcessIdle();
    }
    loop->Unregister(topBar);
    loop->Unregister(scanView);
  }

  // A price push for a record, as the data manager's worker handles it.
  void DispatchPush(const std::u16string& code, std::int32_t price) {
    QuoteFields q;
    q.price = price;
    q.code = code;
    Packet p(gbn::kRealTime);
    p.AddValue(tag::RES, res::CPRC);
    p.AddValue(tag::STKCD, code);
    p.AddValue(tag::DATA, q.Line());
    dm->Dispatch(p);
  }

  // A record of the current scan results (the dispatcher's way: under the
  // dispatch mutex), with a master entry unless told otherwise.
  CKJData* AddRecord(const ResultSpec& spec, bool inMaster = true) {
    auto record = std::shared_ptr<CKJData>(MakeRecord(spec));
    CKJData* raw = record.get();
    CMyLock lock(dm->DispatchMutex());
    dm->ScanResultsLocked().insert_or_assign(spec.code, std::move(record));
    if (inMaster) {
      dm->StockMasterLocked().insert_or_assign(
          spec.code, std::make_unique<Packet>(u"<PKT><GBN>3002</GBN><SHCODE>" + spec.code + u"</SHCODE><HNAME>" +
                                              spec.name + u"</HNAME><MARKET>1</MARKET></PKT>"));
    }
    return raw;
  }

  // Gives the frame the focus, as the hover tick wants its window in front.
  bool Activate() {
    frame->Raise();
    frame->SetFocus();
    return PumpUntil([&] { return frame->IsActive(); }, std::chrono::milliseconds(3000));
  }

  class NoDecoder : public IPayloadDecoder {
   public:
    std::u16string Decode(std::u16string_view text) const override { return std::u16string(text); }
  };

  TempDir dir;
  NoDecoder decoder;
  std::unique_ptr<CDataManager> dm;
  std::unique_ptr<WxEventLoop> loop;
  MessageRecorder recorder;
  WindowHandle topBar = kNoWindow;
  MessageRecorder scanViewRecorder;  // what the dispatcher tells the scan-result view
  WindowHandle scanView = kNoWindow;
  std::unique_ptr<DispatchRecordReader> reader;
  wxFrame* frame = nullptr;
  User user;
};

}  // namespace yul::test

#pragma once
// The order-book worker under test: a data manager with the master entries a
// test adds, a recorder standing in for the windows (it keeps every post with
// its target and payload), and the packets the socket routes to the view.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "market/model/hoga_worker.h"
#include "platform/core/text_number.h"
#include "session/cpkt_lines.h"
#include "session/data_manager.h"
#include "session/locks.h"
#include "session/packet.h"
#include "session/protocol.h"
#include "support/message_recorder.h"
#include "support/temp_dir.h"

namespace yul::test {

inline constexpr WindowHandle kView = 10;
inline constexpr WindowHandle kTile = 11;
inline constexpr WindowHandle kTopBar = 12;
inline constexpr WindowHandle kChart = 13;
inline constexpr WindowHandle kRatio = 14;
inline constexpr WindowHandle kReplay = 15;

inline std::u16string Num(std::int64_t v) { return IntToText(v); }

inline std::u16string MasterText(std::u16string_view code, std::u16string_view name, int market, int etf,
                                 int kprc) {
  return u"<PKT><GBN>3002</GBN><SHCODE>" + std::u16string(code) + u"</SHCODE><HNAME>" + std::u16string(name) +
         u"</HNAME><MARKET>" + Num(market) + u"</MARKET><ETFGUBUN>" + Num(etf) + u"</ETFGUBUN><KPRC>" + Num(kprc) +
         u"</KPRC><UPLMTPRICE>" + Num(kprc * 13 / 10) + u"</UPLMTPRICE><DNLMTPRICE>" + Num(kprc * 7 / 10) +
         u"</DNLMTPRICE></PKT>";
}

// A quote line of `code` at `price` (change = price - base), best bid and
// ask around it.
inline std::u16string QuoteLine(std::u16string_view code, std::int32_t price, std::int32_t base = 10000,
                                std::int32_t time = 93000) {
  QuoteFields q;
  q.time = time;
  q.price = price;
  q.change = price - base;
  q.sign = price > base ? 2 : price < base ? 5 : 3;
  q.open = base;
  q.high = std::max(price, base);
  q.low = std::min(price, base);
  q.code = std::u16string(code);
  return q.Line();
}

// A book line: time, ten levels ASK|BID|ASKQTY|BIDQTY, totals and the last
// field.
struct BookLevel {
  std::int64_t ask = 0, bid = 0, askQty = 0, bidQty = 0;
};
inline std::u16string BookLine(std::u16string_view time, std::vector<BookLevel> levels) {
  levels.resize(10);
  std::u16string s(time);
  for (const BookLevel& l : levels) s += u"|" + Num(l.ask) + u"|" + Num(l.bid) + u"|" + Num(l.askQty) + u"|" + Num(l.bidQty);
  return s + u"|0|0|0";
}
// Ask at 10050, 10100 ... and bid at 10000, 9950 ... as on KOSPI.
inline std::u16string SimpleBook(std::u16string_view time = u"093000", std::int64_t qty = 100) {
  std::vector<BookLevel> levels;
  for (int k = 0; k < 10; ++k) levels.push_back({10050 + 50 * k, 10000 - 50 * k, qty + k, qty + 2 * k});
  return BookLine(time, levels);
}

struct SnapshotSpec {
  std::u16string code = u"000100";
  std::u16string quote;  // "" -> a quote at 10000
  std::u16string hmap;
  std::u16string hpkt;   // "" -> SimpleBook()
  std::u16string cmap;
  std::u16string hname;  // not sent when empty
};
inline Packet Snapshot(SnapshotSpec s) {
  Packet p(gbn::kStockSnapshot);
  p.AddValue(tag::SHCODE, s.code);
  if (!s.hname.empty()) p.AddValue(tag::HNAME, s.hname);
  p.AddValue(tag::CPKT, s.quote.empty() ? QuoteLine(s.code, 10000) : s.quote);
  p.AddValue(tag::HMAP, s.hmap);
  p.AddValue(tag::HPKT, s.hpkt.empty() ? SimpleBook() : s.hpkt);
  p.AddValue(tag::CMAP, s.cmap);
  return p;
}
inline Packet Push(std::u16string_view res, std::u16string_view code, std::u16string_view data) {
  Packet p(gbn::kRealTime);
  p.AddValue(tag::RES, res);
  p.AddValue(tag::STKCD, code);
  p.AddValue(tag::DATA, data);
  return p;
}
inline Packet Memo(std::u16string_view code, std::u16string_view text) {
  Packet p(gbn::kMemo);
  p.AddValue(tag::SHCODE, code);
  p.AddValue(tag::DATA, text);
  return p;
}
inline Packet Minutes(std::u16string_view data) {
  Packet p(gbn::kMinuteHistory);
  p.AddValue(tag::DATA, data);
  return p;
}
inline Packet Chart(int id) {
  Packet p(gbn::kChartData);
  p.AddIntValue(tag::CHART_ID, id);
  p.AddValue(tag::DATA, u"encoded");
  return p;
}

class HogaWorkerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dm = std::make_unique<CDataManager>(dir.path());
    dm->SetBusinessDate(20240105);
    targets.m_pTopBar = kTopBar;
    targets.m_pChartView = kChart;
    targets.m_pRatioView = kRatio;
    worker = std::make_unique<CHogaWorker>(*dm, recorder, targets, kView);
    worker->SetTileWindow(kTile);
  }
  void TearDown() override { worker.reset(); }

  void AddMaster(std::u16string_view code, std::u16string_view name, int market = 1, int etf = 0,
                 int kprc = 10000) {
    CMyLock lock(dm->DispatchMutex());
    dm->StockMasterLocked().insert_or_assign(std::u16string(code),
                                            std::make_unique<Packet>(MasterText(code, name, market, etf, kprc)));
  }

  // Pushes the packets as the socket does and waits until the worker has
  // handled them all.
  bool Feed(std::vector<Packet> packets) {
    const std::uint64_t until = worker->Processed() + packets.size();
    for (Packet& p : packets) worker->PushPacket(std::make_unique<Packet>(std::move(p)));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (worker->Processed() < until) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // "target:code:wParam:lParam" of every post so far, private window work
  // and repaints left out unless asked for.
  std::vector<std::string> Notices(bool withWork = false) const {
    std::vector<std::string> out;
    for (const std::string& s : recorder.Summary()) {
      const bool work = s.rfind(std::to_string(kView) + ":", 0) == 0;
      if (withWork || !work) out.push_back(s);
    }
    return out;
  }
  static std::string N(WindowHandle target, std::uint32_t code, std::uintptr_t w, std::intptr_t l) {
    return std::to_string(target) + ":" + std::to_string(code) + ":" + std::to_string(w) + ":" + std::to_string(l);
  }

  TempDir dir;
  std::unique_ptr<CDataManager> dm;
  MessageRecorder recorder{[](WindowHandle h) { return h >= kView && h <= kReplay; }};
  HogaTargets targets;
  std::unique_ptr<CHogaWorker> worker;
};

}  // namespace yul::test

// The whole program against a peer that sends what a faulty server or a real
// exchange day can send: a chart reply and a replay chunk that inflate far
// past any real answer, a master and scans larger than a market, and pushes
// for the shown stock as fast as the socket takes them. While the program
// takes each in, and after, it stays alive: clicks on the scan modes are
// answered (their requests reach the peer) within a generous bound; what is
// asserted is that the answers come, not how fast.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "market/hoga_view.h"
#include "market/kj_tile.h"
#include "market/kj_view.h"
#include "market/top_bar.h"
#include "session/data_manager.h"
#include "session/kj_socket.h"
#include "session/locks.h"
#include "session/protocol.h"
#include "shell/yul_app.h"
#include "tests/ui/app_test_support.h"
#include "tests/ui/screenshot.h"
#include "ui_support/pump.h"

namespace yul {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// From the click to its answer. Generous: a calm program answers in well
// under a second, under the sanitizers too; a program that froze on its
// input does not get there. Counted on the program's work too: a click is
// late once both this much time and this much of the program's processor
// time (its UI thread and the workers it may wait for) have passed, so
// that a loaded machine which gives the processor to others does not make
// a click late, and work that keeps the answer back does.
constexpr auto kAnswerBound = 10s;

// The processor time of this program, all its threads.
std::chrono::nanoseconds ProgramCpu() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}
// How long the input may take to leave the peer.
constexpr auto kSendBound = 120s;

int CountOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// What the peer has sent of its hostile input on the first connection.
long Misbehaved(const std::string& log) {
  const std::string key = "\"misbehaved\": ";
  const auto at = log.find(key);
  return at == std::string::npos ? -1 : std::atol(log.c_str() + at + key.size());
}

// Clicks that the X server makes, from a thread of its own, once `due` says
// so: the first half a second later, then one every kClickEvery, at the
// targets in turn. What a hand does while the program is busy with what it
// has just received, whether or not its UI thread is free. Through the XTest
// extension, which the toolkit's input simulator uses too, over a display
// connection of its own.
class LateClicks {
 public:
  LateClicks(std::vector<wxPoint> targets, int count, std::function<bool()> due)
      : at_(static_cast<std::size_t>(count)),
        cpuAt_(static_cast<std::size_t>(count)),
        thread_([this, targets = std::move(targets), due = std::move(due)](std::stop_token stop) {
          Run(stop, targets, due);
        }) {}
  // Clicks made so far, and when each was made.
  int Made() const { return made_.load(); }
  Clock::time_point At(int i) const { return at_[static_cast<std::size_t>(i)]; }
  // The program's processor time when click `i` was made.
  std::chrono::nanoseconds CpuAt(int i) const { return cpuAt_[static_cast<std::size_t>(i)]; }
  int Count() const { return static_cast<int>(at_.size()); }
  bool Failed() const { return failed_.load(); }

 private:
  static constexpr auto kClickEvery = 1500ms;

  void Run(std::stop_token stop, const std::vector<wxPoint>& targets, const std::function<bool()>& due) {
    const auto until = Clock::now() + kSendBound;
    while (!stop.stop_requested() && !due()) {
      if (Clock::now() > until) {
        failed_.store(true);
        return;
      }
      std::this_thread::sleep_for(50ms);
    }
    std::this_thread::sleep_for(500ms);
    for (int i = 0; i < Count() && !stop.stop_requested(); ++i) {
      if (i > 0) std::this_thread::sleep_for(kClickEvery);
      at_[static_cast<std::size_t>(i)] = Clock::now();
      cpuAt_[static_cast<std::size_t>(i)] = ProgramCpu();
      if (!Click(targets[static_cast<std::size_t>(i) % targets.size()])) {
        failed_.store(true);
        return;
      }
      made_.store(i + 1);
    }
  }
  static bool Click(wxPoint screen) {
    void* x11 = ::dlopen("libX11.so.6", RTLD_NOW);
    void* xtst = ::dlopen("libXtst.so.6", RTLD_NOW);
    if (x11 == nullptr || xtst == nullptr) return false;
    using Open = void* (*)(const char*);
    using Close = int (*)(void*);
    using Motion = int (*)(void*, int, int, int, unsigned long);
    using Button = int (*)(void*, unsigned, int, unsigned long);
    auto open = reinterpret_cast<Open>(::dlsym(x11, "XOpenDisplay"));
    auto close = reinterpret_cast<Close>(::dlsym(x11, "XCloseDisplay"));
    auto flush = reinterpret_cast<Close>(::dlsym(x11, "XFlush"));
    auto motion = reinterpret_cast<Motion>(::dlsym(xtst, "XTestFakeMotionEvent"));
    auto button = reinterpret_cast<Button>(::dlsym(xtst, "XTestFakeButtonEvent"));
    if (!open || !close || !flush || !motion || !button) return false;
    void* display = open(nullptr);
    if (display == nullptr) return false;
    motion(display, -1, screen.x, screen.y, 0);
    flush(display);
    std::this_thread::sleep_for(50ms);
    button(display, 1, 1, 0);
    button(display, 1, 0, 0);
    flush(display);
    close(display);
    return true;
  }

  std::vector<Clock::time_point> at_;  // written before made_ counts it
  std::vector<std::chrono::nanoseconds> cpuAt_;  // likewise
  std::atomic<int> made_{0};
  std::atomic<bool> failed_{false};
  std::jthread thread_;
};

// One hostile input: the peer's mode and size, what the program does to
// receive it, and how much of it the peer must have sent before the clicks.
enum class Apply { kNothing, kSelect, kReplay };
struct HostileCase {
  const char* name;
  const char* mode;
  long size;
  Apply apply;
  long sent;
};

class HostileInputEndToEnd : public AppEndToEnd, public testing::WithParamInterface<HostileCase> {
 protected:
  // The peer misbehaving in `mode` with `size`, the program logged in.
  void StartProgram(CYULApp& app, const std::string& mode, long size) {
    StartPeer({"--stocks", "60", "--seed", "4", "--misbehave", mode, "--misbehave-size", std::to_string(size)});
    test::UiScript script;
    ScriptLogin(script, "trader7", "demo");
    ASSERT_TRUE(Start(app, script));
    ASSERT_NE(app.MainFrame(), nullptr);
    CTopBar& bar = *app.MainFrame()->GetTopBar();
    ASSERT_TRUE(test::PumpUntil([&] { return bar.ModeButton(ScanModeButton::kBox).GetPosition().x > 0; }, 10s));
    test::PumpFor(200ms);
  }

  // Waits for the session with its master.
  void WaitSession(CYULApp& app) {
    CDataManager& dm = *app.m_pDataManager;
    ASSERT_TRUE(test::PumpUntil(
        [&] {
          CMyLock lock(dm.DispatchMutex());
          return dm.GetSocket() != nullptr && dm.GetSocket()->IsConnected() && !dm.StockMasterLocked().empty();
        },
        kSendBound));
  }

  // Selects a KOSPI stock as the top bar does.
  std::u16string SelectStock(CYULApp& app) {
    CDataManager& dm = *app.m_pDataManager;
    std::u16string code;
    {
      CMyLock lock(dm.DispatchMutex());
      for (const auto& [c, entry] : dm.StockMasterLocked()) {
        if (entry->GetIntValue(tag::MARKET) == 1 && entry->GetIntValue(tag::ETFGUBUN) == 0 &&
            (code.empty() || c < code))
          code = c;
      }
    }
    Packet select(gbn::kStockSnapshot);
    select.AddValue(tag::SHCODE, code);
    EXPECT_GT(dm.GetSocket()->SendPacket(select), 0);
    return code;
  }

  // Four clicks on two scan modes in turn (급등주, then 박스권), the first
  // once the peer has sent `sent` of its input (and, for a scan, once the
  // data manager has taken in its end, so that the first click does not
  // turn the scan away before its records are shown): each mode's 3014
  // reaches the peer within the bound after its click, while the program
  // takes the input in and after.
  void ExpectClicksAnswered(CYULApp& app, long sent, bool scan = false) {
    CTopBar& bar = *app.MainFrame()->GetTopBar();
    const ScanModeButton modes[] = {ScanModeButton::kSky, ScanModeButton::kBox};
    const int idx[] = {3004, 3005};
    std::vector<wxPoint> targets;
    for (ScanModeButton m : modes) {
      const wxRect r = test::ScreenRectOf(bar.ModeButton(m));
      targets.push_back(wxPoint(r.x + 10, r.y + 10));
    }
    const int base[] = {Requests(idx[0]), Requests(idx[1])};
    CDataManager& dm = *app.m_pDataManager;
    LateClicks clicks(targets, 4, [this, sent, scan, &dm] {
      return Misbehaved(peer_->Get("/_data/log")) >= sent && (!scan || !dm.GetScanTimeStamp().empty());
    });
    int answered = 0;
    bool late = false;
    auto lastLook = Clock::now() - 1s;
    const auto giveUp = Clock::now() + kSendBound + 4 * kAnswerBound;
    test::PumpUntil(
        [&] {
          const auto now = Clock::now();
          if (now - lastLook >= 100ms) {  // the peer's log, not at every turn
            lastLook = now;
            // The dispatch mutex for a moment, as the program's own paints
            // of a tile or grid row take it: a worker that holds it long
            // keeps the UI thread from the clicks as it does there.
            { CMyLock lock(app.m_pDataManager->DispatchMutex()); }
            const std::string log = DataLog();
            while (answered < clicks.Made() &&
                   CountOf(log, "<IDX>" + std::to_string(idx[answered % 2]) + "</IDX>") >
                       base[answered % 2] + answered / 2)
              ++answered;
          }
          if (answered < clicks.Made() && now - clicks.At(answered) > kAnswerBound &&
              ProgramCpu() - clicks.CpuAt(answered) > kAnswerBound)
            late = true;
          return answered == clicks.Count() || late || clicks.Failed() || now > giveUp;
        },
        kSendBound + 5 * kAnswerBound);
    ASSERT_FALSE(clicks.Failed()) << "the peer did not send its input (" << Misbehaved(DataLog()) << ")";
    EXPECT_EQ(answered, clicks.Count()) << "click " << answered + 1 << " on a scan mode was not answered";
  }
  int Requests(int idx) { return CountOf(DataLog(), "<IDX>" + std::to_string(idx) + "</IDX>"); }
};

TEST_P(HostileInputEndToEnd, TheProgramAnswersClicksWhileAndAfterItTakesTheInput) {
  const HostileCase& c = GetParam();
  CYULApp app(folder_.path());
  StartProgram(app, c.mode, c.size);
  if (c.apply != Apply::kNothing) {
    WaitSession(app);
    SelectStock(app);
  }
  if (c.apply == Apply::kReplay) {
    CHogaView* hoga = app.MainFrame()->GetHogaView();
    ASSERT_TRUE(test::PumpUntil([&] { return hoga->CopyQuote().quote.price != 0; }, kSendBound));
    ASSERT_TRUE(hoga->OpenPlayer());
  }
  const std::string mode = c.mode;
  ExpectClicksAnswered(app, c.sent, mode == "big-scan" || mode == "market-scan");
  if (mode == "market-scan") {
    // A whole market's scan is within the bounds: its tiles are shown.
    CKJView& view = *app.MainFrame()->GetKJView();
    EXPECT_TRUE(test::PumpUntil([&] { return !view.TileBoard().ShownTiles().empty(); }, kSendBound));
  }
  Stop(app);
}

// Each input a little past its bound (the market-size scan within it), so
// a run stays short: a daily chart reply of 1,000,000 candle lines for each
// chart of the selected stock (past the line and the decoded-text bounds);
// the replay's first chunk over the session of 5,000,000 records; a master
// of 250,000 entries in descending name order once the login is handled;
// scans of 10,500 records and of a whole market, 3,000, shown in tile mode
// from the first after the login on; the selected stock's book and price
// pushes, 300,000 as fast as the socket takes them.
INSTANTIATE_TEST_SUITE_P(
    Inputs, HostileInputEndToEnd,
    ::testing::Values(HostileCase{"chart_bomb", "chart-bomb", 1'000'000, Apply::kSelect, 2},
                      HostileCase{"replay_chunk_bomb", "replay-bomb", 5'000'000, Apply::kReplay, 1},
                      HostileCase{"big_master", "big-master", 250'000, Apply::kNothing, 1},
                      HostileCase{"big_scan", "big-scan", 10'500, Apply::kNothing, 1},
                      HostileCase{"market_scan_in_tiles", "market-scan", 3'000, Apply::kNothing, 1},
                      HostileCase{"post_flood", "post-flood", 300'000, Apply::kSelect, 20'000}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace yul

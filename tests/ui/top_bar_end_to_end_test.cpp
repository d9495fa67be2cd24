// The top bar in the whole program against the local test peer: a typed code
// and a name chosen from the popup switch the order book and its quote
// strip, the mode buttons switch scans, GRID shows the grid, PLAY waits for
// the first quote, and after every login the newest recent stock comes back
// while 현재뮤켄 shows pressed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "market/hoga_view.h"
#include "market/kj_list_ctrl.h"
#include "market/kj_tile.h"
#include "market/kj_time.h"
#include "market/kj_view.h"
#include "market/model/past_minutes.h"
#include "market/stk_item.h"
#include "market/stk_list_wnd.h"
#include "market/top_bar.h"
#include "market/yul_view.h"
#include "platform/core/text.h"
#include "platform/ui/wx_text.h"
#include "session/data_manager.h"
#include "session/kj_data.h"
#include "session/kj_socket.h"
#include "session/protocol.h"
#include "session/settings_files.h"
#include "session/window_messages.h"
#include "shell/yul_app.h"
#include "support/settled_reading.h"
#include "tests/ui/app_test_support.h"
#include "tests/ui/screenshot.h"
#include "ui_support/pump.h"
#include "ui_support/screen.h"

namespace yul {
namespace {

using namespace std::chrono_literals;

// The requests of one connection of the peer's log (numbered from 1).
std::string SessionRequests(const std::string& log, int number) {
  const std::string mark = "\"number\": " + std::to_string(number) + ",";
  const auto at = log.find(mark);
  if (at == std::string::npos) return {};
  const auto next = log.find("\"number\": ", at + mark.size());
  return log.substr(at, next == std::string::npos ? std::string::npos : next - at);
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// The peer's market for a seed and a size: code and market of every stock,
// in the peer's order (ETFs first).
struct PeerStock {
  std::string code;
  int market = 0;
};
std::vector<PeerStock> PeerMarket(int seed, int stocks) {
  const std::string dir = (std::filesystem::path(YUL_SOURCE_DIR) / "tests" / "peer").string();
  const std::string command = "python3 -c \"import sys; sys.path.insert(0, '" + dir +
                              "'); import market; m = market.Market(" + std::to_string(seed) + ", " +
                              std::to_string(stocks) +
                              "); print('\\n'.join('%s %d %d' % (s.code, s.market, s.etf) for s in m.stocks))\"";
  std::vector<PeerStock> out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char code[16];
    int market = 0, etf = 0;
    while (std::fscanf(p, "%15s %d %d", code, &market, &etf) == 3) {
      if (!etf) out.push_back({code, market});
    }
    ::pclose(p);
  }
  return out;
}

// "sch.dat" with these stocks, the last the newest.
void WriteRecent(const std::filesystem::path& folder, const std::vector<PeerStock>& stocks) {
  PacketList recent;
  for (const PeerStock& s : stocks) {
    recent.push_back(std::make_unique<Packet>(u"<PKT><GBN>3002</GBN><SHCODE>" + AsciiToUtf16(s.code) +
                                              u"</SHCODE><MARKET>" + AsciiToUtf16(std::to_string(s.market)) +
                                              u"</MARKET></PKT>"));
  }
  ASSERT_TRUE(WritePacketFile(folder / kRecentFileName, recent));
}

// A KOSPI stock of the master that is no ETF, other than `not_`.
std::u16string PickStock(CDataManager& dm, const std::u16string& not_ = u"") {
  CMyLock lock(dm.DispatchMutex());
  for (const auto& [code, entry] : dm.StockMasterLocked()) {
    if (entry->GetIntValue(tag::MARKET) == 1 && entry->GetIntValue(tag::ETFGUBUN) == 0 && code != not_) return code;
  }
  return {};
}

std::size_t MasterSize(CDataManager& dm) {
  CMyLock lock(dm.DispatchMutex());
  return dm.StockMasterLocked().size();
}

std::string SelectText(const std::u16string& code, const std::u16string& previous, int market) {
  return "<PKT><GBN>3003</GBN><SHCODE>" + Utf16ToUtf8(code) + "</SHCODE><P_SHOCODE>" + Utf16ToUtf8(previous) +
         "</P_SHOCODE><MARKET>" + std::to_string(market) + "</MARKET><SOC>1</SOC><YUL>1</YUL></PKT>";
}

int MarketOf(CDataManager& dm, const std::u16string& code) {
  CMyLock lock(dm.DispatchMutex());
  const Packet* entry = dm.FindMasterEntryLocked(code);
  return entry ? entry->GetIntValue(tag::MARKET) : -1;
}

// Codes of the master entries whose name starts with `prefix` (ASCII letters
// folded), sorted.
std::vector<std::u16string> MasterCodesNamed(CDataManager& dm, const std::string& prefix) {
  auto fold = [](std::u16string s) {
    for (char16_t& c : s)
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return s;
  };
  const std::u16string want = fold(AsciiToUtf16(prefix));
  std::vector<std::u16string> out;
  CMyLock lock(dm.DispatchMutex());
  for (const auto& [code, entry] : dm.StockMasterLocked()) {
    if (fold(entry->GetValue(tag::HNAME)).rfind(want, 0) == 0) out.push_back(code);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::u16string> PopupCodes(const CStkWnd& box) {
  std::vector<std::u16string> out;
  for (const StockRow& row : box.Rows().Rows()) out.push_back(row.code);
  std::sort(out.begin(), out.end());
  return out;
}

// The codes SetSearchKind gives back for the results shown now: P_SHCODES.
std::string ResultCodes(CDataManager& dm) {
  std::string codes;
  CMyLock lock(dm.DispatchMutex());
  for (const auto& [code, record] : dm.ScanResultsLocked()) codes += Utf16ToUtf8(code) + "|";
  return codes;
}

std::string ScanText(const std::string& codes, int kind, int market, int chk) {
  return "<PKT><GBN>3014</GBN><P_SHCODES>" + codes + "</P_SHCODES><IDX>" + std::to_string(kind) + "</IDX><MARKET>" +
         std::to_string(market) + "</MARKET><CHK>" + std::to_string(chk) + "</CHK></PKT>";
}

int PressedModes(CTopBar& bar) {
  int n = 0;
  for (auto b : {ScanModeButton::kSky, ScanModeButton::kBox, ScanModeButton::kSoc, ScanModeButton::kCurrent})
    n += bar.ModeButton(b).GetToggleState() != 0 ? 1 : 0;
  return n;
}

int ShownTopLevels() {
  int n = 0;
  for (wxWindow* w : wxTopLevelWindows) n += w->IsShown() ? 1 : 0;
  return n;
}

class TopBarEndToEnd : public AppEndToEnd {
 protected:
  void FocusAndType(CStkWnd& box, const std::string& keys) {
    user_.Click(box.Edit(), wxPoint(10, box.Edit().GetClientSize().y / 2));
    ASSERT_TRUE(test::PumpUntil([&] { return box.Edit().HasFocus(); }));
    box.ChangeValue(u"");
    for (char k : keys) user_.Key(k);
  }
  // The trader logged in at the peer's 80 stocks, with the first scan's
  // tiles shown; `frame` is the main frame then.
  void LogInUntilTiles(CYULApp& app, CMainFrame*& frame) {
    test::UiScript script;
    ScriptLogin(script, "trader7", "demo");
    ASSERT_TRUE(Start(app, script));
    frame = app.MainFrame();
    ASSERT_NE(frame, nullptr);
    CDataManager& dm = *app.m_pDataManager;
    CKJView& scan = *frame->GetKJView();
    ASSERT_TRUE(test::PumpUntil([&] { return MasterSize(dm) > 0 && !scan.TileBoard().ShownTiles().empty(); }, 40s));
    test::PumpFor(300ms);
  }
  // Clicks `window` at `client` once its place on the screen has settled
  // (shown, the same on two readings some hundreds of milliseconds apart):
  // on a busy machine the window manager may still be placing the frame, and
  // the click would land elsewhere.
  void ClickSettled(const wxWindow& window, const wxPoint& client) {
    const std::function<std::optional<wxRect>()> place = [&window]() -> std::optional<wxRect> {
      if (!window.IsShownOnScreen()) return std::nullopt;
      return test::ScreenRectOf(window);
    };
    ASSERT_TRUE(test::SettledReading(place, 30s, [](std::chrono::milliseconds span) { test::PumpFor(span); }))
        << "the window did not settle";
    user_.Click(window, client);
  }
  test::User user_;
};

TEST_F(TopBarEndToEnd, TypedCodeNameChoiceModesGridAndPlay) {
  StartPeer({"--stocks", "80", "--seed", "3"});
  CYULApp app(folder_.path());
  test::UiScript script;
  ScriptLogin(script, "trader7", "demo");
  ASSERT_TRUE(Start(app, script));
  CMainFrame* frame = app.MainFrame();
  ASSERT_NE(frame, nullptr);
  CDataManager& dm = *app.m_pDataManager;
  CTopBar& bar = *frame->GetTopBar();
  CHogaView& hoga = *frame->GetHogaView();
  CKJView& scan = *frame->GetKJView();

  // The session is up, the current 뮤켄 scan asked for, its answer shown.
  ASSERT_TRUE(test::PumpUntil(
      [&] { return MasterSize(dm) > 0 && SessionRequests(DataLog(), 1).find("<IDX>3007</IDX>") != std::string::npos; },
      30s));
  ASSERT_TRUE(test::PumpUntil([&] { return !scan.TileBoard().ShownTiles().empty(); }, 20s));
  ASSERT_TRUE(test::PumpUntil([&] { return bar.StrengthCheck().GetValue(); }, 5s)) << "the start state";
  EXPECT_TRUE(bar.ModeButton(ScanModeButton::kCurrent).GetToggleState());
  EXPECT_EQ(PressedModes(bar), 1);

  // PLAY before the first quote: no replay window, no replay request.
  const int topLevels = ShownTopLevels();
  user_.Click(bar.PlayButton(), wxPoint(10, 10));
  test::PumpFor(500ms);
  EXPECT_EQ(ShownTopLevels(), topLevels);
  EXPECT_EQ(Count(DataLog(), "<GBN>3001</GBN>"), 0);

  // A typed code: one 3003 with its tags in order; the book and the strip.
  const std::u16string typed = PickStock(dm);
  ASSERT_FALSE(typed.empty());
  FocusAndType(bar.CodeBox(), Utf16ToUtf8(typed));
  ASSERT_TRUE(test::PumpUntil([&] { return Count(DataLog(), "<GBN>3003</GBN>") == 1; }, 10s));
  EXPECT_EQ(Count(DataLog(), SelectText(typed, u"", MarketOf(dm, typed))), 1) << SessionRequests(DataLog(), 1);
  ASSERT_TRUE(test::PumpUntil([&] { return hoga.GetCurrentCode() == typed && bar.HasQuote(); }, 15s));
  EXPECT_EQ(bar.CodeBox().GetValue(), typed);
  const HogaQuoteCopy quote = hoga.CopyQuote();
  EXPECT_EQ(bar.Quote().price, quote.quote.price);
  EXPECT_EQ(bar.Quote().sign, quote.quote.sign);
  ASSERT_EQ(dm.RecentStocks().size(), 1u);
  EXPECT_EQ(dm.RecentStocks().back()->GetValue(tag::SHCODE), typed);
  test::PumpFor(300ms);
  {
    // The price is drawn at x 273 in its sign's colour.
    const wxColour want = quote.quote.sign > 3   ? wxColour(30, 40, 235)
                          : quote.quote.sign < 3 ? wxColour(231, 17, 14)
                                                 : *wxBLACK;
    const wxRect band = bar.StripBand();
    ASSERT_FALSE(band.IsEmpty());
    const wxImage shot = test::GrabScreenArea(test::ScreenRectOf(bar));
    int inColour = 0;
    for (int y = 8; y < 30; ++y)
      for (int x = 273; x < 340; ++x) inColour += test::PixelAt(shot, x, y) == want;
    EXPECT_GT(inColour, 10) << "sign " << quote.quote.sign;
  }

  // A name prefix opens the popup under the box; Down and Enter choose the
  // first row; one 3003 more, naming the stock before.
  CStkWnd& names = bar.NameBox();
  FocusAndType(names, "k");
  ASSERT_TRUE(test::PumpUntil([&] { return names.Popup().IsShown(); }, 3s));
  const wxRect boxOnScreen = test::ScreenRectOf(names);
  EXPECT_EQ(names.Popup().GetScreenPosition().x, boxOnScreen.x);
  EXPECT_GE(names.Popup().GetScreenPosition().y, boxOnScreen.GetBottom());
  ASSERT_GE(names.Rows().Count(), 1);
  const std::u16string chosen = names.Rows().Rows().front().code;
  test::SaveScreenshot("top_bar_name_popup", test::ScreenRectOf(*frame));
  user_.Key(WXK_DOWN);
  user_.Key(WXK_RETURN);
  ASSERT_TRUE(test::PumpUntil([&] { return Count(DataLog(), "<GBN>3003</GBN>") == 2; }, 10s));
  test::PumpFor(300ms);
  EXPECT_EQ(Count(DataLog(), "<GBN>3003</GBN>"), 2) << "Enter chooses once";
  EXPECT_EQ(Count(DataLog(), SelectText(chosen, typed, MarketOf(dm, chosen))), 1);
  ASSERT_TRUE(test::PumpUntil([&] { return hoga.GetCurrentCode() == chosen; }, 15s));
  EXPECT_EQ(bar.CodeBox().GetValue(), chosen);
  EXPECT_FALSE(names.GetValue().empty());

  // The popup again; a click elsewhere closes it.
  FocusAndType(names, "k");
  ASSERT_TRUE(test::PumpUntil([&] { return names.Popup().IsShown(); }, 3s));
  user_.Click(*frame->GetRatioView(), wxPoint(100, 100));
  EXPECT_TRUE(test::PumpUntil([&] { return !names.Popup().IsShown(); }, 3s));
  EXPECT_EQ(Count(DataLog(), "<GBN>3003</GBN>"), 2);

  // 급등주: one 3014 with IDX 3004; a second click sends nothing and keeps
  // it pressed.
  CBitButton& sky = bar.ModeButton(ScanModeButton::kSky);
  user_.Click(sky, wxPoint(10, 10));
  ASSERT_TRUE(test::PumpUntil([&] { return Count(DataLog(), "<IDX>3004</IDX>") == 1; }, 10s));
  EXPECT_NE(DataLog().find("<IDX>3004</IDX><MARKET>2</MARKET><CHK>1</CHK></PKT>"), std::string::npos);
  EXPECT_EQ(dm.GetSearchKind(), 3004);
  const int scans = Count(DataLog(), "<GBN>3014</GBN>");
  user_.Click(sky, wxPoint(10, 10));
  test::PumpFor(600ms);
  EXPECT_EQ(Count(DataLog(), "<GBN>3014</GBN>"), scans);
  EXPECT_TRUE(sky.GetToggleState());
  EXPECT_EQ(PressedModes(bar), 1);
  ASSERT_TRUE(test::PumpUntil([&] { return !scan.TileBoard().ShownTiles().empty(); }, 15s));

  // GRID: the grid with the scan's rows.
  user_.Click(bar.GridButton(), wxPoint(10, 10));
  ASSERT_TRUE(test::PumpUntil([&] { return scan.Grid().IsShownOnScreen() && scan.Grid().GetItemCount() > 0; }, 10s));
  EXPECT_EQ(dm.GetViewMode(), 1);
  EXPECT_TRUE(bar.GridButton().GetToggleState());
  EXPECT_FALSE(bar.TileButton().GetToggleState());
  EXPECT_FALSE(scan.TileBoard().IsShown());
  test::PumpFor(500ms);

  // The check box shows the bar's background around its text: above the
  // text it has the colour of the bar just left of it, row by row.
  {
    wxCheckBox& check = bar.StrengthCheck();
    const wxImage shot = test::GrabScreenArea(test::ScreenRectOf(bar));
    const wxRect r = check.GetRect();
    for (int y : {r.y, r.y + 1}) {
      const wxColour inside = test::PixelAt(shot, r.x + 45, y);
      const wxColour outside = test::PixelAt(shot, r.x - 2, y);
      EXPECT_EQ(inside, outside) << "row " << y << " inside " << inside.GetAsString().ToStdString() << " outside "
                                 << outside.GetAsString().ToStdString();
    }
  }
  test::SaveScreenshot("top_bar_end_to_end", test::ScreenRectOf(*frame));
  test::SaveScreenshot("top_bar_end_to_end_bar", test::ScreenRectOf(bar));

  Stop(app);
}

// The check box and the market filter clicked as a user does: each sends the
// current scan again with the codes just shown and the new option; during a
// past-time result the request is the re-search's, the current 뮤켄 scan.
TEST_F(TopBarEndToEnd, TheCheckBoxAndTheMarketFilterAskForTheScanAgain) {
  StartPeer({"--stocks", "80", "--seed", "3"});
  CYULApp app(folder_.path());
  CMainFrame* frame = nullptr;
  ASSERT_NO_FATAL_FAILURE(LogInUntilTiles(app, frame));
  CDataManager& dm = *app.m_pDataManager;
  CTopBar& bar = *frame->GetTopBar();
  CKJView& scan = *frame->GetKJView();
  auto answered = [&] { return !scan.TileBoard().ShownTiles().empty(); };
  ASSERT_TRUE(test::PumpUntil([&] { return bar.StrengthCheck().GetValue(); }, 5s)) << "the start state";

  // The check box: CHK 0.
  std::string codes = ResultCodes(dm);
  ASSERT_FALSE(codes.empty());
  ASSERT_NO_FATAL_FAILURE(ClickSettled(bar.StrengthCheck(), wxPoint(8, bar.StrengthCheck().GetSize().y / 2)));
  ASSERT_TRUE(test::PumpUntil([&] { return !bar.StrengthCheck().GetValue(); }, 10s)) << "the click was not taken";
  ASSERT_TRUE(test::PumpUntil([&] { return Count(DataLog(), ScanText(codes, 3007, 2, 0)) == 1; }, 30s))
      << SessionRequests(DataLog(), 1);
  EXPECT_FALSE(bar.StrengthCheck().GetValue());
  EXPECT_EQ(dm.GetStrengthOption(), 0);
  ASSERT_TRUE(test::PumpUntil(answered, 15s));
  test::PumpFor(300ms);

  // The market filter: "전체" picked from its list, MARKET 0.
  codes = ResultCodes(dm);
  CKJComboBox& market = bar.MarketCombo();
  ASSERT_NO_FATAL_FAILURE(ClickSettled(market, wxPoint(10, market.GetClientSize().y / 2)));
  ASSERT_TRUE(test::PumpUntil([&] { return market.GetDroppedState(); }, 10s));
  const wxRect list = market.GetDroppedControlRect();
  sim_.MouseMove(list.GetPosition() + wxPoint(10, market.GetItemHeight() / 2 + 1));
  test::PumpFor(50ms);
  sim_.MouseClick();
  ASSERT_TRUE(test::PumpUntil([&] { return Count(DataLog(), ScanText(codes, 3007, 0, 0)) == 1; }, 30s))
      << SessionRequests(DataLog(), 1);
  EXPECT_EQ(market.GetCurSel(), 0);
  EXPECT_EQ(dm.GetMarketFilter(), 0);
  ASSERT_TRUE(test::PumpUntil(answered, 15s));

  // A past minute from the picker, then the check box again: the current
  // scan with the past result's codes, not a past-time scan without its time.
  wxListBox& minutes = scan.TimePanel().MinuteList();
  ASSERT_TRUE(test::PumpUntil([&] { return minutes.GetCount() > 0; }, 10s));
  sim_.MouseMove(minutes.ClientToScreen(wxPoint(30, 8)));
  test::PumpFor(100ms);
  sim_.MouseClick();
  ASSERT_TRUE(test::PumpUntil([&] { return Count(DataLog(), "<IDX>3016</IDX>") == 1; }, 10s));
  ASSERT_TRUE(test::PumpUntil([&] { return dm.GetSearchKind() == 3016 && answered(); }, 15s));
  test::PumpFor(300ms);
  codes = ResultCodes(dm);
  ASSERT_NO_FATAL_FAILURE(ClickSettled(bar.StrengthCheck(), wxPoint(8, bar.StrengthCheck().GetSize().y / 2)));
  ASSERT_TRUE(test::PumpUntil([&] { return bar.StrengthCheck().GetValue(); }, 10s)) << "the click was not taken";
  ASSERT_TRUE(test::PumpUntil([&] { return Count(DataLog(), ScanText(codes, 3007, 0, 1)) == 1; }, 30s))
      << SessionRequests(DataLog(), 1);
  EXPECT_EQ(dm.GetSearchKind(), 3007);
  EXPECT_EQ(Count(DataLog(), "<IDX>3016</IDX>"), 1);
  EXPECT_EQ(Count(DataLog(), "<HTIME>"), 1) << "only the picker's request names a time";
  test::SaveScreenshot("top_bar_options", test::ScreenRectOf(*frame));

  Stop(app);
}

// A stock chosen on a tile puts its code into the code box; Ctrl+A there and
// another code typed at 8 keys a second keep every key: the box ends with
// exactly the typed code, chosen once, and the first stock is not asked for
// again by the keys' releases.
TEST_F(TopBarEndToEnd, TheCodeBoxKeepsEveryKeyTypedOverASelectAll) {
  StartPeer({"--stocks", "80", "--seed", "3"});
  CYULApp app(folder_.path());
  CMainFrame* frame = nullptr;
  ASSERT_NO_FATAL_FAILURE(LogInUntilTiles(app, frame));
  CDataManager& dm = *app.m_pDataManager;
  CTopBar& bar = *frame->GetTopBar();
  CKJView& scan = *frame->GetKJView();

  CSTKItem* tile = scan.TileBoard().ShownTiles().front();
  std::u16string first;
  {
    CMyLock lock(dm.DispatchMutex());
    first = tile->GetRecord()->SHCODE;
  }
  user_.Click(*tile, wxPoint(80, 150));
  ASSERT_TRUE(test::PumpUntil([&] { return bar.CodeBox().GetValue() == first; }, 5s));
  ASSERT_TRUE(test::PumpUntil([&] { return Count(DataLog(), "<GBN>3003</GBN>") == 1; }, 10s));
  const std::u16string typed = PickStock(dm, first);
  ASSERT_FALSE(typed.empty());

  CStkEdit& edit = bar.CodeBox().Edit();
  user_.Click(edit, wxPoint(10, edit.GetClientSize().y / 2));
  ASSERT_TRUE(test::PumpUntil([&] { return edit.HasFocus(); }));
  user_.Key('a', wxMOD_CONTROL);
  test::PumpFor(125ms);
  for (char digit : Utf16ToUtf8(typed)) {
    sim_.Char(digit);
    test::PumpFor(125ms);
  }
  ASSERT_TRUE(test::PumpUntil([&] { return Count(DataLog(), "<GBN>3003</GBN>") >= 2; }, 10s));
  test::PumpFor(600ms);  // the choice's select-all and anything a stray key would start
  EXPECT_EQ(bar.CodeBox().GetValue(), typed);
  EXPECT_EQ(Count(DataLog(), SelectText(typed, first, MarketOf(dm, typed))), 1) << SessionRequests(DataLog(), 1);
  EXPECT_EQ(Count(DataLog(), "<GBN>3003</GBN>"), 2) << SessionRequests(DataLog(), 1);
  ASSERT_TRUE(test::PumpUntil([&] { return frame->GetHogaView()->GetCurrentCode() == typed; }, 15s));

  Stop(app);
}

TEST_F(TopBarEndToEnd, AfterAReconnectTheNewestRecentStockAndTheCurrentScanComeBack) {
  const std::vector<PeerStock> market = PeerMarket(5, 60);
  ASSERT_GE(market.size(), 3u);
  StartPeer({"--stocks", "60", "--seed", "5", "--misbehave", "close-mid-packet", "--misbehave-on", "1"});
  WriteRecent(folder_.path(), {market[2], market[0]});
  const std::u16string newest = AsciiToUtf16(market[0].code);
  CYULApp app(folder_.path());
  test::UiScript script;
  ScriptLogin(script, "trader7", "demo");
  ASSERT_TRUE(Start(app, script));
  CMainFrame* frame = app.MainFrame();
  ASSERT_NE(frame, nullptr);
  CDataManager& dm = *app.m_pDataManager;
  CTopBar& bar = *frame->GetTopBar();

  // The first connection drops after its login answers; meanwhile the
  // trader switches to 급등주.
  ASSERT_TRUE(test::PumpUntil([&] { return MasterSize(dm) > 0 && dm.GetSocket() && !dm.GetSocket()->IsConnected(); },
                              30s));
  ASSERT_TRUE(test::PumpUntil([&] { return bar.ModeButton(ScanModeButton::kSky).GetPosition().x > 0; }, 5s));
  user_.Click(bar.ModeButton(ScanModeButton::kSky), wxPoint(10, 10));
  ASSERT_TRUE(test::PumpUntil([&] { return dm.GetSearchKind() == 3004; }, 5s));
  EXPECT_TRUE(bar.ModeButton(ScanModeButton::kSky).GetToggleState());

  // The second connection: the current 뮤켄 scan and the newest recent
  // stock, each once; the bar itself sends no scan.
  ASSERT_TRUE(test::PumpUntil(
      [&] {
        const std::string second = SessionRequests(DataLog(), 2);
        return second.find("<GBN>3014</GBN>") != std::string::npos && second.find("<GBN>3003</GBN>") != std::string::npos;
      },
      40s))
      << DataLog().substr(0, 3000);
  test::PumpFor(500ms);
  const std::string second = SessionRequests(DataLog(), 2);
  EXPECT_EQ(Count(second, "<GBN>3014</GBN>"), 1) << second;
  EXPECT_EQ(Count(second, "<IDX>3007</IDX><MARKET>2</MARKET><CHK>1</CHK></PKT>"), 1) << second;
  EXPECT_EQ(Count(second, "<GBN>3003</GBN>"), 1) << second;
  EXPECT_NE(second.find("<GBN>3003</GBN><SHCODE>" + market[0].code + "</SHCODE>"), std::string::npos) << second;
  EXPECT_EQ(dm.GetSearchKind(), 3007);
  EXPECT_TRUE(bar.ModeButton(ScanModeButton::kCurrent).GetToggleState());
  EXPECT_EQ(PressedModes(bar), 1);
  ASSERT_TRUE(test::PumpUntil([&] { return frame->GetHogaView()->GetCurrentCode() == newest && bar.HasQuote(); }, 15s));
  EXPECT_EQ(bar.CodeBox().GetValue(), newest);
  test::PumpFor(300ms);
  test::SaveScreenshot("top_bar_after_reconnect", test::ScreenRectOf(*frame));

  Stop(app);
}

TEST_F(TopBarEndToEnd, OddNamesAndTheMasterBeforeTheLoginAnswer) {
  const std::vector<PeerStock> market = PeerMarket(2, 80);
  ASSERT_GE(market.size(), 2u);
  StartPeer({"--stocks", "80", "--seed", "2", "--odd-names", "--master-first"});
  WriteRecent(folder_.path(), {market[1]});
  CYULApp app(folder_.path());
  test::UiScript script;
  ScriptLogin(script, "trader7", "demo");
  ASSERT_TRUE(Start(app, script));
  CMainFrame* frame = app.MainFrame();
  ASSERT_NE(frame, nullptr);
  CDataManager& dm = *app.m_pDataManager;
  CTopBar& bar = *frame->GetTopBar();

  // The master came first: the first login answer already reselects the
  // newest recent stock.
  ASSERT_TRUE(test::PumpUntil([&] { return Count(SessionRequests(DataLog(), 1), "<GBN>3003</GBN>") == 1; }, 30s))
      << DataLog().substr(0, 3000);
  EXPECT_NE(SessionRequests(DataLog(), 1).find("<SHCODE>" + market[1].code + "</SHCODE>"), std::string::npos);

  // Every name with the prefix, whatever its letter case, order or twin.
  CStkWnd& names = bar.NameBox();
  for (const std::string prefix : {"kodex", "Lg", "3", "2"}) {
    const std::vector<std::u16string> want = MasterCodesNamed(dm, prefix);
    ASSERT_FALSE(want.empty()) << prefix;
    FocusAndType(names, prefix);
    ASSERT_TRUE(test::PumpUntil([&] { return names.Popup().IsShown(); }, 3s)) << prefix;
    EXPECT_EQ(PopupCodes(names), want) << prefix;
    app.Loop().Post(names.Popup().Handle(), WindowMessage(UM_END_EDIT, 0, 0));
    ASSERT_TRUE(test::PumpUntil([&] { return !names.Popup().IsShown(); }, 3s)) << prefix;
  }
  // "kodex" finds the ETF, the three spellings and both twins.
  EXPECT_EQ(MasterCodesNamed(dm, "kodex").size(), 6u);

  Stop(app);
}

}  // namespace
}  // namespace yul

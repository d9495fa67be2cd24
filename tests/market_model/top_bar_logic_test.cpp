/*
 * Tests the top-bar logic against a fake host that logs each side effect as a string, in call
 * order. A scan-mode click on a new kind clears the results before switching, then sends a 3014
 * request built from the codes the switch hands back. The market and check changes store their
 * options and re-search, while the view switch rebuilds the view. Stock selection sends a 3003
 * request naming the previous code and adds to the recent list; JNILVOL comes from the master
 * entry when present, else from the packet. The quote-strip table checks the strip's texts and
 * sign colours.
 */
#include "market/model/top_bar_logic.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "market/model/quote_strip.h"
#include "session/protocol.h"

namespace yul {
namespace {

// Records every call in order; the scan results are a code -> kind map.
class FakeHost final : public ITopBarHost {
 public:
  // These defaults give the start faces {kCurrent, true}.
  std::int32_t kind = 3007;
  std::int32_t viewMode = 0;
  bool socket = true;
  std::int32_t chk = 1, market = 2;
  // Handed out once by SwitchSearchKind: the exchange empties the field, so a later switch returns
  // nothing.
  std::u16string codes = u"000020|005930|";
  std::map<std::u16string, Packet> master;
  std::vector<Packet> recent;
  std::vector<std::string> calls;
  std::vector<Packet> sent;
  std::vector<Packet> selfPosts;

  std::int32_t SearchKind() const override { return kind; }
  void ClearScanResults() override { calls.push_back("clear"); }
  std::u16string SwitchSearchKind(std::int32_t k) override {
    calls.push_back("switch " + std::to_string(k));
    kind = k;
    return std::exchange(codes, u"");
  }
  void StoreScanOptions(std::int32_t c, std::int32_t m) override {
    calls.push_back("store");
    chk = c;
    market = m;
  }
  void Research() override { calls.push_back("research"); }
  std::int32_t ViewMode() const override { return viewMode; }
  void SetViewMode(std::int32_t m) override {
    calls.push_back("view " + std::to_string(m));
    viewMode = m;
  }
  void PostViewRebuild() override { calls.push_back("rebuild"); }
  bool HasSocket() const override { return socket; }
  void Send(const Packet& p) override {
    calls.push_back("send");
    sent.push_back(p);
  }
  // Returns a copy of the entry. A later change to the map shows only through a fresh lookup.
  std::optional<Packet> CopyMasterEntry(std::u16string_view code) const override {
    auto it = master.find(std::u16string(code));
    if (it == master.end()) return std::nullopt;
    return it->second;
  }
  std::optional<std::int32_t> MasterJnilvol(std::u16string_view code) const override {
    auto it = master.find(std::u16string(code));
    if (it == master.end()) return std::nullopt;
    return it->second.GetIntValue(tag::JNILVOL);
  }
  std::optional<std::u16string> NewestRecentCode() const override {
    if (recent.empty()) return std::nullopt;
    return recent.back().GetValue(tag::SHCODE);
  }
  void AddRecentStock(const Packet& stock) override {
    calls.push_back("recent");
    recent.push_back(stock);
  }
  void PostSelectToSelf(const Packet& stock) override { selfPosts.push_back(stock); }
};

// Builds a 3002 stock packet in market 2, adding JNILVOL only when one is given.
Packet Stock(const char16_t* code, const char16_t* name, const char16_t* jnilvol = nullptr) {
  Packet p(3002);
  p.AddValue(tag::SHCODE, code);
  p.AddValue(tag::HNAME, name);
  p.AddValue(tag::MARKET, u"2");
  if (jnilvol != nullptr) p.AddValue(tag::JNILVOL, jnilvol);
  return p;
}

// Starting kind, connection state and clicked kind, with the exact request text expected, the
// pressed face and the kind afterwards.
struct ModeCase {
  std::int32_t before;
  bool socket;
  std::int32_t click;
  const char16_t* request;  // null: nothing sent
  ScanModeButton pressed;
  std::int32_t after;
};

class TopBarModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(TopBarModes, SwitchSendsAndPressesExactlyTheKind) {
  const ModeCase& c = GetParam();
  FakeHost host;
  host.kind = c.before;
  host.socket = c.socket;
  TopBarLogic bar(host);
  bar.SetMode(c.click, 2, 1);
  EXPECT_EQ(host.kind, c.after);
  EXPECT_EQ(bar.Faces().mode, c.pressed);
  if (c.request == nullptr) {
    EXPECT_TRUE(host.sent.empty());
  } else {
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].GetText(), c.request);
  }
  // Only a click on a different kind touches the host at all.
  if (c.before != c.click) {
    // The view lets go of its records before they are deleted.
    ASSERT_GE(host.calls.size(), 2u);
    EXPECT_EQ(host.calls[0], "clear");
    EXPECT_EQ(host.calls[1], "switch " + std::to_string(c.click));
  } else {
    EXPECT_TRUE(host.calls.empty());
  }
}

// Rows cover a plain switch, a repeat click, a switch without a socket (switches but sends
// nothing) and 3008, which shows the kCurrent face without any switch.
INSTANTIATE_TEST_SUITE_P(
    Cases, TopBarModes,
    ::testing::Values(
        ModeCase{3007, true, 3004,
                 u"<PKT><GBN>3014</GBN><P_SHCODES>000020|005930|</P_SHCODES><IDX>3004</IDX>"
                 u"<MARKET>2</MARKET><CHK>1</CHK></PKT>",
                 ScanModeButton::kSky, 3004},
        ModeCase{3004, true, 3004, nullptr, ScanModeButton::kSky, 3004},
        ModeCase{3004, true, 3006,
                 u"<PKT><GBN>3014</GBN><P_SHCODES>000020|005930|</P_SHCODES><IDX>3006</IDX>"
                 u"<MARKET>2</MARKET><CHK>1</CHK></PKT>",
                 ScanModeButton::kSoc, 3006},
        ModeCase{3005, true, 3007,
                 u"<PKT><GBN>3014</GBN><P_SHCODES>000020|005930|</P_SHCODES><IDX>3007</IDX>"
                 u"<MARKET>2</MARKET><CHK>1</CHK></PKT>",
                 ScanModeButton::kCurrent, 3007},
        ModeCase{3007, false, 3005, nullptr, ScanModeButton::kBox, 3005},
        ModeCase{3008, true, 3008, nullptr, ScanModeButton::kCurrent, 3008}));

// The market filter and the check box store their options and take the
// view's re-search road (which turns a past-time result into the current
// scan); they switch and send nothing themselves.
TEST(TopBarOptions, MarketAndCheckStoreTheOptionsAndReSearch) {
  FakeHost host;
  TopBarLogic bar(host);
  // Passes the market and the check state. The chk 1 matches the default, so only the market
  // visibly changes here.
  bar.MarketChange(0, 1);
  EXPECT_EQ((std::vector<std::string>{"store", "research"}), host.calls);
  EXPECT_EQ(host.market, 0);
  EXPECT_EQ(host.chk, 1);
  EXPECT_TRUE(host.sent.empty());

  // The check box (already flipped by the toolkit) gives its new state.
  bar.MarketChange(0, 0);
  EXPECT_EQ(host.chk, 0);

  // Without a connection the same: the options are kept, the re-search
  // only discards.
  host.socket = false;
  host.calls.clear();
  bar.MarketChange(1, 1);
  EXPECT_EQ((std::vector<std::string>{"store", "research"}), host.calls);
  EXPECT_EQ(host.market, 1);
}

TEST(TopBarFaces, ClicksBeforeTheStartStateLeaveFacesOfTheKindAndMode) {
  FakeHost host;
  TopBarLogic bar(host);
  // The defaults give the start picture.
  EXPECT_EQ(bar.Faces(), (TopBarFaces{ScanModeButton::kCurrent, true}));
  bar.SetMode(3007, 2, 1);  // the current kind again
  EXPECT_EQ(bar.Faces(), (TopBarFaces{ScanModeButton::kCurrent, true}));
  bar.SetMode(3004, 2, 1);
  EXPECT_EQ(bar.Faces(), (TopBarFaces{ScanModeButton::kSky, true}));
  // Mode 1 turns the second face off while the scan button stays.
  bar.SwitchView(1);
  EXPECT_EQ(bar.Faces(), (TopBarFaces{ScanModeButton::kSky, false}));
  // TILE while tiles show, GRID while the grid shows: the view still rebuilds.
  host.calls.clear();
  bar.SwitchView(1);
  EXPECT_EQ((std::vector<std::string>{"rebuild"}), host.calls);
}

TEST(TopBarSelection, JnilvolFromTheMasterWhenDrawnElseThePacketElseNone) {
  FakeHost host;
  host.master.emplace(u"005930", Stock(u"005930", u"삼성전자", u"200,000"));
  TopBarLogic bar(host);
  // With no stock chosen the lookup gives 0.
  EXPECT_EQ(bar.MasterJnilvol(), 0) << "no stock chosen yet";

  // A packet with JNILVOL that the master lacks stands for itself.
  bar.SelectStock(Stock(u"000020", u"동화약품", u"1234"));
  EXPECT_EQ(bar.MasterJnilvol(), 1234);
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(host.sent[0].GetText(),
            u"<PKT><GBN>3003</GBN><SHCODE>000020</SHCODE><P_SHOCODE></P_SHOCODE>"
            u"<MARKET>2</MARKET><SOC>1</SOC><YUL>1</YUL></PKT>");

  // The master knows this code, so its 200,000 wins. The request names 000020, the earlier choice,
  // as the previous code.
  bar.SelectStock(Stock(u"005930", u"삼성전자"));  // a recent entry
  EXPECT_EQ(bar.MasterJnilvol(), 200000);
  EXPECT_EQ(host.sent[1].GetValue(tag::P_SHOCODE), u"000020");
  // A master refresh after the choice is what the strip reads next.
  host.master.at(u"005930").SetValue(tag::JNILVOL, u"300000");
  EXPECT_EQ(bar.MasterJnilvol(), 300000);
  // So is it for a chosen copy of the master entry.
  bar.SelectStock(Stock(u"005930", u"삼성전자", u"200,000"));
  EXPECT_EQ(bar.MasterJnilvol(), 300000);

  // Neither the master nor the packet has JNILVOL, so the lookup gives 0.
  bar.SelectStock(Stock(u"999999", u"없는종목"));
  EXPECT_EQ(bar.MasterJnilvol(), 0);

  // The same stock again asks again, naming itself as the previous one.
  bar.SelectStock(Stock(u"999999", u"없는종목"));
  EXPECT_EQ(host.sent.back().GetValue(tag::P_SHOCODE), u"999999");
  EXPECT_EQ(host.sent.back().GetValue(tag::SHCODE), u"999999");
  // Each of the five selections with a socket added one recent entry, including the repeat.
  EXPECT_EQ(host.recent.size(), 5u);
}

TEST(TopBarSelection, WithoutASocketNothingIsSentAndTheRecentListStays) {
  FakeHost host;
  host.socket = false;
  TopBarLogic bar(host);
  bar.SelectStock(Stock(u"000020", u"동화약품", u"500"));
  EXPECT_EQ(bar.MasterJnilvol(), 500);
  EXPECT_TRUE(host.sent.empty());
  EXPECT_TRUE(host.recent.empty());
  // The previous code is kept only when a request goes out.
  EXPECT_TRUE(bar.PreviousCode().empty());
}

TEST(TopBarLogin, ReselectsTheNewestRecentStockOnlyWhenTheMasterKnowsIt) {
  FakeHost host;
  TopBarLogic bar(host);
  // With no recent entry, nothing is reselected.
  bar.LoginEvent();
  EXPECT_TRUE(host.selfPosts.empty());

  host.recent.push_back(Stock(u"000020", u"동화약품"));
  host.recent.push_back(Stock(u"005930", u"삼성전자"));
  // The newest recent stock is the last one pushed, 005930, which the master does not yet hold.
  bar.LoginEvent();
  EXPECT_TRUE(host.selfPosts.empty());  // not in the master

  host.master.emplace(u"005930", Stock(u"005930", u"삼성전자", u"7"));
  bar.LoginEvent();
  ASSERT_EQ(host.selfPosts.size(), 1u);
  EXPECT_EQ(host.selfPosts[0].GetValue(tag::JNILVOL), u"7");  // the master entry itself
  // Reselection goes through a post to itself, never a direct send.
  EXPECT_TRUE(host.sent.empty());
}

// A quote snapshot and JNILVOL, with the expected strip texts and, when coloured, the sign colour.
struct StripCase {
  QuoteSnapshot quote;
  std::int32_t jnilvol;
  const char16_t* change;
  const char16_t* rate;
  const char16_t* volume;
  const char16_t* ratio;
  bool coloured;
  StripColour colour;
};

class QuoteStripTable : public ::testing::TestWithParam<StripCase> {};

TEST_P(QuoteStripTable, TextsAndColours) {
  const StripCase& c = GetParam();
  const QuoteStripTexts t = MakeQuoteStripTexts(c.quote, c.jnilvol);
  EXPECT_EQ(t.change, c.change);
  EXPECT_EQ(t.rate, c.rate);
  EXPECT_EQ(t.volume, c.volume);
  EXPECT_EQ(t.ratio, c.ratio);
  EXPECT_EQ(t.signColoured, c.coloured);
  if (c.coloured) {
    EXPECT_EQ(t.signColour, c.colour);
  }
}

constexpr StripColour kRed{231, 17, 14};
constexpr StripColour kBlue{30, 40, 235};

// The ratio is volume over JNILVOL times 100 (50000 / 200000 gives 25.00), and a zero JNILVOL
// leaves it blank. Signs 1, 2 and 0 are red and 4 and 5 blue. Sign 3 is uncoloured and shows a
// zero volume as a space, and 0.001 rounds to 0.00%.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuoteStripTable,
    ::testing::Values(
        StripCase{{1, 100, 1.5, 10100, 50000}, 200000, u"\u2191100", u"+1.50%", u"50,000",
                  u"25.00\uFF05", true, kRed},
        StripCase{{2, 100, 1.5, 10100, 50000}, 0, u"\u25B2100", u"+1.50%", u"50,000", u"", true,
                  kRed},
        StripCase{{3, 0, 0.0, 10000, 0}, 0, u"  ", u"0.00%", u" ", u"", false, {}},
        StripCase{{4, -225, -2.25, 9775, 10}, 100, u"\u2193225", u"-2.25%", u"10", u"10.00\uFF05",
                  true, kBlue},
        StripCase{{5, -225, -2.25, 9775, 10}, 0, u"\u25BC225", u"-2.25%", u"10", u"", true, kBlue},
        StripCase{{0, 0, 0.001, 10000, 10}, 0, u"  ", u"0.00%", u"10", u"", true, kRed}));

TEST(QuoteStrip, PriceHasCommasAndNoSign) {
  // Even with a falling sign 4, the price carries no mark, only thousands commas.
  EXPECT_EQ(MakeQuoteStripTexts({4, -10, -0.1, 1234567, 1}, 0).price, u"1,234,567");
}

}  // namespace
}  // namespace yul

/*
 * Tests CPacketDispatcher installed in a CDataManager whose poster is a recorder and whose main,
 * top-bar, scan-result and book windows are fixed handles. Each test builds packets and hands them
 * to the manager's Dispatch. It then checks the posts, as target:message:wParam:lParam strings
 * made by Ev, and the session data the manager keeps, read through the Locked accessors while
 * DispatchMutex is held. Login supplies the groups, alarms, closing list, market states and memos
 * that later tests rely on.
 */
#include "session/packet_dispatcher.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/text.h"
#include "platform/core/text_number.h"
#include "session/alm_prc_data.h"
#include "session/cpkt_lines.h"
#include "session/data_manager.h"
#include "session/kj_data.h"
#include "session/payload_codec.h"
#include "session/protocol.h"
#include "session/window_messages.h"
#include "support/message_recorder.h"
#include "support/temp_dir.h"

namespace yul {
namespace {

namespace fs = std::filesystem;

// Only the numbers of these handles appear in the expected post strings; what matters is that they
// differ from one another.
constexpr WindowHandle kMain = 1, kTop = 2, kKJ = 3, kHoga = 4, kTile = 50;

using ScratchDir = test::TempDir;

using RecordingPoster = test::MessageRecorder;

// This must give the same text as the recorder's Summary, because the tests compare the two lists
// directly; msg defaults to the packet event message.
std::string Ev(WindowHandle target, std::uintptr_t w, std::intptr_t l, std::uint32_t msg = UM_PACKET_EVENT) {
  return std::to_string(target) + ":" + std::to_string(msg) + ":" + std::to_string(w) + ":" + std::to_string(l);
}

// Values are added in list order, and that is the order they take in GetText.
Packet Make(std::int32_t code, std::initializer_list<std::pair<std::u16string_view, std::u16string>> values) {
  Packet p(code);
  for (const auto& [t, v] : values) p.AddValue(t, v);
  return p;
}

// Builds a quote line at the given price for the given code; it serves both as a scan result's
// CPKT and as a price push's DATA.
std::u16string Quote(std::int32_t price, std::u16string code = u"005930") {
  test::QuoteFields f;
  f.price = price;
  f.code = std::move(code);
  return f.Line();
}

class DispatcherTest : public ::testing::Test {
 protected:
  DispatcherTest() : dm_(dir_.path()) {
    dm_.SetPoster(&poster_);
    dm_.SetMainWindow(kMain);
    dm_.SetTopBar(kTop);
    dm_.SetKJView(kKJ);
    dm_.SetHogaView(kHoga);
    dm_.SetDispatcher(std::make_unique<CPacketDispatcher>(dm_, test::LibraryDecoderForTests()));
  }

  void Dispatch(Packet p) { dm_.Dispatch(p); }

  // The packet code is the search kind itself, and only the kind currently scanned for makes a
  // record.
  Packet ScanResult(std::int32_t kind, std::u16string code, std::int32_t price = 71200) {
    return Make(kind, {{tag::SHCODE, code}, {tag::HNAME, u"삼성전자"}, {tag::MARKET, u"1"},
                       {tag::CPKT, Quote(price, code)}, {tag::PRC, u"71000"}, {tag::YUL_YMD, u"1,2,3"}});
  }

  // The second ALM line starts with "|", and MEMO joins its entries with $@$ while holding a $ and
  // an @ inside a memo, so every login feeds these parsing edge cases.
  Packet Login(std::u16string rtn = u"OK") {
    return Make(gbn::kLogin,
                {{tag::RTN, rtn},
                 {tag::DT, u"20240105093000"},
                 {tag::JIF, u"1|21\n7|3\n"},
                 {tag::MYS, u"1|2|관심|005930,000660\n2|1|단기|035720"},
                 {tag::ALM, u"7|005930|20240105090000|71300|20240105091000|71100\n|8|000660|d|120000|d1|119000"},
                 {tag::JONGA, u"005930|1|20240104\n000660|2|20240104"},
                 {tag::MEMO, test::EncodePayload(u"005930목표 $72,000 @ 3분기$@$$@$000660메모2$@$035720")}});
  }

  // Looks the code up while holding the dispatch mutex, and returns null when the stock has no
  // record.
  CKJData* Record(std::u16string_view code) {
    CMyLock lock(dm_.DispatchMutex());
    auto& r = dm_.ScanResultsLocked();
    auto it = r.find(code);
    return it == r.end() ? nullptr : it->second.get();
  }

  ScratchDir dir_;
  RecordingPoster poster_;
  CDataManager dm_;
};

TEST_F(DispatcherTest, LoginReplyFillsTheSessionDataAndAnnouncesTheFirstLogin) {
  // RTN is matched without regard to case: Ok is accepted here, as ok is in a later test.
  Dispatch(Login(u"Ok"));
  // The first login posts lParam 1 to the top bar and to the scan-result view; a later login posts
  // 0.
  EXPECT_EQ(poster_.Summary(), (std::vector<std::string>{Ev(kTop, 1, 1), Ev(kKJ, 1, 1)}));
  EXPECT_FALSE(dm_.IsFirstLogin());
  EXPECT_TRUE(dm_.HasServerTime());
  EXPECT_EQ(dm_.GetMarketState(1), 21);
  EXPECT_EQ(dm_.GetMarketState(7), 3);
  CMyLock lock(dm_.DispatchMutex());
  const auto& groups = dm_.StockGroupsLocked();
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0]->GetText(),
            u"<PKT><GBN>3009</GBN><SEQ>1</SEQ><SRT>2</SRT><GRP>관심</GRP><SHCODES>005930,000660</SHCODES></PKT>");
  auto& alarms = dm_.AlarmPricesLocked();
  ASSERT_EQ(alarms.size(), 2u);
  EXPECT_EQ(alarms.at(u"005930")->PRC, 71300);
  EXPECT_EQ(alarms.at(u"000660")->PRC1, 119000);  // leading "|" shifts nothing
  const auto& closing = dm_.ClosingListLocked();
  ASSERT_EQ(closing.size(), 2u);
  EXPECT_EQ(closing[1]->GetText(), u"<PKT><GBN>3020</GBN><SHCODE>000660</SHCODE><SRT>2</SRT><DT>20240104</DT></PKT>");
  // Cut only at "$@$": a "$" or "@" inside a memo stays; an empty entry is
  // skipped; an entry of only a code gives an empty memo.
  auto& memos = dm_.MemosLocked();
  EXPECT_EQ(memos.size(), 3u);
  EXPECT_EQ(memos.at(u"005930"), u"목표 $72,000 @ 3분기");
  EXPECT_EQ(memos.at(u"000660"), u"메모2");
  EXPECT_EQ(memos.at(u"035720"), u"");
}

TEST_F(DispatcherTest, SecondLoginAppendsAgainAndKeepsTheFiredAlarms) {
  Dispatch(Login());
  {
    CMyLock lock(dm_.DispatchMutex());
    // Marks the alarm as fired, to show that a second login does not reset it.
    dm_.AlarmPricesLocked().at(u"005930")->firstFired = 1;
  }
  poster_.Clear();
  Dispatch(Login());
  EXPECT_EQ(poster_.Summary(), (std::vector<std::string>{Ev(kTop, 1, 0), Ev(kKJ, 1, 0)}));
  CMyLock lock(dm_.DispatchMutex());
  // The closing list is appended to rather than replaced: two entries per login make four.
  EXPECT_EQ(dm_.ClosingListLocked().size(), 4u);
  EXPECT_EQ(dm_.StockGroupsLocked().size(), 2u);  // MYS longer than 5: replaced
  EXPECT_EQ(dm_.AlarmPricesLocked().size(), 2u);
  EXPECT_EQ(dm_.AlarmPricesLocked().at(u"005930")->firstFired, 1);
}

TEST_F(DispatcherTest, ShortGroupListKeepsTheOldGroups) {
  Dispatch(Login());
  Dispatch(Make(gbn::kLogin, {{tag::RTN, u"ok"}, {tag::MYS, u"3|3|a"}}));
  CMyLock lock(dm_.DispatchMutex());
  // The MYS text 3|3|a is 5 characters, not longer than 5, so its one group is added to the two
  // kept from the first login.
  EXPECT_EQ(dm_.StockGroupsLocked().size(), 3u);
}

// Codes whose whole effect is what they post.
struct PostCase {
  const char* name;
  std::u16string text;
  std::vector<std::string> posts;
};

class DispatcherPosts : public DispatcherTest, public ::testing::WithParamInterface<PostCase> {};

TEST_P(DispatcherPosts, PostsExactlyThis) {
  Dispatch(Packet(std::u16string_view(GetParam().text)));
  EXPECT_EQ(poster_.Summary(), GetParam().posts);
}

// A refused or missing RTN posts lParam 0 to the main window, and a group list posts only when its
// IDX is 3009. The minute event, an unknown code, an index push and an alarm update for a stock
// with no alarm post nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, DispatcherPosts,
    ::testing::Values(
        PostCase{"LoginRefused", u"<PKT><GBN>1</GBN><RTN>NO</RTN><JIF>1|21</JIF></PKT>", {Ev(kMain, 1, 0)}},
        PostCase{"LoginWithoutRtn", u"<PKT><GBN>1</GBN><JIF>1|21</JIF></PKT>", {Ev(kMain, 1, 0)}},
        PostCase{"ScanEnd", u"<PKT><GBN>3014</GBN><END>5</END><DT>20240105093000</DT></PKT>", {Ev(kKJ, 3014, 5)}},
        PostCase{"GroupList", u"<PKT><GBN>3023</GBN><IDX>3009</IDX><DATA>1|9|g|005930</DATA></PKT>",
                 {Ev(kKJ, 3023, 3009)}},
        PostCase{"GroupListOfAnotherKind", u"<PKT><GBN>3023</GBN><IDX>3010</IDX><DATA>1|9|g|a</DATA></PKT>", {}},
        PostCase{"MinuteEvent", u"<PKT><GBN>999</GBN><EVT>MINUTE</EVT><DT>202401050931</DT></PKT>", {}},
        PostCase{"UnknownCode", u"<PKT><GBN>4242</GBN></PKT>", {}},
        PostCase{"IndexPush", u"<PKT><GBN>2002</GBN><RES>JISU</RES><UPCODE>001</UPCODE></PKT>", {}},
        PostCase{"AlarmUpdateWithoutEntry",
                 u"<PKT><GBN>3010</GBN><SEQ>3</SEQ><SHCODE>999999</SHCODE><PRC>1</PRC></PKT>", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DispatcherTest, LoginRefusalChangesNothing) {
  // A refusal applies none of the packet's other fields: market state and server time stay unset,
  // and the next login still counts as the first.
  Dispatch(Make(gbn::kLogin, {{tag::RTN, u"FAIL"}, {tag::JIF, u"1|21"}, {tag::DT, u"20240105093000"}}));
  EXPECT_TRUE(dm_.IsFirstLogin());
  EXPECT_FALSE(dm_.GetMarketState(1).has_value());
  EXPECT_FALSE(dm_.HasServerTime());
}

TEST_F(DispatcherTest, MinuteEventSetsTheStampAndServerTimeOnlyForMinute) {
  // EVT must be exactly MINUTE; the lowercase form sets neither the scan stamp nor the server
  // time.
  Dispatch(Make(gbn::kServerEvent, {{tag::EVT, u"minute"}, {tag::DT, u"x"}, {tag::SVRTIME, u"20240105093100"}}));
  EXPECT_EQ(dm_.GetScanTimeStamp(), u"");
  EXPECT_FALSE(dm_.HasServerTime());
  Dispatch(Make(gbn::kServerEvent, {{tag::EVT, u"MINUTE"}, {tag::DT, u"202401050931"}, {tag::SVRTIME, u"20240105093100"}}));
  EXPECT_EQ(dm_.GetScanTimeStamp(), u"202401050931");
  EXPECT_TRUE(dm_.HasServerTime());
}

TEST_F(DispatcherTest, RealTimeMarketStateAndIndexSnapshots) {
  Dispatch(Make(gbn::kRealTime, {{tag::RES, u"JIF"}, {tag::DATA, u"1|61"}}));
  EXPECT_EQ(dm_.GetMarketState(1), 61);
  // Only RES JIF in upper case counts as a market-state push.
  Dispatch(Make(gbn::kRealTime, {{tag::RES, u"jif"}, {tag::DATA, u"1|5"}}));  // not a market-state push
  EXPECT_EQ(dm_.GetMarketState(1), 61);

  Dispatch(Make(gbn::kRealTime, {{tag::RES, u"JISU"}, {tag::UPCODE, u"001"}, {tag::DATA, u"2650.5%"}}));
  Dispatch(Make(gbn::kRealTime, {{tag::RES, u"JISU"}, {tag::UPCODE, u"001"}, {tag::DATA, u"2651.0"}}));
  // Each JISU push replaces the snapshot kept for its UPCODE, so 001 holds the second DATA; the
  // lowercase jisu push stores nothing.
  Dispatch(Make(gbn::kRealTime, {{tag::RES, u"jisu"}, {tag::UPCODE, u"101"}, {tag::DATA, u"850"}}));
  auto snap = dm_.CopyIndexSnapshot(u"001");
  ASSERT_TRUE(snap.has_value());
  EXPECT_EQ(snap->GetValue(tag::DATA), u"2651.0");
  EXPECT_FALSE(dm_.CopyIndexSnapshot(u"101").has_value());
}

TEST_F(DispatcherTest, PricePushUpdatesTheRecordAndNotifiesByViewMode) {
  Dispatch(ScanResult(search_kind::kDefault, u"005930"));
  CKJData* rec = Record(u"005930");
  ASSERT_NE(rec, nullptr);
  const auto push = [&](std::int32_t price, std::u16string res = u"CPRC") {
    return Make(gbn::kRealTime, {{tag::RES, res}, {tag::STKCD, u"005930"}, {tag::DATA, Quote(price)}});
  };

  // Tiles, no tile bound: nothing to tell.
  Dispatch(push(71500));
  EXPECT_TRUE(poster_.Summary().empty());
  {
    CMyLock lock(dm_.DispatchMutex());
    // The record's quote is updated even when nothing is posted.
    EXPECT_EQ(rec->quote->price, 71500);
  }
  // Tiles with a tile: the scan-result view is told which tile, by handle.
  rec->tile.store(kTile);
  Dispatch(push(71600, u"cprc"));
  ASSERT_EQ(poster_.Summary(), std::vector<std::string>{Ev(kKJ, 2002, 0)});
  ASSERT_TRUE(poster_.got[0].Payload<TileQuoteNotice>() != nullptr);
  // The tile handle travels in the payload, and lParam stays 0.
  EXPECT_EQ(poster_.got[0].Payload<TileQuoteNotice>()->tile, kTile);
  poster_.Clear();
  // Grid: the record itself.
  dm_.SetViewMode(1);
  Dispatch(push(71700));
  // In grid mode, the record's own address is the lParam.
  EXPECT_EQ(poster_.Summary(), std::vector<std::string>{Ev(kKJ, 2002, reinterpret_cast<std::intptr_t>(rec))});
  poster_.Clear();
  // A push for a stock without a record or alarm changes nothing.
  Dispatch(Make(gbn::kRealTime, {{tag::RES, u"CPRC"}, {tag::STKCD, u"111111"}, {tag::DATA, Quote(1, u"111111")}}));
  EXPECT_TRUE(poster_.Summary().empty());
}

TEST_F(DispatcherTest, PricePushReachingAnAlarmPostsTheNoticeOnce) {
  Dispatch(Login());
  poster_.Clear();
  const auto push = [&](std::int32_t price) {
    return Make(gbn::kRealTime, {{tag::RES, u"CPRC"}, {tag::STKCD, u"005930"}, {tag::DATA, Quote(price)}});
  };
  // The alarm price from the login is 71300. A push at 71200 stays below it, the first 71300 posts
  // one UM_ALARM_HIT to the book view, and the repeat posts nothing.
  Dispatch(push(71200));
  Dispatch(push(71300));
  Dispatch(push(71300));
  ASSERT_EQ(poster_.Summary(), std::vector<std::string>{Ev(kHoga, 0, 0, UM_ALARM_HIT)});
  ASSERT_NE(poster_.got[0].packet, nullptr);
  EXPECT_EQ(poster_.got[0].packet->GetText(),
            u"<PKT><GBN>0</GBN><IDX>3010</IDX><SHCODE>005930</SHCODE><PRC>71300</PRC></PKT>");
}

TEST_F(DispatcherTest, StockMasterIsDecodedAndAKnownStockKeepsItsObject) {
  const std::u16string a = u"<PKT><GBN>3002</GBN><SHCODE>005930</SHCODE><HNAME>삼성전자</HNAME><KPRC>71000</KPRC></PKT>";
  const std::u16string b = u"<PKT><GBN>3002</GBN><SHCODE>000660</SHCODE><HNAME>하이닉스 10%</HNAME></PKT>";
  // The payload holds two entries, an empty line and a packet without SHCODE. Only the two entries
  // are kept, and the % in a name becomes the fullwidth ％.
  Dispatch(Make(gbn::kStockMaster, {{tag::DATA, test::EncodePayload(a + u"\n" + b + u"\n\n<PKT>no code</PKT>")}}));
  Packet* first;
  {
    CMyLock lock(dm_.DispatchMutex());
    EXPECT_EQ(dm_.StockMasterLocked().size(), 2u);
    EXPECT_EQ(dm_.StockNamesLocked().size(), 2u);
    first = dm_.FindMasterEntryLocked(u"005930");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(dm_.FindMasterEntryLocked(u"000660")->GetValue(tag::HNAME), u"하이닉스 10％");
  }
  const std::u16string a2 = u"<PKT><GBN>3002</GBN><SHCODE>005930</SHCODE><HNAME>삼성전자</HNAME><KPRC>72000</KPRC></PKT>";
  Dispatch(Make(gbn::kStockMaster, {{tag::DATA, test::EncodePayload(a2)}}));
  CMyLock lock(dm_.DispatchMutex());
  // An update for a known code changes the existing object in place: the address is the same, KPRC
  // is new and no extra name is added.
  EXPECT_EQ(dm_.FindMasterEntryLocked(u"005930"), first);
  EXPECT_EQ(first->GetIntValue(tag::KPRC), 72000);
  EXPECT_EQ(dm_.StockNamesLocked().size(), 2u);
  // A payload that does not decode adds nothing.
  Dispatch(Make(gbn::kStockMaster, {{tag::DATA, u"@@not encoded@@"}}));
  EXPECT_EQ(dm_.StockMasterLocked().size(), 2u);
}

TEST_F(DispatcherTest, ScanResultsMakeRecordsOnlyForTheCurrentKind) {
  Dispatch(Login());  // memos
  Dispatch(ScanResult(search_kind::kDefault, u"005930"));
  Dispatch(ScanResult(search_kind::kRising, u"000660"));                                // another kind
  Dispatch(Make(search_kind::kDefault, {{tag::SHCODE, u"035720"}, {tag::HNAME, u"x"}}));  // no CPKT
  Dispatch(Make(search_kind::kDefault, {{tag::SHCODE, u""}, {tag::CPKT, Quote(1)}}));   // no code
  // kRising is not the current kind, 035720 has no CPKT, and the last packet has an empty code, so
  // only 005930 gets a record.
  ASSERT_NE(Record(u"005930"), nullptr);
  EXPECT_EQ(Record(u"000660"), nullptr);
  EXPECT_EQ(Record(u"035720"), nullptr);
  {
    CMyLock lock(dm_.DispatchMutex());
    EXPECT_EQ(dm_.ScanResultsLocked().size(), 1u);
    // The record picks up the memo stored by the earlier login.
    EXPECT_EQ(Record(u"005930")->memo, u"목표 $72,000 @ 3분기");
  }
  // A second packet of the same stock updates the same record.
  CKJData* rec = Record(u"005930");
  Dispatch(ScanResult(search_kind::kDefault, u"005930", 70000));
  EXPECT_EQ(Record(u"005930"), rec);
  CMyLock lock(dm_.DispatchMutex());
  EXPECT_EQ(rec->quote->price, 70000);
}

TEST_F(DispatcherTest, GroupAndAlarmUpdatesOfAnyKind) {
  Dispatch(Login());
  // The 3023 list's fields are SRT, SEQ, name and codes, so these groups have SEQ 0, 5 and 6.
  Dispatch(Make(gbn::kGroupList, {{tag::IDX, u"3009"}, {tag::DATA, u"1|0|전체|a\n2|5|다섯|b\n3|6|여섯|c"}}));
  poster_.Clear();
  // Groups with SEQ 0 or the packet's SEQ take the packet's text.
  const std::u16string update = u"<PKT><GBN>3009</GBN><SEQ>5</SEQ><SRT>2</SRT><GRP>새이름</GRP><SHCODES>005930</SHCODES></PKT>";
  Dispatch(Packet(std::u16string_view(update)));
  // There is one post to the top bar for each group replaced: the SEQ 0 and SEQ 5 groups, hence
  // two.
  EXPECT_EQ(poster_.Summary(), (std::vector<std::string>{Ev(kTop, 3014, 3009), Ev(kTop, 3014, 3009)}));
  {
    CMyLock lock(dm_.DispatchMutex());
    const auto& g = dm_.StockGroupsLocked();
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0]->GetText(), update);
    EXPECT_EQ(g[1]->GetText(), update);
    EXPECT_EQ(g[2]->GetValue(tag::GRP), u"여섯");
    // The list of 3023 reads SRT first.
    EXPECT_EQ(g[2]->GetText(), u"<PKT><GBN>3009</GBN><SRT>3</SRT><SEQ>6</SEQ><GRP>여섯</GRP><SHCODES>c</SHCODES></PKT>");
  }
  poster_.Clear();
  Dispatch(Make(gbn::kAlarmUpdate, {{tag::SEQ, u"9"}, {tag::SHCODE, u"005930"}, {tag::PRC, u"80000"}}));
  // An alarm update posts 3014 with lParam 3010, sets PRC, and takes SEQ as the entry's IDX.
  EXPECT_EQ(poster_.Summary(), std::vector<std::string>{Ev(kTop, 3014, 3010)});
  CMyLock lock(dm_.DispatchMutex());
  EXPECT_EQ(dm_.AlarmPricesLocked().at(u"005930")->PRC, 80000);
  EXPECT_EQ(dm_.AlarmPricesLocked().at(u"005930")->IDX, 9);
}

TEST_F(DispatcherTest, BusinessDatesScanEndAndYulYmd) {
  Dispatch(Make(gbn::kBusinessDates, {{tag::DATA, u"20240105 금\n\n20240104\n"}}));
  // Each non-empty line gives its first token, and the first of these becomes the business date.
  EXPECT_EQ(dm_.GetBusinessDate(), 20240105);
  EXPECT_EQ(dm_.CopyBusinessDates(), (std::vector<std::u16string>{u"20240105", u"20240104"}));
  Dispatch(Make(gbn::kBusinessDates, {{tag::DATA, u""}}));
  EXPECT_TRUE(dm_.CopyBusinessDates().empty());
  // An empty DATA clears the list but keeps the business date already set.
  EXPECT_EQ(dm_.GetBusinessDate(), 20240105);

  Dispatch(Make(gbn::kScanEnd, {{tag::END, u"1"}, {tag::DT, u"20240105093045"}}));
  // The scan-end packet's DT becomes the scan time stamp.
  EXPECT_EQ(dm_.GetScanTimeStamp(), u"20240105093045");

  Dispatch(ScanResult(search_kind::kDefault, u"005930"));
  Dispatch(ScanResult(search_kind::kDefault, u"000660"));
  Record(u"000660")->tile.store(kTile);
  poster_.Clear();
  Dispatch(Make(gbn::kYulYmdUpdate, {{tag::DATA, u"005930|9,9\n000660|4,4\n|7\n999999|1"}}));
  // Lines with an empty code, or with a code that has no record, are skipped. Both records take
  // their new YUL_YMD, but only the one bound to a tile posts, to that tile's handle with wParam
  // 3024.
  EXPECT_EQ(poster_.Summary(), std::vector<std::string>{Ev(kTile, 3024, 0)});
  CMyLock lock(dm_.DispatchMutex());
  EXPECT_EQ(Record(u"005930")->YUL_YMD, u"9,9");
  EXPECT_EQ(Record(u"000660")->YUL_YMD, u"4,4");
}

TEST_F(DispatcherTest, UnknownCodesAreMarkedAndIgnored) {
  for (std::int32_t code : {0, 3003, 4242}) {
    Packet p(code);
    dm_.Dispatch(p);
    // Codes the dispatcher does not handle, 3003 among them, are marked in the packet itself with
    // kUnknownCodeMark under ERR.
    EXPECT_EQ(p.GetValue(tag::ERR), kUnknownCodeMark);
  }
  Packet handled(gbn::kScanEnd);
  dm_.Dispatch(handled);
  EXPECT_FALSE(handled.Contains(tag::ERR));
}

}  // namespace
}  // namespace yul

// The scan-result view's logic: the requests it sends and when, the order
// of clearing the display and deleting the records, the band's time label,
// the sort bar, and where the parts lie.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "market/model/past_minutes.h"
#include "market/model/scan_request.h"
#include "market/model/scan_request_sender.h"
#include "market/model/scan_switch.h"
#include "market/model/scan_time_label.h"
#include "market/model/scan_view_layout.h"
#include "market/model/sort_bar.h"
#include "session/data_manager.h"
#include "session/kj_data.h"
#include "session/locks.h"
#include "session/protocol.h"
#include "support/temp_dir.h"
#include "tile_records.h"

namespace yul {
namespace {

// Tags come in a fixed order, GBN 3014, P_SHCODES, IDX, MARKET and CHK, and HTIME is appended only
// when a stamp is given.
TEST(ScanRequest, TagsInOrder) {
  EXPECT_EQ(MakeScanRequest(u"005930|000660|", 3007, 2, 1).GetText(),
            u"<PKT><GBN>3014</GBN><P_SHCODES>005930|000660|</P_SHCODES><IDX>3007</IDX><MARKET>2</MARKET>"
            u"<CHK>1</CHK></PKT>");
  EXPECT_EQ(MakeScanRequest(u"", 3004, 0, 0).GetText(),
            u"<PKT><GBN>3014</GBN><P_SHCODES></P_SHCODES><IDX>3004</IDX><MARKET>0</MARKET><CHK>0</CHK></PKT>");
  EXPECT_EQ(MakeScanRequest(u"005930|", 3016, 1, 1, PastMinuteStamp(u"20141215", u"10:05")).GetText(),
            u"<PKT><GBN>3014</GBN><P_SHCODES>005930|</P_SHCODES><IDX>3016</IDX><MARKET>1</MARKET><CHK>1</CHK>"
            u"<HTIME>20141215100500</HTIME></PKT>");
}

// Records each sent packet's text; connected decides what CanSend reports, letting a test cut the
// connection.
class RecordingSender : public IScanRequestSender {
 public:
  bool CanSend() const override { return connected; }
  void Send(const Packet& request) override { sent.push_back(request.GetText()); }
  bool connected = true;
  std::vector<std::u16string> sent;
};

// A data manager over a fresh folder with a few results of one kind, and the
// switch over it. The clear step records how many records still existed
// when it ran: it must run before they go.
class ScanSwitchTest : public ::testing::Test {
 protected:
  // Sets the kind and inserts count records under the dispatch mutex. Codes run 100000, 100011,
  // and so on, so each is six characters, seven with its separator.
  void Fill(std::int32_t kind, int count) {
    dm.SetSearchKind(kind);
    CMyLock lock(dm.DispatchMutex());
    for (int i = 0; i < count; ++i) {
      test::ResultSpec s;
      s.code = IntToText(100000 + 11 * i);
      // insert_or_assign replaces any record already under the same code.
      dm.ScanResultsLocked().insert_or_assign(s.code, std::shared_ptr<CKJData>(test::MakeRecord(s)));
    }
  }
  // The result codes in the map's own order, each followed by "|".
  std::u16string MapCodes() {
    std::u16string codes;
    CMyLock lock(dm.DispatchMutex());
    // Built in the map's iteration order, the order the switch is expected to send the codes in.
    for (const auto& [code, record] : dm.ScanResultsLocked()) codes += code + u"|";
    return codes;
  }
  std::size_t ResultCount() {
    CMyLock lock(dm.DispatchMutex());
    return dm.ScanResultsLocked().size();
  }

  test::TempDir dir;
  // Declared before scans: members are built in declaration order, so the switch receives a
  // constructed data manager and sender.
  CDataManager dm{dir.path()};
  RecordingSender sender;
  std::vector<std::size_t> clearedWith;  // the result count at each clear
  // clearedWith gets one entry per clear, so its size also shows the clear ran exactly once.
  ScanSwitch scans{dm, sender, [this] { clearedWith.push_back(ResultCount()); }};
};

TEST_F(ScanSwitchTest, ThePickerSwitchesToThePastTimeScan) {
  Fill(search_kind::kCurrent, 5);
  // Market filter 1 and strength option 0 reach the request as MARKET 1 and CHK 0.
  dm.SetMarketFilter(1);
  dm.SetStrengthOption(0);
  const std::u16string codes = MapCodes();
  // QueryAtTime clears the display, deletes the records, switches to the past-time kind, stores
  // the stamp and sends a 3016 request naming the deleted codes.
  scans.QueryAtTime(PastMinuteStamp(u"20141215", u"10:05"));
  EXPECT_EQ(clearedWith, std::vector<std::size_t>{5});
  EXPECT_EQ(ResultCount(), 0u);
  EXPECT_EQ(dm.GetSearchKind(), search_kind::kPastTime);
  EXPECT_EQ(dm.GetPastMinute(), u"20141215100500");
  ASSERT_EQ(sender.sent.size(), 1u);
  EXPECT_EQ(sender.sent[0], u"<PKT><GBN>3014</GBN><P_SHCODES>" + codes +
                                u"</P_SHCODES><IDX>3016</IDX><MARKET>1</MARKET><CHK>0</CHK>"
                                u"<HTIME>20141215100500</HTIME></PKT>");
}

TEST_F(ScanSwitchTest, ResearchOfAPastTimeResultAsksForTheCurrentScan) {
  Fill(search_kind::kPastTime, 7);
  const std::u16string codes = MapCodes();
  // Seven six-character codes, each with its separator, make 49 characters.
  ASSERT_EQ(codes.size(), 7u * 7u);
  // Research of a past-time result goes back to the current kind and sends IDX 3007 with no HTIME.
  // MARKET 2 and CHK 1 are what the fresh data manager holds.
  scans.Research();
  EXPECT_EQ(clearedWith, std::vector<std::size_t>{7});
  EXPECT_EQ(ResultCount(), 0u);
  EXPECT_EQ(dm.GetSearchKind(), search_kind::kCurrent);
  ASSERT_EQ(sender.sent.size(), 1u);
  EXPECT_EQ(sender.sent[0], u"<PKT><GBN>3014</GBN><P_SHCODES>" + codes +
                                u"</P_SHCODES><IDX>3007</IDX><MARKET>2</MARKET><CHK>1</CHK></PKT>");
}

TEST_F(ScanSwitchTest, ResearchAsksForTheSameKindAgain) {
  Fill(search_kind::kRising, 3);
  const std::u16string codes = MapCodes();
  // Any other kind is asked for again unchanged: kRising goes out as IDX 3004.
  scans.Research();
  EXPECT_EQ(dm.GetSearchKind(), search_kind::kRising);
  ASSERT_EQ(sender.sent.size(), 1u);
  EXPECT_EQ(sender.sent[0], u"<PKT><GBN>3014</GBN><P_SHCODES>" + codes +
                                u"</P_SHCODES><IDX>3004</IDX><MARKET>2</MARKET><CHK>1</CHK></PKT>");
}

TEST_F(ScanSwitchTest, EachLoginAsksForTheCurrentScanWhateverWasShown) {
  Fill(search_kind::kNews, 2);
  const std::u16string codes = MapCodes();
  // After login the kind is reset to current whatever was shown, here news.
  scans.AfterLogin();
  EXPECT_EQ(clearedWith, std::vector<std::size_t>{2});
  EXPECT_EQ(dm.GetSearchKind(), search_kind::kCurrent);
  ASSERT_EQ(sender.sent.size(), 1u);
  EXPECT_EQ(sender.sent[0], u"<PKT><GBN>3014</GBN><P_SHCODES>" + codes +
                                u"</P_SHCODES><IDX>3007</IDX><MARKET>2</MARKET><CHK>1</CHK></PKT>");
}

TEST_F(ScanSwitchTest, WithoutAConnectionTheResultsGoAndNothingIsSent) {
  // With CanSend false the switch still clears and deletes the records, but it sends nothing, and
  // Research keeps the kind.
  sender.connected = false;
  Fill(search_kind::kPastTime, 4);
  scans.Research();
  EXPECT_EQ(clearedWith, std::vector<std::size_t>{4});
  EXPECT_EQ(ResultCount(), 0u);
  EXPECT_EQ(dm.GetSearchKind(), search_kind::kPastTime);  // the kind stays

  Fill(search_kind::kCurrent, 4);
  // QueryAtTime still switches the kind and stores the minute without a connection.
  scans.QueryAtTime(u"20141215100500");
  EXPECT_EQ(ResultCount(), 0u);
  EXPECT_EQ(dm.GetSearchKind(), search_kind::kPastTime);  // the picker still switches
  EXPECT_EQ(dm.GetPastMinute(), u"20141215100500");
  // Send returns false when the sender cannot send, and no text is recorded.
  EXPECT_FALSE(scans.Send(MakeScanRequest(u"", 3007, 2, 1)));
  EXPECT_TRUE(sender.sent.empty());
}

TEST_F(ScanSwitchTest, TheSwitchReturnsTheCodesAndClearsFirst) {
  Fill(search_kind::kCurrent, 3);
  const std::u16string codes = MapCodes();
  // SwitchSearchKind returns the deleted codes. Switching again finds the map empty and returns an
  // empty string, and neither switch sends anything.
  EXPECT_EQ(scans.SwitchSearchKind(search_kind::kBox), codes);
  EXPECT_EQ(clearedWith, std::vector<std::size_t>{3});
  EXPECT_EQ(dm.GetSearchKind(), search_kind::kBox);
  EXPECT_EQ(scans.SwitchSearchKind(search_kind::kBox), u"");
  EXPECT_TRUE(sender.sent.empty());
}

struct LabelCase {
  const char* name;
  std::int32_t kind;
  // dt is the scan answer's stamp and htime the past-time request's stamp; label is month/day
  // hour:minute.
  const char16_t* dt;
  const char16_t* htime;
  const char16_t* label;
};

class TimeLabel : public ::testing::TestWithParam<LabelCase> {};

TEST_P(TimeLabel, ShowsMonthDayHourMinute) {
  const LabelCase& c = GetParam();
  // The current scan labels dt and the past-time scan (3016) labels htime, so 20141215103045
  // becomes 12/15 10:30. A stamp shorter than twelve characters, or an empty htime for a past-time
  // scan, gives an empty label.
  EXPECT_EQ(ScanTimeLabel(c.kind, c.dt, c.htime), c.label);
}

INSTANTIATE_TEST_SUITE_P(
    Band, TimeLabel,
    ::testing::Values(LabelCase{"current_scan", 3007, u"20141215103045", u"20141215100500", u"12/15 10:30"},
                      LabelCase{"past_time_scan", 3016, u"20141215103045", u"20141215100500", u"12/15 10:05"},
                      LabelCase{"twelve_characters", 3004, u"201412151030", u"", u"12/15 10:30"},
                      LabelCase{"no_answer_yet", 3007, u"", u"", u""},
                      LabelCase{"short_stamp", 3007, u"20141215103", u"", u""},
                      LabelCase{"past_time_before_any_request", 3016, u"20141215103045", u"", u""}),
    [](const auto& info) { return std::string(info.param.name); });

struct ClickCase {
  const char* name;
  std::vector<int> labels;  // clicked in order, from no sort
  std::int32_t key;
  std::int32_t ascending;
  std::array<Point, 3> triangle;
};

class SortBarClicks : public ::testing::TestWithParam<ClickCase> {};

TEST_P(SortBarClicks, SetKeyDirectionAndTriangle) {
  const ClickCase& c = GetParam();
  std::int32_t key = 0;
  std::int32_t ascending = 0;
  // Clicking a new label makes it the key, ascending; clicking the key's label again flips the
  // direction. So three clicks end ascending again, and the direction is not kept per label.
  for (int label : c.labels) SortBar::Click(label, key, ascending);
  EXPECT_EQ(key, c.key);
  EXPECT_EQ(ascending, c.ascending);
  ASSERT_TRUE(SortBar::HasTriangle(key));
  // The triangle is centred 14 pixels left of the label's right edge, 10 wide, between y 13 and
  // 18: label 3 ends at 191, so its centre is 177.
  EXPECT_EQ(SortBar::Triangle(key, ascending != 0), c.triangle);
}

INSTANTIATE_TEST_SUITE_P(
    Band, SortBarClicks,
    ::testing::Values(
        // 등락률 (134, 10)-(191, 28): ascending points down, descending up.
        ClickCase{"rate", {3}, 3, 1, {{{172, 13}, {182, 13}, {177, 18}}}},
        ClickCase{"rate_again", {3, 3}, 3, 0, {{{177, 13}, {182, 18}, {172, 18}}}},
        ClickCase{"rate_twice_then_name", {3, 3, 1}, 1, 1, {{{58, 13}, {68, 13}, {63, 18}}}},
        ClickCase{"three_times", {2, 2, 2}, 2, 1, {{{105, 13}, {115, 13}, {110, 18}}}},
        ClickCase{"volume_descending_then_name_then_volume", {4, 4, 1, 4}, 4, 1,
                  {{{229, 13}, {239, 13}, {234, 18}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SortBar, APointHitsOneLabelAtMost) {
  struct Hit {
    int x, y, label;
  };
  // Labels span x 20-76, 77-123, 134-190 and 191-247, with y 10 to 27 inclusive; the gap 124-133
  // and anything outside hit no label (0).
  for (const Hit h : {Hit{20, 10, 1}, Hit{76, 27, 1}, Hit{77, 15, 2}, Hit{123, 15, 2}, Hit{124, 15, 0},
                      Hit{133, 15, 0}, Hit{134, 15, 3}, Hit{190, 15, 3}, Hit{191, 15, 4}, Hit{247, 15, 4},
                      Hit{248, 15, 0}, Hit{19, 15, 0}, Hit{50, 9, 0}, Hit{50, 28, 0}}) {
    EXPECT_EQ(SortBar::LabelAt(h.x, h.y), h.label) << h.x << "," << h.y;
  }
  EXPECT_FALSE(SortBar::HasTriangle(0));
  EXPECT_FALSE(SortBar::HasTriangle(5));  // the registration date has no label
  EXPECT_EQ(SortBar::LabelText(3), u"등락률");
  std::int32_t key = 3, ascending = 0;
  // Label 0 means no label, so the click leaves key and direction as they were.
  SortBar::Click(0, key, ascending);  // no label: nothing changes
  EXPECT_EQ(key, 3);
  EXPECT_EQ(ascending, 0);
}

TEST(ScanViewLayout, PlacesBandButtonPickerAndContent) {
  // For 600 x 400 with the picker, the band takes the top 30 pixels, the picker panel the right
  // 100 below it, and the content the rest; without the picker the content takes the full width.
  const ScanViewLayout with = ScanViewLayout::Of(600, 400, true);
  EXPECT_EQ(with.band, (Rect{0, 0, 600, 30}));
  EXPECT_EQ(with.lineY, 29);
  EXPECT_EQ(with.timeLabel, (Rect{360, 8, 492, 29}));
  EXPECT_EQ(with.timeCaption, (Rect{360, 8, 416, 29}));
  EXPECT_EQ(with.timeText, (Rect{416, 6, 550, 29}));
  EXPECT_EQ(with.button, (Rect{515, 5, 590, 25}));
  EXPECT_EQ(with.content, (Rect{0, 30, 500, 400}));
  EXPECT_EQ(with.panel, (Rect{500, 30, 600, 400}));
  const ScanViewLayout without = ScanViewLayout::Of(600, 400, false);
  EXPECT_EQ(without.content, (Rect{0, 30, 600, 400}));
  EXPECT_EQ(without.panel, Rect{});
  // A view not yet sized: nothing negative.
  const ScanViewLayout tiny = ScanViewLayout::Of(20, 10, true);
  // A size smaller than the band still gives an empty content rect starting at y 30, not a
  // negative one.
  EXPECT_EQ(tiny.content, (Rect{0, 30, 0, 30}));
  // Only 3007 and 3016 show the picker, the kinds the request tests send as the current and
  // past-time scans.
  EXPECT_TRUE(ShowsPastTimePicker(3007));
  EXPECT_TRUE(ShowsPastTimePicker(3016));
  EXPECT_FALSE(ShowsPastTimePicker(3004));
  EXPECT_FALSE(ShowsPastTimePicker(3006));
}

// At its least size the view holds its time label inside the band and a
// content of the size asked for beside the picker; a pixel less it does not.
TEST(ScanViewLayout, TheLeastSizeHoldsTheLabelAndTheContent) {
  for (const bool picker : {true, false}) {
    for (const Size content : {Size{40, 50}, Size{200, 80}, Size{0, 0}}) {
      SCOPED_TRACE(testing::Message() << picker << " " << content.width << "x" << content.height);
      // Least must be exact. At that size the label starts at x >= 0 and the content is at least
      // the asked size, with a zero request counting as 1, while one pixel less in either
      // direction fails.
      const Size least = ScanViewLayout::Least(content, picker);
      const auto holds = [&](int w, int h) {
        const ScanViewLayout l = ScanViewLayout::Of(w, h, picker);
        return l.timeLabel.left >= 0 && l.content.Width() >= std::max(1, content.width) &&
               l.content.Height() >= std::max(1, content.height);
      };
      EXPECT_TRUE(holds(least.width, least.height));
      EXPECT_FALSE(holds(least.width - 1, least.height));
      EXPECT_FALSE(holds(least.width, least.height - 1));
    }
  }
}

}  // namespace
}  // namespace yul

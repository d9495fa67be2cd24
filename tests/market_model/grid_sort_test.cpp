#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "grid_record_support.h"
#include "market/model/grid_row.h"
#include "market/model/grid_sort_key.h"
#include "market/model/grid_sort_state.h"
#include "market/model/grid_title.h"
#include "platform/core/text.h"
#include "session/locks.h"

namespace yul {
namespace {

std::string Utf8(const char16_t* text) { return Utf16ToUtf8(text); }

int Compare(const char16_t* title, const test::RecordFields& a, const test::RecordFields& b) {
  const auto ra = test::MakeRecord(a), rb = test::MakeRecord(b);
  return CompareGridSortKeys(ReadGridSortKey(FindGridTitle(title), ra.get()),
                             ReadGridSortKey(FindGridTitle(title), rb.get()));
}

TEST(GridSortKeyTest, KeysOfTheTitles) {
  test::RecordFields up, down;
  up.change = 100;
  up.rate = 0.5;
  down.change = 300;
  down.rate = -1.2;
  EXPECT_LT(Compare(u"대비", down, up), 0) << "-300 < 100";
  down.change = -300;  // a change that carries its sign sorts the same
  EXPECT_LT(Compare(u"대비", down, up), 0);
  EXPECT_GT(Compare(u"등락률", up, down), 0);
  EXPECT_EQ(Compare(u"대비", up, up), 0) << "equal keys are equal";

  // No selling volume (0 or below) is the smallest buying strength.
  test::RecordFields a, none, negative;
  none.sellVolume = 0;
  none.buyVolume = 1 << 30;
  negative.sellVolume = -1;
  EXPECT_LT(Compare(u"매수강도", none, a), 0) << "no selling volume is the smallest";
  EXPECT_GT(Compare(u"매수강도", a, none), 0);
  EXPECT_EQ(Compare(u"매수강도", none, negative), 0);

  // Texts by code units: "가" (U+AC00) after "Z", "a" after "Z".
  test::RecordFields latin, hangul, lower;
  latin.name = u"Z";
  hangul.name = u"가";
  lower.name = u"a";
  EXPECT_LT(Compare(u"종목명", latin, hangul), 0);
  EXPECT_LT(Compare(u"종목명", latin, lower), 0);
  test::RecordFields early, late;
  early.edYmd = u"20141215";
  late.edYmd = u"20150101";
  EXPECT_LT(Compare(u"재료일자", early, late), 0);

  // Titles without a key, and "@" titles, find every row equal.
  for (const char16_t* t : {u"알람가1", u"알람가2", u"@현재가", u"기타", u""}) EXPECT_EQ(Compare(t, up, down), 0);
  // A record without a quote sorts first by a quote's field; no record too.
  test::RecordFields bare;
  bare.quote = false;
  EXPECT_LT(Compare(u"현재가", bare, up), 0);
  EXPECT_EQ(CompareGridSortKeys(ReadGridSortKey(FindGridTitle(u"현재가"), nullptr), GridSortKey{}), 0);
}

// The buying strength sorts by the quotient its cell shows, both ways, as
// the grid sorts (a stable sort, the comparison negated for descending):
// whole parts alone would tie 126.14 with 175.05 and 204.95 with 268.78.
// Rows that show "-" stay together at the small end, equal quotients and
// the "-" rows each in the order they came.
TEST(GridSortKeyTest, BuyingStrengthSortsByTheQuotientItShows) {
  struct Row {
    std::int32_t buy, sell;
    const char* tag;  // tells equal rows apart
  } rows[] = {
      {44253, 10000, "442.53"}, {20495, 10000, "204.95"}, {0, 0, "-a"},          {26878, 10000, "268.78"},
      {22282, 10000, "222.82"}, {12614, 10000, "126.14"}, {150, 100, "150.00a"}, {17505, 10000, "175.05"},
      {7391, 10000, "73.91"},   {6976, 10000, "69.76"},   {5, -3, "-b"},         {7443, 10000, "74.43"},
      {300, 200, "150.00b"},    {3799, 10000, "37.99"},   {4416, 10000, "44.16"},
  };
  const std::vector<std::string> ascending = {"-a",     "-b",     "37.99",   "44.16",   "69.76",
                                              "73.91",  "74.43",  "126.14",  "150.00a", "150.00b",
                                              "175.05", "204.95", "222.82",  "268.78",  "442.53"};
  const std::vector<std::string> descending = {"442.53", "268.78", "222.82", "204.95", "175.05",
                                               "150.00a", "150.00b", "126.14", "74.43", "73.91",
                                               "69.76",  "44.16",  "37.99",  "-a",     "-b"};
  const GridTitle& strength = FindGridTitle(u"매수강도");
  std::vector<GridSortKey> keys;
  for (const Row& r : rows) {
    test::RecordFields f;
    f.buyVolume = r.buy;
    f.sellVolume = r.sell;
    keys.push_back(ReadGridSortKey(strength, test::MakeRecord(f).get()));
  }
  for (const int sign : {1, -1}) {
    std::vector<int> order(keys.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int x, int y) { return sign * CompareGridSortKeys(keys[x], keys[y]) < 0; });
    std::vector<std::string> got;
    for (const int i : order) got.push_back(rows[i].tag);
    EXPECT_EQ(got, sign > 0 ? ascending : descending);
  }
}

// The badge columns sort by what the last badge check stored: 0 before any
// check, NaN for a capture price of 0 (the smallest), +inf without bids.
TEST(GridSortKeyTest, BadgeColumnsSortByTheStoredCheck) {
  test::RecordFields f;
  auto unseen = test::MakeRecord(f);
  auto near = test::MakeRecord(f);
  f.capture = 0;
  f.price = 0;
  auto noCapture = test::MakeRecord(f);
  f.totalBid = 0;
  auto noBids = test::MakeRecord(f);
  near->IsNearCapture();
  noCapture->IsNearCapture();
  noBids->IsAskHeavy();
  unseen->askBidRatio = 0;
  ASSERT_TRUE(std::isnan(noCapture->nearPercent));
  const GridTitle& near100 = FindGridTitle(u"임박");
  const GridTitle& ask = FindGridTitle(u"뮤켄");
  EXPECT_LT(CompareGridSortKeys(ReadGridSortKey(near100, noCapture.get()), ReadGridSortKey(near100, unseen.get())),
            0);
  EXPECT_LT(CompareGridSortKeys(ReadGridSortKey(near100, unseen.get()), ReadGridSortKey(near100, near.get())), 0);
  EXPECT_GT(CompareGridSortKeys(ReadGridSortKey(ask, noBids.get()), ReadGridSortKey(ask, unseen.get())), 0);
}

// Random records with many equal keys, NaN ratios and sell volumes of 0 or
// below: for every title the order is irreflexive, asymmetric and
// transitive, so a sort never reads outside its rows.
TEST(GridSortKeyTest, TheOrderIsAStrictWeakOrderForEveryTitle) {
  std::mt19937 rng(20141215);
  auto pick = [&](int n) { return static_cast<int>(rng() % n); };
  std::vector<std::unique_ptr<CKJData>> records;
  for (int i = 0; i < 60; ++i) {
    test::RecordFields f;
    f.quote = pick(10) != 0;
    f.price = 1000 * pick(4);
    f.change = 100 * (pick(5) - 2);
    f.rate = pick(7) == 0 ? std::numeric_limits<double>::quiet_NaN() : 0.5 * (pick(5) - 2);
    f.sellVolume = pick(4) == 0 ? -pick(3) : pick(4) * 1000;
    f.buyVolume = pick(5) * 1000;
    f.capture = pick(5) == 0 ? 0 : 1000 * pick(4);
    f.totalAsk = pick(3) * 100;
    f.totalBid = pick(3) * 100;
    f.name = std::u16string(1, u"가나A"[pick(3)]);
    f.memo = pick(2) ? u"" : u"메모";
    records.push_back(test::MakeRecord(f));
    if (pick(2)) records.back()->IsNearCapture();
    if (pick(2)) records.back()->IsAskHeavy();
  }
  records.push_back(nullptr);
  const char16_t* titles[] = {u"종목코드", u"종목명", u"임박",   u"뮤켄",   u"현재가",   u"포착가",  u"알람가1",
                              u"재료일자", u"등락률", u"대비",   u"거래량", u"매도잔량", u"매수잔량", u"매수강도",
                              u"메모",     u"@대비"};
  for (const char16_t* t : titles) {
    std::vector<GridSortKey> keys;
    for (const auto& r : records) keys.push_back(ReadGridSortKey(FindGridTitle(t), r.get()));
    const int n = static_cast<int>(keys.size());
    auto less = [&](int a, int b) { return CompareGridSortKeys(keys[a], keys[b]) < 0; };
    for (int a = 0; a < n; ++a) {
      ASSERT_FALSE(less(a, a)) << Utf8(t);
      for (int b = 0; b < n; ++b) {
        ASSERT_EQ(CompareGridSortKeys(keys[a], keys[b]), -CompareGridSortKeys(keys[b], keys[a])) << Utf8(t);
        for (int c = 0; c < n; ++c) {
          if (less(a, b) && less(b, c)) {
            ASSERT_TRUE(less(a, c)) << Utf8(t);
          }
          // Incomparability is transitive too: equal keys form classes.
          const bool eqAB = !less(a, b) && !less(b, a), eqBC = !less(b, c) && !less(c, b);
          if (eqAB && eqBC) {
            ASSERT_TRUE(!less(a, c) && !less(c, a)) << Utf8(t);
          }
        }
      }
    }
  }
}

// Header clicks: (column clicked) -> sorted column, direction, and the
// arrow of each of three columns.
TEST(GridSortStateTest, ClicksCycleNoneAscendingDescending) {
  struct Step {
    int click;
    int column, direction;
    std::vector<int> arrows;  // StateOf(0..2)
  } steps[] = {
      {4, 4, 1, {0, 0, 0}},   // 현재가 (column 4 of the default layout)
      {4, 4, -1, {0, 0, 0}},
      {4, -1, 0, {0, 0, 0}},  // third click: no sort, no arrow
      {1, 1, 1, {0, 1, 0}},
      {2, 2, 1, {0, 0, 1}},   // another column starts ascending, the old mark goes
      {2, 2, -1, {0, 0, -1}},
      {1, 1, 1, {0, 1, 0}},   // back to a column that was descending before: ascending
      {-1, 1, 1, {0, 1, 0}},  // no column: nothing
  };
  GridSortState state;
  EXPECT_EQ(state.Column(), -1);
  EXPECT_EQ(state.Direction(), 0);
  for (const auto& s : steps) {
    state.Click(s.click);
    EXPECT_EQ(state.Column(), s.column) << "after clicking " << s.click;
    EXPECT_EQ(state.Direction(), s.direction) << "after clicking " << s.click;
    for (int c = 0; c < 3; ++c) EXPECT_EQ(state.StateOf(c), s.arrows[c]) << "column " << c;
  }
  state.Clear();
  EXPECT_EQ(state.Column(), -1);
  EXPECT_EQ(state.StateOf(1), 0);
}

// The worker rewrites records under the dispatch mutex while the UI thread
// takes row copies (with the badge checks) and sort keys under the same
// mutex: ThreadSanitizer sees every access ordered.
TEST(GridSortKeyTest, RowCopiesAndKeysRaceNoWorker) {
  CMyMutex dispatch;
  std::vector<std::unique_ptr<CKJData>> owned;
  std::vector<CKJData*> records;
  for (int i = 0; i < 40; ++i) {
    test::RecordFields f;
    f.price = 1000 + i;
    owned.push_back(test::MakeRecord(f));
    records.push_back(owned.back().get());
  }
  std::atomic<bool> stop{false};
  std::thread worker([&] {
    for (int round = 0; !stop.load(); ++round) {
      CMyLock lock(dispatch);
      for (CKJData* r : records) {
        r->quote->price = 1000 + round % 50;
        r->quote->sellVolume = round % 3;
        r->quote->totalAsk = round % 7 * 100;
        r->HNAME = round % 2 ? u"삼성전자" : u"카카오";
        r->memo.assign(static_cast<std::size_t>(round % 5), u'메');
      }
    }
  });
  const GridTitle& strength = FindGridTitle(u"매수강도");
  const GridTitle& name = FindGridTitle(u"종목명");
  for (int i = 0; i < 300; ++i) {
    const std::vector<GridRow> rows = CopyGridRows(dispatch, records);
    ASSERT_EQ(rows.size(), records.size());
    const auto keys = ReadGridSortKeys(dispatch, i % 2 ? strength : name, records);
    ASSERT_EQ(keys.size(), records.size());
    for (const GridRow& row : rows) {
      ASSERT_TRUE(row.name == u"삼성전자" || row.name == u"카카오");
      (void)MakeGridCell(strength, row);
    }
  }
  stop.store(true);
  worker.join();
}

}  // namespace
}  // namespace yul

/*
 * Checks two parts of the tile board model. The first is PlaceTiles, which turns a client width,
 * tile count, tile height and scroll offset into tile corners and layout sizes. The second is the
 * tile sort, whose SelectionSortOrder must give exactly the index order of a quadratic selection
 * walk, ties included. The walk is restated here as WalkBeats and WalkOrder, and table, random and
 * market-sized boards compare the two. Table rows are also checked against the walk itself, so a
 * mistyped expectation fails on its own. Smaller tests cover the default sort of news scans and
 * reading a sort key from a result record.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "market/model/tile_placement.h"
#include "market/model/tile_sort.h"
#include "session/protocol.h"
#include "tile_records.h"

namespace yul {
namespace {

// One placement case: the expected top-left corners in tile order, plus layoutHeight; contentWidth
// and contentHeight are not listed but checked as width - 10 and layoutHeight + 20.
struct PlaceCase {
  const char* name;
  int width;  // the board's client width
  std::size_t count;
  bool news;  // search kind 3006: tiles 205 high
  int scrollY;
  std::vector<Point> positions;
  int layoutHeight;
};

class TilePlacementTable : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(TilePlacementTable, Places) {
  const PlaceCase& c = GetParam();
  // Kind 3006 tiles are 20 taller, so rows step 215 instead of 195: at width 500 the fourth tile
  // lands at y 5 + 215 = 220.
  const int h = c.news ? TilePlacement::kTileHeightWithHeader : TilePlacement::kTileHeight;
  // Only width, count, tile height and scroll vary across cases; scrolling shifts every y (5 - 100
  // = -95) but leaves layoutHeight as if unscrolled.
  const TilePlacement p = PlaceTiles(0, c.width, c.count, h, 0, c.scrollY);
  EXPECT_EQ(p.positions, c.positions) << c.name;
  EXPECT_EQ(p.layoutWidth, c.width) << c.name;
  EXPECT_EQ(p.layoutHeight, c.layoutHeight) << c.name;
  EXPECT_EQ(p.contentHeight, c.layoutHeight + 20) << c.name;
  EXPECT_EQ(p.contentWidth, c.width - 10) << c.name;
}

// Columns step 168 (5, 173, 341) and rows 195; layoutHeight is the top margin, one tile, then a
// step per further row: 5 + 185 + 195 = 385 for two rows, and 190 even with no tiles.
INSTANTIATE_TEST_SUITE_P(
    Board, TilePlacementTable,
    ::testing::Values(
        // The third tile reaches x 501 past the 500-pixel edge: the wrap test
        // leaves out the gap.
        PlaceCase{"500 wide, 5 tiles", 500, 5, false, 0, {{5, 5}, {173, 5}, {341, 5}, {5, 200}, {173, 200}}, 385},
        PlaceCase{"narrower than a tile", 150, 3, false, 0, {{5, 5}, {5, 200}, {5, 395}}, 775},
        PlaceCase{"exactly a tile wide", 160, 2, false, 0, {{5, 5}, {5, 200}}, 580},
        PlaceCase{"scrolled down 100", 500, 4, false, 100, {{5, -95}, {173, -95}, {341, -95}, {5, 100}}, 385},
        PlaceCase{"kind 3006 rows 215 apart", 500, 4, true, 0, {{5, 5}, {173, 5}, {341, 5}, {5, 220}}, 425},
        PlaceCase{"empty", 500, 0, false, 0, {}, 190},
        PlaceCase{"empty in kind 3006", 500, 0, true, 0, {}, 210}));

// A comparable key with a quote, so in name sorts only the name decides; the other fields keep
// their defaults.
TileSortKey Key(std::u16string name, bool valid = true) {
  TileSortKey k;
  k.comparable = valid;
  k.hasQuote = true;
  k.name = std::move(name);
  return k;
}

std::vector<std::u16string> Names(const std::vector<TileSortKey>& keys, const std::vector<std::size_t>& order) {
  std::vector<std::u16string> out;
  for (std::size_t i : order) out.push_back(keys[i].name);
  return out;
}

// Pass 0 swaps A (index 2) into the first slot, giving 2, 1, 0; pass 1 finds B' and B equal and
// keeps B' ahead, so the original B ends after its twin.
TEST(TileSortTest, SelectionSortIsNotStable) {
  // B and B' share a name; A's is smaller.
  std::vector<TileSortKey> keys = {Key(u"B"), Key(u"B"), Key(u"A")};
  keys[1].regdt = u"prime";
  const auto order = SelectionSortOrder(keys, kSortName, true);
  EXPECT_EQ(order, (std::vector<std::size_t>{2, 1, 0}));  // A, B', B
}

// Once an invalid key holds a slot nothing replaces it, because every comparison with it is false:
// descending, C stays first and the invalid A then blocks B. The default-constructed key stays
// last both ways.
TEST(TileSortTest, InvalidRecordsNeverBecomeTheBest) {
  const std::vector<TileSortKey> keys = {Key(u"C"), Key(u"A", false), Key(u"B"), TileSortKey{}};
  // C loses to B; the invalid A is swapped about but never chosen.
  EXPECT_EQ(Names(keys, SelectionSortOrder(keys, kSortName, true)),
            (std::vector<std::u16string>{u"B", u"A", u"C", u""}));
  EXPECT_EQ(Names(keys, SelectionSortOrder(keys, kSortName, false)),
            (std::vector<std::u16string>{u"C", u"A", u"B", u""}));
}

// c has no quote, so the volume and rate sorts leave it at slot 2; the ask/bid ratio ignores the
// quote and compares c's 1 like any value, and kSortNone keeps input order.
TEST(TileSortTest, VolumeDescendingLeavesTilesWithoutQuote) {
  std::vector<TileSortKey> keys(4);
  const std::int32_t volumes[] = {10, 40, 0, 30};
  for (std::size_t i = 0; i < keys.size(); ++i) {
    keys[i] = Key(std::u16string(1, static_cast<char16_t>(u'a' + i)));
    keys[i].dayVolume = volumes[i];
  }
  keys[2].hasQuote = false;  // c has no quote
  EXPECT_EQ(Names(keys, SelectionSortOrder(keys, kSortVolume, false)),
            (std::vector<std::u16string>{u"b", u"d", u"c", u"a"}));
  keys[0].rate = 1.5;
  keys[1].rate = -2;
  keys[3].rate = 0.5;
  EXPECT_EQ(Names(keys, SelectionSortOrder(keys, kSortRate, true)),
            (std::vector<std::u16string>{u"b", u"d", u"c", u"a"}));
  keys[0].askBidRatio = 3;
  keys[1].askBidRatio = 0.5;
  keys[2].askBidRatio = 1;
  keys[3].askBidRatio = 2;
  EXPECT_EQ(Names(keys, SelectionSortOrder(keys, kSortAskBidRatio, false)),
            (std::vector<std::u16string>{u"a", u"d", u"c", u"b"}));
  EXPECT_EQ(Names(keys, SelectionSortOrder(keys, kSortNone, true)),
            (std::vector<std::u16string>{u"a", u"b", u"c", u"d"}));
}

TEST(TileSortTest, KindNewsSortsByRegistrationDateAscending) {
  // Only a news scan whose key is still kSortNone gets a default, registration date ascending.
  std::int32_t key = 0, ascending = 0;
  ApplyDefaultTileSort(gbn::kScanRising, key, ascending);
  EXPECT_EQ(key, kSortNone);
  ApplyDefaultTileSort(gbn::kScanNews, key, ascending);
  EXPECT_EQ(key, kSortRegDate);
  EXPECT_EQ(ascending, 1);
  key = kSortVolume;
  ascending = 0;
  ApplyDefaultTileSort(gbn::kScanNews, key, ascending);  // a chosen key stays
  EXPECT_EQ(key, kSortVolume);
  EXPECT_EQ(ascending, 0);

  std::vector<TileSortKey> keys;
  // Eight-digit dates compare as text in date order, so the oldest comes first.
  for (const char16_t* d : {u"20240115", u"20231201", u"20240102"}) {
    keys.push_back(Key(d));
    keys.back().regdt = d;
  }
  EXPECT_EQ(Names(keys, SelectionSortOrder(keys, kSortRegDate, true)),
            (std::vector<std::u16string>{u"20231201", u"20240102", u"20240115"}));
}

// The board's sort as the quadratic walk reads: for each position the best
// of it and the later tiles is swapped in; a later tile wins only when it is
// strictly smaller (ascending) or greater (descending), pairs that cannot be
// compared never change the best.
bool WalkBeats(const TileSortKey& c, const TileSortKey& b, std::int32_t kind, bool ascending) {
  // Either side invalid means no win, which is why an invalid tile at the best slot is never
  // displaced.
  if (!c.comparable || !b.comparable) return false;
  // Built from < alone: NaN is neither less nor greater, so it compares as equal and never wins,
  // and -0.0 equals 0.0.
  const auto order = [](const auto& x, const auto& y) { return x < y ? -1 : (y < x ? 1 : 0); };
  int o = 0;
  switch (kind) {
    case kSortName: o = order(c.name, b.name); break;
    case kSortAskBidRatio: o = order(c.askBidRatio, b.askBidRatio); break;
    case kSortRate:
      // Only rate and volume need a quote; name, ratio and date compare tiles without one.
      if (!c.hasQuote || !b.hasQuote) return false;
      o = order(c.rate, b.rate);
      break;
    case kSortVolume:
      if (!c.hasQuote || !b.hasQuote) return false;
      o = order(c.dayVolume, b.dayVolume);
      break;
    case kSortRegDate: o = order(c.regdt, b.regdt); break;
    // An unknown kind such as 6 never wins, so the order stays the identity.
    default: return false;
  }
  return ascending ? o < 0 : o > 0;
}

std::vector<std::size_t> WalkOrder(const std::vector<TileSortKey>& keys, std::int32_t kind, bool ascending) {
  std::vector<std::size_t> order(keys.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Writing p + 1 < size instead of p < size - 1 keeps an empty board from wrapping the unsigned
  // bound.
  for (std::size_t p = 0; p + 1 < order.size(); ++p) {
    std::size_t best = p;
    for (std::size_t q = p + 1; q < order.size(); ++q) {
      if (WalkBeats(keys[order[q]], keys[order[best]], kind, ascending)) best = q;
    }
    // The swap sends the displaced tile to the winner's old slot, which is how equal keys change
    // their relative order.
    std::swap(order[p], order[best]);
  }
  return order;
}

// Keys from a short text: a letter per tile, equal letters equal keys in
// every kind; "-" a tile without a valid record, "q" one without a quote
// (after its letter), "n" a ratio and rate that are not a number.
std::vector<TileSortKey> KeysOf(std::initializer_list<const char*> tiles) {
  std::vector<TileSortKey> keys;
  for (const char* t : tiles) {
    TileSortKey k;
    const std::string s(t);
    k.comparable = s != "-";
    k.hasQuote = s.find('q') == std::string::npos;
    // An empty text becomes a tile named by a space.
    const char letter = s.empty() ? ' ' : s[0];
    k.name = std::u16string(1, static_cast<char16_t>(letter));
    k.regdt = k.name;
    // The letter's code serves as ratio, rate and volume, so equal letters tie and letter order
    // holds in every kind.
    k.askBidRatio = s.find('n') != std::string::npos ? std::nan("") : letter;
    k.rate = k.askBidRatio;
    k.dayVolume = letter;
    keys.push_back(k);
  }
  return keys;
}

struct SortCase {
  const char* name;
  std::vector<TileSortKey> keys;
  std::int32_t kind;
  bool ascending;
  std::vector<std::size_t> order;  // as the walk leaves it
};

class TileSortTable : public ::testing::TestWithParam<SortCase> {};

TEST_P(TileSortTable, GivesTheWalksOrder) {
  const SortCase& c = GetParam();
  // The reference walk is checked first, so a wrong expected order shows as the table's own error.
  EXPECT_EQ(WalkOrder(c.keys, c.kind, c.ascending), c.order) << c.name << ": the table itself";
  EXPECT_EQ(SelectionSortOrder(c.keys, c.kind, c.ascending), c.order) << c.name;
}

// For B B B A, pass 0 swaps A with the first B (3, 1, 2, 0) and the other Bs tie, so the first B
// ends last. For Cq B Aq A by rate, Cq blocks slot 0 and A passes B in pass 1.
INSTANTIATE_TEST_SUITE_P(
    Board, TileSortTable,
    ::testing::Values(
        SortCase{"B B' A by name: A B' B", KeysOf({"B", "B", "A"}), kSortName, true, {2, 1, 0}},
        SortCase{"equal keys only: untouched", KeysOf({"C", "C", "C", "C"}), kSortName, true, {0, 1, 2, 3}},
        SortCase{"ties ahead of a smaller key", KeysOf({"B", "B", "B", "A"}), kSortName, true, {3, 1, 2, 0}},
        SortCase{"two tie runs", KeysOf({"B", "A", "B", "A", "B"}), kSortName, true, {1, 3, 2, 0, 4}},
        SortCase{"descending with ties", KeysOf({"A", "C", "A", "C", "B"}), kSortVolume, false, {1, 3, 4, 0, 2}},
        SortCase{"reverse order", KeysOf({"E", "D", "C", "B", "A"}), kSortRegDate, true, {4, 3, 2, 1, 0}},
        SortCase{"invalid tiles stay in place", KeysOf({"C", "-", "A", "-", "B"}), kSortName, true, {2, 1, 4, 3, 0}},
        SortCase{"no quote stays for rate", KeysOf({"Cq", "B", "Aq", "A"}), kSortRate, true, {0, 3, 2, 1}},
        SortCase{"no quote sorts by name", KeysOf({"Cq", "B", "Aq", "A"}), kSortName, true, {2, 3, 1, 0}},
        SortCase{"not a number stays", KeysOf({"Cn", "B", "A", "Bn"}), kSortAskBidRatio, true, {0, 2, 1, 3}},
        SortCase{"one tile", KeysOf({"A"}), kSortName, true, {0}},
        SortCase{"none", KeysOf({}), kSortName, false, {}},
        SortCase{"unknown kind", KeysOf({"B", "A"}), 6, true, {0, 1}}));

// Many random boards with few distinct keys (so ties abound), tiles that
// compare with nothing, both directions and every kind: the order is the
// walk's.
TEST(TileSortTest, EqualsTheWalkOnRandomBoards) {
  // A fixed seed lets a reported round be replayed.
  std::mt19937 rng(20240131);
  for (int round = 0; round < 3000; ++round) {
    const std::size_t n = std::uniform_int_distribution<std::size_t>(0, 40)(rng);
    // One to six distinct values per board, so most boards are full of ties.
    const int distinct = std::uniform_int_distribution<int>(1, 6)(rng);
    std::vector<TileSortKey> keys(n);
    for (TileSortKey& k : keys) {
      const int v = std::uniform_int_distribution<int>(0, distinct - 1)(rng);
      // odd picks a defect for about one key in ten each: 0 invalid, 1 no quote, 2 NaN ratio and
      // infinite rate, 3 a negative-zero ratio that ties with the zeros from v = 0.
      const int odd = std::uniform_int_distribution<int>(0, 9)(rng);
      k.comparable = odd != 0;
      k.hasQuote = odd != 1;
      k.name = std::u16string(1, static_cast<char16_t>(u'가' + v));
      k.regdt = u"2024010" + std::u16string(1, static_cast<char16_t>(u'0' + v));
      k.askBidRatio = odd == 2 ? std::numeric_limits<double>::quiet_NaN() : (odd == 3 ? -0.0 : v * 0.5);
      k.rate = odd == 2 ? std::numeric_limits<double>::infinity() : v - 2.5;
      k.dayVolume = v * 1000;
    }
    // Kinds kSortName through kSortRegDate in both directions; ASSERT stops at the first mismatch
    // and names its round, kind and direction.
    for (std::int32_t kind = kSortName; kind <= kSortRegDate; ++kind) {
      for (bool ascending : {true, false}) {
        ASSERT_EQ(SelectionSortOrder(keys, kind, ascending), WalkOrder(keys, kind, ascending))
            << "round " << round << " kind " << kind << " ascending " << ascending;
      }
    }
  }
}

// A whole market's scan sorts at once, in the walk's order.
TEST(TileSortTest, EqualsTheWalkAtAMarketsSize) {
  // Index 0 is both invalid and without quote (0 % 97 and 0 % 89), so it keeps slot 0 in both
  // sorts; only 37 name suffixes give long tie runs among 3000 tiles.
  std::vector<TileSortKey> keys(3000);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    keys[i].comparable = i % 97 != 0;
    keys[i].hasQuote = i % 89 != 0;
    keys[i].name = u"종목" + std::u16string(1, static_cast<char16_t>(u'0' + (i * 7919) % 37));
    keys[i].dayVolume = static_cast<std::int32_t>((i * 31) % 500);
  }
  EXPECT_EQ(SelectionSortOrder(keys, kSortName, true), WalkOrder(keys, kSortName, true));
  EXPECT_EQ(SelectionSortOrder(keys, kSortVolume, false), WalkOrder(keys, kSortVolume, false));
}

TEST(TileSortTest, KeysAreReadFromTheRecord) {
  test::ResultSpec spec;
  spec.name = u"하이닉스";
  spec.regdt = u"20240102";
  spec.totalBid = 100;
  spec.totalAsk = 250;
  auto record = test::MakeRecord(spec);
  record->IsAskHeavy();
  const TileSortKey key = ReadTileSortKey(record.get());
  EXPECT_TRUE(key.comparable);
  EXPECT_TRUE(key.hasQuote);
  EXPECT_EQ(key.name, u"하이닉스");
  EXPECT_EQ(key.regdt, u"20240102");
  // The ratio is the total ask over the total bid: 250 / 100 = 2.5.
  EXPECT_DOUBLE_EQ(key.askBidRatio, 2.5);
  // The spec sets no volume, so 1234567 comes from the record builder's defaults.
  EXPECT_EQ(key.dayVolume, 1234567);
  // A null record and one with valid 0 both give a non-comparable key, which the sort leaves in
  // place.
  EXPECT_FALSE(ReadTileSortKey(nullptr).comparable);
  record->valid = 0;
  EXPECT_FALSE(ReadTileSortKey(record.get()).comparable);
}

}  // namespace
}  // namespace yul

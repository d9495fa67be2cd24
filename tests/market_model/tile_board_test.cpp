#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "market/model/tile_placement.h"
#include "market/model/tile_sort.h"
#include "session/protocol.h"
#include "tile_records.h"

namespace yul {
namespace {

struct PlaceCase {
  const char* name;
  int width;  // the board's client width
  std::size_t count;
  bool news;  // search kind 3006: tiles 205 high
  int scrollY;
  std::vector<PixelPoint> positions;
  int layoutHeight;
};

class TilePlacementTable : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(TilePlacementTable, Places) {
  const PlaceCase& c = GetParam();
  const int h = c.news ? TilePlacement::kTileHeightWithHeader : TilePlacement::kTileHeight;
  const TilePlacement p = PlaceTiles(0, c.width, c.count, h, 0, c.scrollY);
  EXPECT_EQ(p.positions, c.positions) << c.name;
  EXPECT_EQ(p.layoutWidth, c.width) << c.name;
  EXPECT_EQ(p.layoutHeight, c.layoutHeight) << c.name;
  EXPECT_EQ(p.contentHeight, c.layoutHeight + 20) << c.name;
  EXPECT_EQ(p.contentWidth, c.width - 10) << c.name;
}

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

TEST(TileSortTest, SelectionSortIsNotStable) {
  // B and B' share a name; A's is smaller.
  std::vector<TileSortKey> keys = {Key(u"B"), Key(u"B"), Key(u"A")};
  keys[1].regdt = u"prime";
  const auto order = SelectionSortOrder(keys, kSortName, true);
  EXPECT_EQ(order, (std::vector<std::size_t>{2, 1, 0}));  // A, B', B
}

TEST(TileSortTest, InvalidRecordsNeverBecomeTheBest) {
  const std::vector<TileSortKey> keys = {Key(u"C"), Key(u"A", false), Key(u"B"), TileSortKey{}};
  // C loses to B; the invalid A is swapped about but never chosen.
  EXPECT_EQ(Names(keys, SelectionSortOrder(keys, kSortName, true)),
            (std::vector<std::u16string>{u"B", u"A", u"C", u""}));
  EXPECT_EQ(Names(keys, SelectionSortOrder(keys, kSortName, false)),
            (std::vector<std::u16string>{u"C", u"A", u"B", u""}));
}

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
  for (const char16_t* d : {u"20240115", u"20231201", u"20240102"}) {
    keys.push_back(Key(d));
    keys.back().regdt = d;
  }
  EXPECT_EQ(Names(keys, SelectionSortOrder(keys, kSortRegDate, true)),
            (std::vector<std::u16string>{u"20231201", u"20240102", u"20240115"}));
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
  EXPECT_DOUBLE_EQ(key.askBidRatio, 2.5);
  EXPECT_EQ(key.dayVolume, 1234567);
  EXPECT_FALSE(ReadTileSortKey(nullptr).comparable);
  record->valid = 0;
  EXPECT_FALSE(ReadTileSortKey(record.get()).comparable);
}

}  // namespace
}  // namespace yul

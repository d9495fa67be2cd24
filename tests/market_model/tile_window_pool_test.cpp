#include "market/model/tile_window_pool.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "market/model/tile_placement.h"

namespace yul {
namespace {

using Pool = TileWindowPool;

// The entry each window shows, by window (kNone for a spare).
std::vector<std::size_t> Shows(const Pool& pool) {
  std::vector<std::size_t> out;
  for (std::size_t w = 0; w < pool.Windows(); ++w) out.push_back(pool.EntryOf(w));
  return out;
}

// Exactly the entries of [first, last) have windows, each window one entry.
void ExpectReach(const Pool& pool, std::size_t first, std::size_t last) {
  std::vector<int> seen(pool.Windows(), 0);
  for (std::size_t e = 0; e < pool.Entries(); ++e) {
    const std::size_t w = pool.WindowOf(e);
    if (e < first || e >= last) {
      EXPECT_EQ(w, Pool::kNone) << e;
      continue;
    }
    ASSERT_NE(w, Pool::kNone) << e;
    EXPECT_EQ(pool.EntryOf(w), e);
    EXPECT_EQ(++seen[w], 1) << w;
  }
  EXPECT_EQ(pool.Spares() + (last - first), pool.Windows());
}

TEST(TileWindowPoolTest, ScrollingRebindsOnlyTheWindowsOfTheRowsThatLeft) {
  Pool pool;
  EXPECT_TRUE(pool.Reset(300).released.empty());
  Pool::Changes c = pool.Reach(0, 12);
  EXPECT_EQ(c.created, 12u);
  EXPECT_TRUE(c.released.empty());
  ASSERT_EQ(c.bound.size(), 12u);
  for (std::size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(c.bound[i].window, i);
    EXPECT_EQ(c.bound[i].entry, i);
  }
  ExpectReach(pool, 0, 12);

  // One row (three tiles) down: the first row's windows go to the new row,
  // the others keep their entries.
  c = pool.Reach(3, 15);
  EXPECT_EQ(c.created, 0u);
  EXPECT_EQ(c.released, (std::vector<std::size_t>{0, 1, 2}));
  ASSERT_EQ(c.bound.size(), 3u);
  EXPECT_EQ(c.bound[0].window, 0u);
  EXPECT_EQ(c.bound[0].entry, 12u);
  EXPECT_EQ(c.bound[2].window, 2u);
  EXPECT_EQ(c.bound[2].entry, 14u);
  for (std::size_t e = 3; e < 12; ++e) EXPECT_EQ(pool.WindowOf(e), e);
  ExpectReach(pool, 3, 15);

  // The same reach again changes nothing; a jump far away rebinds them all,
  // and a wider view makes only the windows it lacks.
  c = pool.Reach(3, 15);
  EXPECT_TRUE(c.released.empty());
  EXPECT_TRUE(c.bound.empty());
  c = pool.Reach(150, 162);
  EXPECT_EQ(c.released.size(), 12u);
  EXPECT_EQ(c.bound.size(), 12u);
  EXPECT_EQ(c.created, 0u);
  ExpectReach(pool, 150, 162);
  c = pool.Reach(150, 165);
  EXPECT_EQ(c.created, 3u);
  EXPECT_EQ(pool.Windows(), 15u);
  ExpectReach(pool, 150, 165);

  // Past the end: only the entries there are.
  c = pool.Reach(295, 310);
  ExpectReach(pool, 295, 300);
  EXPECT_EQ(pool.Windows(), 15u);
}

TEST(TileWindowPoolTest, ASortMovesTheWindowsWithTheirEntries) {
  Pool pool;
  pool.Reset(6);
  pool.Reach(0, 3);
  // Entry i becomes the old entry order[i]: the reversed board.
  pool.Permute({5, 4, 3, 2, 1, 0});
  EXPECT_EQ(Shows(pool), (std::vector<std::size_t>{5, 4, 3}));
  EXPECT_EQ(pool.WindowOf(5), 0u);
  EXPECT_EQ(pool.WindowOf(0), Pool::kNone);
  // The first three are now the old last three, without windows: the windows
  // of the old first three go to them, in display order.
  const Pool::Changes c = pool.Reach(0, 3);
  EXPECT_EQ(c.released, (std::vector<std::size_t>{2, 1, 0}));
  ASSERT_EQ(c.bound.size(), 3u);
  EXPECT_EQ(c.bound[0].window, 2u);
  EXPECT_EQ(c.bound[0].entry, 0u);
  EXPECT_EQ(c.bound[2].window, 0u);
  ExpectReach(pool, 0, 3);
  EXPECT_EQ(pool.BoundWindows(), (std::vector<std::size_t>{2, 1, 0}));
}

TEST(TileWindowPoolTest, AResetReleasesInDisplayOrderAndTheSparesGoFirstInFirstOut) {
  Pool pool;
  pool.Reset(10);
  pool.Reach(0, 10);
  pool.Permute({9, 8, 7, 6, 5, 4, 3, 2, 1, 0});
  const Pool::Changes c = pool.Reset(4);
  EXPECT_EQ(c.released, (std::vector<std::size_t>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(pool.Entries(), 4u);
  EXPECT_EQ(pool.SpareWindows(), c.released);
  const Pool::Changes bound = pool.Reach(0, 4);
  EXPECT_EQ(bound.created, 0u);
  ASSERT_EQ(bound.bound.size(), 4u);
  EXPECT_EQ(bound.bound[0].window, 9u);
  EXPECT_EQ(bound.bound[3].window, 6u);
  EXPECT_EQ(pool.SpareWindows(), (std::vector<std::size_t>{5, 4, 3, 2, 1, 0}));
  pool.Reset(0);
  EXPECT_EQ(pool.Spares(), 10u);
  EXPECT_TRUE(pool.BoundWindows().empty());
  EXPECT_TRUE(pool.Reach(0, 5).bound.empty());
}

struct ReachCase {
  const char* name;
  int width;
  std::size_t count;
  int scrollY;
  int viewHeight;
  std::size_t first;
  std::size_t last;
};

class TilesInReachTable : public ::testing::TestWithParam<ReachCase> {};

// Rows 195 apart (185 and the gap); the reach is the view widened by one row
// (195 pixels) above and below.
TEST_P(TilesInReachTable, CoversTheRowsInViewAndOneEitherSide) {
  const ReachCase& c = GetParam();
  const TilePlacement p = PlaceTiles(0, c.width, c.count, TilePlacement::kTileHeight, 0, c.scrollY);
  const auto [first, last] = TilesInReach(p, TilePlacement::kTileHeight, c.viewHeight, 195);
  EXPECT_EQ(first, c.first) << c.name;
  EXPECT_EQ(last, c.last) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Board, TilesInReachTable,
    ::testing::Values(
        // Rows at 5, 200, 395, 590, 785: the one at 785 starts past 585 + 195.
        ReachCase{"top of 25", 500, 25, 0, 585, 0, 12},
        // Scrolled 645: rows at -640 ... -50, 145, ...: the row at -250 ends
        // at -65, inside the row above the view.
        ReachCase{"scrolled", 500, 300, 645, 585, 6, 24},
        // Tops at 5 + 195 k - 1000: k 4 at -215 to k 8 at 565.
        ReachCase{"one column", 150, 40, 1000, 400, 4, 9},
        ReachCase{"empty", 500, 0, 0, 585, 0, 0},
        ReachCase{"view of nothing: the row below", 500, 25, 0, 0, 0, 3}));

}  // namespace
}  // namespace yul

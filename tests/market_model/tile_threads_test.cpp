// The data manager's worker updates scan records while the UI thread takes
// the tiles' paint copies and the board's sort keys through the dispatch
// mutex. Under ThreadSanitizer (scripts/test) any read that the locks do not
// order is reported.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "market/model/dispatch_record_reader.h"
#include "market/model/tile_heat.h"
#include "market/model/tile_record_copy.h"
#include "market/model/tile_sort.h"
#include "session/data_manager.h"
#include "session/locks.h"
#include "support/temp_dir.h"
#include "tile_records.h"

namespace yul {
namespace {

// Number of worker rounds, alternating between the two records.
constexpr int kRounds = 1500;
constexpr std::int64_t kAt10 = 1706662800;  // 2024-01-31 10:00 in Seoul

TEST(TileThreadsTest, PaintCopiesAndSortKeysWhileTheWorkerWrites) {
  test::TempDir dir;
  CDataManager dm(dir.path());
  const std::u16string codes[] = {u"005930", u"000660"};
  // These raw pointers stay valid because the scan-results map holds the shared owners for the
  // whole test.
  std::vector<CKJData*> records;
  {
    // Records are inserted under the same dispatch mutex the worker and the reader take.
    CMyLock lock(dm.DispatchMutex());
    for (const auto& code : codes) {
      test::ResultSpec spec;
      spec.code = code;
      spec.day50 = test::DailyLines(test::Days(30));
      auto record = std::shared_ptr<CKJData>(test::MakeRecord(spec));
      records.push_back(record.get());
      dm.ScanResultsLocked().emplace(code, std::move(record));
    }
  }

  std::atomic<bool> done{false};
  // Each round takes the mutex and pushes a quote with a varying price and ask total. Every 50th
  // round it replaces the whole result with a 20-to-49-day series and a new name, and every round
  // it rewrites YUL_YMD.
  std::thread worker([&] {
    // Unlike the records' creation context, this one carries a server time, so pushed quotes can
    // reach the candles while copies are read.
    const RecordContext ctx{nullptr, 20240131, kAt10};
    for (int i = 0; i < kRounds; ++i) {
      CMyLock lock(dm.DispatchMutex());
      CKJData& r = *records[static_cast<std::size_t>(i % 2)];
      test::QuoteFields q;
      q.price = 10000 + i % 40;
      q.code = r.SHCODE;
      Packet push(2002);
      push.AddValue(u"RES", u"CPRC");
      push.AddValue(u"STKCD", r.SHCODE);
      push.AddValue(u"DATA", q.Line());
      push.AddValue(u"BTOT", u"100");
      push.AddValue(u"STOT", IntToText(100 + i % 300));
      r.UpdateQuote(push, ctx);
      if (i % 50 == 0) {
        test::ResultSpec spec;
        spec.code = r.SHCODE;
        spec.name = i % 100 == 0 ? u"가" : u"나";
        spec.day50 = test::DailyLines(test::Days(20 + i % 30));
        r.Update(test::ResultPacket(spec), ctx);
      }
      r.SetYulYmd(IntToText(i % 300) + u",5,-3");
    }
    done = true;
  });

  const DispatchRecordReader reader(dm);
  int copies = 0;
  while (!done.load()) {
    for (CKJData* r : records) {
      TileRecordCopy copy;
      // Only the copy is made inside the reader's lock. All checks below run on the detached copy.
      reader.Read([&] { copy = CopyTileRecord(r); });
      ASSERT_TRUE(copy.bound);
      ASSERT_LE(copy.series.windowStart, copy.series.windowEnd);
      ASSERT_LE(copy.series.windowEnd, copy.series.count);
      ASSERT_EQ(copy.series.shown.size(), static_cast<std::size_t>(copy.series.windowEnd - copy.series.windowStart));
      // Both the initial "1,2,3" and the worker's "n,5,-3" always give at least one heat piece.
      ASSERT_GE(ParseTileHeat(copy.YUL_YMD).pieces, 1);
      ++copies;
    }
    std::vector<TileSortKey> keys;
    {
      // Sort keys are read under the dispatch mutex directly rather than through the reader.
      CMyLock lock(dm.DispatchMutex());
      for (CKJData* r : records) keys.push_back(ReadTileSortKey(r));
    }
    // Two records must always give a two-entry order.
    ASSERT_EQ(SelectionSortOrder(keys, kSortAskBidRatio, false).size(), 2u);
  }
  worker.join();
  EXPECT_GT(copies, 0);
}

}  // namespace
}  // namespace yul

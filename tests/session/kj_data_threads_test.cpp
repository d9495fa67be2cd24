// A worker updates records, quotes and candle series while the UI side reads
// them as tiles and charts do. Run under ThreadSanitizer (scripts/test) it
// reports any read that is not ordered by the locks.

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

#include "cpkt_lines.h"
#include "platform/core/text_number.h"
#include "session/alm_prc_data.h"
#include "session/kj_data.h"
#include "session/locks.h"

namespace yul {
namespace {

constexpr int kRounds = 1500;
constexpr std::int64_t kAt10 = 1706662800;  // 2024-01-31 10:00 in Seoul

// The stock master as the dispatcher sees it: its entries change only under
// the dispatch mutex, which the dispatcher holds when it hands the master to a
// record.
class SharedMaster final : public StockMasterSource {
 public:
  explicit SharedMaster(CMyMutex& dispatch) : dispatch_(dispatch) {}
  const Packet* FindMaster(std::u16string_view code) const override {
    EXPECT_TRUE(dispatch_.HeldByCurrentThread());
    auto it = entries_.find(std::u16string(code));
    return it == entries_.end() ? nullptr : &it->second;
  }
  std::map<std::u16string, Packet> entries_;

 private:
  CMyMutex& dispatch_;
};

std::u16string Day50(int shift) {
  std::u16string out;
  for (int i = 0; i < 30; ++i) {
    const std::int32_t c = 1000 + (i + shift) % 17;
    out += IntToText(20240131 - i) + u"|" + IntToText(c) + u"|" + IntToText(c + 5) + u"|" + IntToText(c - 5) + u"|" +
           IntToText(c) + u"|" + IntToText(100 + i) + u"\n";
  }
  return out;
}

Packet Result(int shift) {
  test::QuoteFields f;
  f.price = 1000 + shift % 50;
  return Packet(u"<PKT><GBN>3007</GBN><SHCODE>005930</SHCODE><PRC>1000</PRC><CPKT>" + f.Line() +
                u"</CPKT><DAY50>" + Day50(shift) + u"</DAY50><BTOT>10</BTOT><STOT>30</STOT></PKT>");
}

void CheckSnapshot(const SeriesSnapshot& v) {
  ASSERT_LE(0, v.windowStart);
  ASSERT_LE(v.windowStart, v.windowEnd);
  ASSERT_LE(v.windowEnd, v.count);
  ASSERT_EQ(v.shown.size(), static_cast<std::size_t>(v.windowEnd - v.windowStart));
  for (const TICK& t : v.shown) ASSERT_GT(t.close, 0);
}

TEST(RecordThreads, WorkerUpdatesWhileTilesAndChartsRead) {
  CMyMutex dispatch;
  SharedMaster master(dispatch);
  master.entries_.emplace(u"005930", Packet(u"<PKT><SHCODE>005930</SHCODE><KPRC>990</KPRC></PKT>"));
  RecordContext context{&master, 20240131, kAt10};

  std::unique_ptr<CKJData> record;
  CAlmPrcData alarm;
  {
    CMyLock hold(dispatch);
    record = std::make_unique<CKJData>(Result(0), context);
    alarm.ParseLine(u"1|005930|d|1020|d1|1030");
  }
  CTickSeries* series = record->series.get();  // lives as long as the record

  // The order-book view's own record: updated on that view's worker under the
  // view's lock, with a master entry copied before that lock is taken.
  CCriticalSection viewLock;
  std::unique_ptr<CKJData> viewRecord;
  {
    CMyLock hold(dispatch);
    CCritSecLock view(viewLock);
    viewRecord = std::make_unique<CKJData>(Result(1), context);
  }

  std::atomic<bool> done{false};
  std::atomic<int> notices{0};

  std::thread dispatcher([&] {
    for (int i = 0; i < kRounds; ++i) {
      CMyLock hold(dispatch);
      const std::int32_t price = 1000 + i % 40;
      const Packet push = i % 7 == 0 ? test::PricePush(u"005930", u"") : test::PricePushAt(price);
      record->UpdateQuote(push, context);
      if (alarm.CheckPrice(push)) ++notices;
      if (i % 50 == 0) record->Update(Result(i), context);  // replaces the candles
      if (i % 97 == 0) master.entries_.at(u"005930").SetText(u"<PKT><KPRC>" + IntToText(980 + i % 9) + u"</KPRC></PKT>");
    }
    done = true;
  });

  std::thread viewWorker([&] {
    for (int i = 0; !done; ++i) {
      MasterEntryCopy copy;
      {
        CMyLock hold(dispatch);  // never taken while the view's lock is held
        auto it = master.entries_.find(u"005930");
        copy = MasterEntryCopy(u"005930", it->second);
      }
      RecordContext own{&copy, 20240131, kAt10};
      CCritSecLock view(viewLock);
      viewRecord->UpdateQuote(i % 5 == 0 ? test::PricePush(u"005930", u"") : test::PricePushAt(1000 + i % 30), own);
    }
  });

  // A reader of the series alone, ordered with the worker by nothing but the
  // series' lock.
  std::thread seriesReader([&] {
    while (!done) {
      CheckSnapshot(series->Snapshot());
      const auto t = series->GetTick(0);
      if (t) {
        EXPECT_GT(t->close, 0);
      }
    }
  });

  // UI thread, as a tile: record and quote under the dispatch mutex, the
  // series under its own lock inside it; as a chart: the series alone.
  int reads = 0;
  while (!done || reads < 10) {
    {
      CMyLock hold(dispatch);
      EXPECT_EQ(record->valid, 1);
      if (!record->quote) break;
      if (record->quote->valid == 1) {
        EXPECT_GT(record->quote->price, 0);
      }
      record->IsNearCapture();
      record->IsAskHeavy();
      {
        CCritSecLock seriesHold(series->Lock());
        series->ClampWindowEnd();
        if (series->Snapshot().maxPrice == 0) series->CalcRange(series->WindowEnd(), series->WindowStart());
        CheckSnapshot(series->Snapshot());
      }
    }
    CheckSnapshot(series->Snapshot());
    const auto ref = series->GetRefTick();
    if (ref) {
      EXPECT_GT(ref->close, 0);
    }
    {
      CCritSecLock view(viewLock);
      EXPECT_GT(viewRecord->quote->price, 0);
      CheckSnapshot(viewRecord->series->Snapshot());
    }
    ++reads;
  }
  dispatcher.join();
  viewWorker.join();
  seriesReader.join();
  EXPECT_GT(reads, 0);
  EXPECT_LE(notices.load(), 2);
}

}  // namespace
}  // namespace yul

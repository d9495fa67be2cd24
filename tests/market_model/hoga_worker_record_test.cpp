// The order book's own record, the one its tile shows: what a snapshot and a
// price push leave in its quote and in its daily candles' range.
#include <gtest/gtest.h>

#include <string>

#include "market/model/hoga_worker.h"
#include "market_model/hoga_worker_fixture.h"
#include "session/kj_data.h"
#include "session/tick_series.h"

namespace yul::test {
namespace {

// Daily lines date|open|high|low|close|volume, newest first.
constexpr char16_t kOlderDays[] =
    u"20240104|9800|10050|9700|9900|4000\n"
    u"20240103|9700|9850|9600|9800|5000\n"
    u"20240102|9600|9750|9500|9700|3000";

Packet SnapshotWithDays(std::u16string_view days) {
  Packet p = Snapshot({.code = u"000100", .hpkt = SimpleBook(u"093000", 100)});
  p.AddValue(tag::DAY50, days);
  return p;
}

struct RecordView {
  std::int32_t price = 0, totalBid = 0, totalAsk = 0, priceChanged = 0;
  SeriesSnapshot series;
};

class HogaRecordTest : public HogaWorkerFixture {
 protected:
  RecordView Record() const {
    RecordView v;
    worker->Read([&] {
      const CKJData* r = worker->Record();
      if (r == nullptr || !r->quote) return;
      v.price = r->quote->price;
      v.totalBid = r->quote->totalBid;
      v.totalAsk = r->quote->totalAsk;
      v.priceChanged = r->priceChanged;
      v.series = r->series->Snapshot();
    });
    return v;
  }
};

// Before the server's time is known no live price enters a candle: the
// range of the shown candles is the snapshot's own step, and the quote's
// totals are the book's (the snapshot's quote carries none).
TEST_F(HogaRecordTest, ASnapshotGivesTheRecordTheBooksTotalsAndTheCandlesRange) {
  AddMaster(u"000100", u"알파");
  ASSERT_TRUE(Feed({SnapshotWithDays(kOlderDays)}));
  const RecordView r = Record();
  EXPECT_EQ(r.price, 10000);
  // SimpleBook: asks 100..109, bids 100, 102, ... 118, no totals given.
  EXPECT_EQ(r.totalAsk, 1045);
  EXPECT_EQ(r.totalBid, 1090);
  EXPECT_EQ(r.series.count, 3);
  EXPECT_EQ(r.series.windowStart, 0);
  EXPECT_EQ(r.series.windowEnd, 3);
  EXPECT_GT(r.series.priceStep, 0);
  EXPECT_LT(r.series.minPrice, 9500) << "below the lowest low";
  EXPECT_GT(r.series.maxPrice, 10050) << "above the highest high";
  EXPECT_EQ(r.series.maxVolume, 5000);
}

// During the day a price push moves the record's quote and today's candle,
// and a new high widens the range the tile draws.
TEST_F(HogaRecordTest, APricePushMovesTheQuoteTodaysCandleAndTheRange) {
  AddMaster(u"000100", u"알파");
  dm->SetServerDateTime(u"20240105100000");  // 10:00 in Seoul
  ASSERT_TRUE(Feed({SnapshotWithDays(u"20240105|10000|10100|9900|10000|6000\n" + std::u16string(kOlderDays))}));
  const RecordView before = Record();
  ASSERT_EQ(before.price, 10000);
  ASSERT_EQ(before.series.count, 4);
  ASSERT_LT(before.series.maxPrice, 12000);

  ASSERT_TRUE(Feed({PricePush(u"000100", QuoteLine(u"000100", 12000), u"700", u"800")}));
  const RecordView after = Record();
  EXPECT_EQ(after.price, 12000);
  EXPECT_EQ(after.priceChanged, 1);
  EXPECT_EQ(after.totalBid, 700);
  EXPECT_EQ(after.totalAsk, 800);
  ASSERT_EQ(after.series.count, 4) << "the same day: no new candle";
  ASSERT_FALSE(after.series.shown.empty());
  EXPECT_EQ(after.series.shown[0].date, 20240105);
  EXPECT_EQ(after.series.shown[0].close, 12000);
  EXPECT_EQ(after.series.shown[0].high, 12000);
  EXPECT_GT(after.series.maxPrice, 12000);
  EXPECT_LT(after.series.minPrice, 9500);

  // The same price again: the quote stays, nothing changed.
  ASSERT_TRUE(Feed({PricePush(u"000100", QuoteLine(u"000100", 12000), u"700", u"800")}));
  EXPECT_EQ(Record().priceChanged, 0);
}

}  // namespace
}  // namespace yul::test

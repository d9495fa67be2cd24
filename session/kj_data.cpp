#include "session/kj_data.h"

#include <cmath>
#include <cstdlib>

#include "session/input_bounds.h"
#include "session/protocol.h"

namespace yul {
namespace {

constexpr std::int32_t kPreOpenTime = 80000;
constexpr std::int32_t kSignUnchanged = 3;

const Packet* FindMaster(const RecordContext& context, std::u16string_view code) {
  return context.master ? context.master->FindMaster(code) : nullptr;
}

// Before the day's first trade the master's reference price opens the
// business day's flat candle. It never replaces a candle of the day, which
// holds the day's real prices and volume.
void OpenDayAtReferencePrice(CTickSeries& series, const CPKT& quote, const RecordContext& context) {
  series.StartDay(quote, context.businessDate, context.serverTime);
}

}  // namespace

CKJData::CKJData(const Packet& packet, const RecordContext& context) {
  SHCODE = packet.GetValue(tag::SHCODE);
  HNAME = packet.GetValue(tag::HNAME);
  if (!HNAME.empty()) {
    MARKET = packet.GetIntValue(tag::MARKET, 0);
  } else if (const Packet* entry = FindMaster(context, SHCODE)) {
    HNAME = entry->GetValue(tag::HNAME);
    MARKET = entry->GetIntValue(tag::MARKET, 0);
  }
  ST_YMD = packet.GetValue(tag::ST_YMD);
  ED_YMD = packet.GetValue(tag::ED_YMD);
  series = std::make_unique<CTickSeries>(SHCODE);
  Update(packet, context);
  memo.clear();
  SOC = packet.GetValue(tag::SOC);
  valid = 1;
}

CKJData::~CKJData() = default;

void CKJData::Update(const Packet& packet, const RecordContext& context) {
  if (!packet.Contains(tag::CPKT)) return;
  DT = packet.GetValue(tag::DT);
  capturePrice = packet.GetIntValue(tag::PRC, 0);
  YUL_YMD = packet.GetValue(tag::YUL_YMD);
  REGDT = packet.GetValue(tag::REGDT);
  ST_YMD = packet.GetValue(tag::ST_YMD);
  ED_YMD = packet.GetValue(tag::ED_YMD);
  SOC = packet.GetValue(tag::SOC);
  // The newest lines the tile reads; the rest would be held for nothing.
  if (series->LoadDaily(packet.ViewValue(tag::DAY50), bounds::kMaxDailyLines))
    bounds::NoteBeyond(bounds::Kind::kDailyLines);
  if (!quote) quote = std::make_unique<CPKT>();
  quote->code = SHCODE;

  bool lineRead = false;
  bool referencePrice = false;
  const std::u16string_view line = packet.ViewValue(tag::CPKT);
  if (!line.empty()) {
    lineRead = quote->ParseLine(line, u'|', nullptr);
    quote->totalBid = packet.GetIntValue(tag::BTOT, 0);
    quote->totalAsk = packet.GetIntValue(tag::STOT, 0);
  } else if (const Packet* entry = FindMaster(context, SHCODE)) {
    // The master's reference price stands in for the quote; the quote's
    // validity, rate, best prices and totals are left as they were.
    referencePrice = true;
    const std::int32_t price = entry->GetIntValue(tag::KPRC, 0);
    quote->open = quote->high = quote->low = quote->price = price;
    quote->sign = kSignUnchanged;
    quote->change = 0;
    quote->time = kPreOpenTime;
    quote->dayVolume = 0;
    quote->lineCode = SHCODE;
  }
  if (lineRead) {
    series->UpdateLast(*quote, context.businessDate, period::kDay, context.serverTime);
  } else if (referencePrice) {
    OpenDayAtReferencePrice(*series, *quote, context);
  }
  priceChanged = 0;
}

void CKJData::UpdateQuote(const Packet& packet, const RecordContext& context) {
  if (!quote) {
    quote = std::make_unique<CPKT>();
    quote->code = packet.GetValue(tag::STKCD);
  }
  const bool lineRead = quote->ParsePacket(packet, context.master);
  if (quote->valid != 1) return;
  if (lineRead) {
    series->UpdateLast(*quote, context.businessDate, period::kDay, context.serverTime);
  } else if (FindMaster(context, quote->code) != nullptr) {
    // A valid quote without a line read: the push's line was empty and the
    // master's reference price stood in.
    OpenDayAtReferencePrice(*series, *quote, context);
  }
  priceChanged = lastPrice != quote->price ? 1 : 0;
  lastPrice = quote->price;
}

bool CKJData::IsNearCapture() {
  if (!quote || quote->valid != 1) return false;
  nearPercent = std::fabs(static_cast<double>(quote->price) - capturePrice) * 100.0 / capturePrice;
  return nearPercent <= 1.0;
}

bool CKJData::IsAskHeavy() {
  if (!quote) return false;
  askBidRatio = static_cast<double>(quote->totalAsk) / quote->totalBid;
  // In 64 bits: twice a large total does not fit in 32.
  return static_cast<std::int64_t>(quote->totalBid) * 2 < quote->totalAsk;
}

}  // namespace yul

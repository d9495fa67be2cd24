#include "session/tick_series.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <limits>

#include "platform/core/saturate.h"
#include "platform/core/text_number.h"
#include "session/cpkt.h"
#include "session/packet.h"
#include "session/protocol.h"

namespace yul {
namespace {

constexpr std::int32_t kDailyWindow = 20;
constexpr std::int32_t kMarketOpenHour = 9;
constexpr std::array<int, 5> kMaLengths = {5, 10, 20, 60, 120};

double& MaOf(TICK& t, std::size_t k) {
  switch (k) {
    case 0: return t.ma5;
    case 1: return t.ma10;
    case 2: return t.ma20;
    case 3: return t.ma60;
    default: return t.ma120;
  }
}

// Labelled step of the price axis by the span it covers.
std::int64_t PriceStepFor(std::int64_t span) {
  static constexpr std::array<std::pair<std::int64_t, std::int64_t>, 18> kSteps = {{
      {50, 5}, {80, 10}, {160, 20}, {200, 25}, {400, 50}, {800, 100},
      {1600, 200}, {2000, 250}, {4000, 500}, {8000, 1000}, {16000, 2000}, {20000, 2500},
      {40000, 5000}, {80000, 10000}, {160000, 20000}, {200000, 25000}, {400000, 50000}, {800000, 100000},
  }};
  for (const auto& [upTo, step] : kSteps) {
    if (span <= upTo) return step;
  }
  return 200000;
}

std::int32_t VolumeStepFor(std::int32_t maxVolume) {
  if (maxVolume < 10) return 2;
  std::int32_t lead = maxVolume;
  std::int32_t scale = 1;  // 10^(digits - 2)
  while (lead >= 100) {
    lead /= 10;
    scale *= 10;
  }
  std::int32_t base = 5;  // lead 10
  if (lead >= 75) base = 25;
  else if (lead >= 60) base = 20;
  else if (lead >= 45) base = 15;
  else if (lead >= 30) base = 10;
  else if (lead >= 25) base = 8;
  else if (lead >= 11) base = 4;
  return base * scale;
}

// Rounds the axis top to the price tick of its size; an exact half rounds down.
std::int64_t RoundTop(std::int64_t top) {
  std::int64_t tick = 1;
  if (top >= 50000) tick = 100;
  else if (top >= 10000) tick = 50;
  else if (top >= 5000) tick = 10;
  else if (top >= 1000) tick = 5;
  const std::int64_t r = top % tick;
  if (r == 0) return top;
  return tick - r < r ? top + (tick - r) : top - r;
}

// The hour of a server time in local time; -1 while the time is unknown.
int LocalHour(std::int64_t serverTime) {
  if (serverTime <= 0) return -1;
  // The server time moves once a minute: remember the last answer.
  thread_local std::int64_t cachedTime = 0;
  thread_local int cachedHour = -1;
  if (serverTime != cachedTime) {
    const std::time_t t = static_cast<std::time_t>(serverTime);
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) return -1;
    cachedTime = serverTime;
    cachedHour = tm.tm_hour;
  }
  return cachedHour;
}

}  // namespace

CTickSeries::CTickSeries(std::u16string code) : code_(std::move(code)) {}

CTickSeries::~CTickSeries() = default;

void CTickSeries::Clear() {
  CCritSecLock guard(lock_);
  ticks_.clear();
}

void CTickSeries::LoadChartData(std::u16string_view text) {
  CCritSecLock guard(lock_);
  Clear();
  for (std::u16string_view line : SplitLines(text)) {
    const auto f = SplitFields(line);
    if (ToInt32(FieldAt(f, 0)) <= 1000) continue;
    auto t = std::make_unique<TICK>();
    t->date = ToInt32(FieldAt(f, 0));
    t->time = ToInt32(FieldAt(f, 1));
    t->open = ToInt32(FieldAt(f, 2));
    t->high = ToInt32(FieldAt(f, 3));
    t->low = ToInt32(FieldAt(f, 4));
    t->close = ToInt32(FieldAt(f, 5));
    t->volume = ToInt32(FieldAt(f, 6));
    t->prevClose = t->close;
    if (!ticks_.empty()) ticks_.back()->prevClose = t->close;
    ticks_.push_back(std::move(t));
  }
}

bool CTickSeries::LoadDaily(std::u16string_view text, std::size_t maxCandles) {
  CCritSecLock guard(lock_);
  Clear();
  bool cut = false;
  // Line by line (at "\n", empty pieces skipped, as SplitLines cuts), so a
  // long text costs no list of all its lines.
  for (std::size_t at = 0, end = 0; at < text.size(); at = end + 1) {
    end = std::min(text.find(u'\n', at), text.size());
    const std::u16string_view line = text.substr(at, end - at);
    if (line.size() <= 5) continue;
    if (ticks_.size() >= maxCandles) {
      cut = true;
      break;
    }
    const auto f = SplitFields(line);
    auto t = std::make_unique<TICK>();
    t->date = ToInt32(FieldAt(f, 0));
    t->open = ToInt32(FieldAt(f, 1));
    t->high = ToInt32(FieldAt(f, 2));
    t->low = ToInt32(FieldAt(f, 3));
    t->close = ToInt32(FieldAt(f, 4));
    t->volume = ToInt32(FieldAt(f, 5));
    if (t->open == 0) t->open = t->high = t->low = t->close;
    // The oldest candle's comparison is its own close; an older line, when
    // one follows, overwrites it.
    t->prevClose = t->close;
    if (!ticks_.empty()) ticks_.back()->prevClose = t->close;
    ticks_.push_back(std::move(t));
  }
  windowEnd_ = std::min(Size(), kDailyWindow);
  windowStart_ = 0;
  CalcMA();
  return cut;
}

void CTickSeries::CalcMA() {
  CCritSecLock guard(lock_);
  const std::int32_t n = Size();
  std::array<std::int64_t, kMaLengths.size()> sums{};
  // From the oldest candle (number 1) to the newest; an average is set only
  // when at least its length of older candles exist, so every close it
  // subtracts lies inside the series.
  for (std::int32_t idx = n - 1, number = 1; idx >= 0; --idx, ++number) {
    TICK& t = *ticks_[static_cast<std::size_t>(idx)];
    for (std::size_t k = 0; k < kMaLengths.size(); ++k) {
      const int len = kMaLengths[k];
      double& ma = MaOf(t, k);
      ma = 0;
      sums[k] += t.close;
      if (number > len) {
        sums[k] -= ticks_[static_cast<std::size_t>(idx + len)]->close;
        ma = static_cast<double>(sums[k]) / len;
      }
    }
  }
}

void CTickSeries::CalcRange(std::int32_t end, std::int32_t start) {
  CCritSecLock guard(lock_);
  const std::int32_t count = Size();
  if (start > end) {
    windowEnd_ = std::clamp(start, 0, count);
    windowStart_ = std::clamp(end, 0, windowEnd_);
    return;
  }
  windowEnd_ = std::clamp(end, 0, count);
  windowStart_ = std::clamp(start, 0, windowEnd_);

  std::int64_t maxP = 1;
  std::int64_t minP = 100000000;
  std::int64_t maxV = 1;
  // The flags once, not per candle: each read would take the lock again.
  const std::array<bool, kMaLengths.size()> shown = {showMA5_, showMA10_, showMA20_, showMA60_, showMA120_};
  for (std::int32_t i = windowEnd_ - 1; i >= windowStart_; --i) {
    TICK& t = *ticks_[static_cast<std::size_t>(i)];
    maxP = std::max<std::int64_t>(maxP, t.high);
    minP = std::min<std::int64_t>(minP, t.low);
    for (std::size_t k = 0; k < kMaLengths.size(); ++k) {
      if (!shown[k]) continue;
      const double ma = MaOf(t, k);
      if (!(ma > 0)) continue;
      if (ma > static_cast<double>(maxP)) maxP = static_cast<std::int64_t>(ma);
      if (ma < static_cast<double>(minP)) minP = static_cast<std::int64_t>(ma);
    }
    maxV = std::max<std::int64_t>(maxV, t.volume);
  }

  // Wide enough for any 32-bit prices; results are saturated to 32 bits.
  const std::int64_t top = RoundTop(maxP + static_cast<std::int64_t>(static_cast<double>(maxP) * 0.02));
  const std::int64_t step = PriceStepFor(top - minP);
  priceStep_ = SaturateToInt32(step);
  minPrice_ = SaturateToInt32(step * (minP / step - 1));
  maxPrice_ = SaturateToInt32(step * (top / step + 1));
  maxVolume_ = SaturateToInt32(maxV);
  volumeStep_ = VolumeStepFor(maxVolume_);
}

void CTickSeries::InsertFront(std::unique_ptr<TICK> tick) {
  if (!tick) return;
  CCritSecLock guard(lock_);
  maxPrice_ = std::max(maxPrice_, tick->high);
  minPrice_ = std::min(minPrice_, tick->low);
  maxVolume_ = std::max(maxVolume_, tick->volume);
  ticks_.insert(ticks_.begin(), std::move(tick));
}

void CTickSeries::UpdateLast(const CPKT& quote, std::int32_t date, std::u16string_view period,
                             std::int64_t serverTime) {
  if (period != period::kDay) return;
  CCritSecLock guard(lock_);
  if (ticks_.empty()) return;
  // A quote that did not parse, or whose price reads 0, carries no price:
  // it must not put zeros into a candle.
  const bool hasPrice = quote.valid == 1 && quote.price > 0;
  TICK& n = *ticks_.front();
  if (n.date == date) {
    if (hasPrice && LocalHour(serverTime) >= kMarketOpenHour) {
      n.close = quote.price;
      n.open = quote.open;
      // A lone high or low of 0 beside a real open takes the close too.
      n.high = quote.high != 0 ? quote.high : n.close;
      n.low = quote.low != 0 ? quote.low : n.close;
      n.volume = quote.dayVolume;
    }
    // No open yet: the day has no trades, so open, high and low all show
    // the close, whatever the quote said of high and low.
    if (n.open == 0) n.open = n.high = n.low = n.close;
    if (n.high > maxPrice_ || n.low < minPrice_) {
      ClampWindowEnd();
      CalcRange(windowEnd_, windowStart_);
    }
  } else if (n.date < date && hasPrice) {
    StartDay(quote, date, serverTime);
  }
}

void CTickSeries::StartDay(const CPKT& quote, std::int32_t date, std::int64_t serverTime) {
  CCritSecLock guard(lock_);
  // Only from a price, and only once the server time is known (before that
  // the hour cannot tell a stale quote from a live one).
  if (ticks_.empty() || quote.price <= 0 || serverTime <= 0) return;
  const TICK& n = *ticks_.front();
  if (n.date >= date) return;
  auto t = std::make_unique<TICK>();
  t->date = date;
  t->close = quote.price;
  t->open = quote.open != 0 ? quote.open : t->close;
  t->high = quote.high != 0 ? quote.high : t->close;
  t->low = quote.low != 0 ? quote.low : t->close;
  t->volume = quote.dayVolume;
  // The change of the new day is drawn against yesterday's close.
  t->prevClose = n.close;
  InsertFront(std::move(t));
  ClampWindowEnd();
  CalcRange(windowEnd_, windowStart_);
}

std::optional<TICK> CTickSeries::GetRefTick() const {
  CCritSecLock guard(lock_);
  if (ticks_.empty()) return std::nullopt;
  if (windowEnd_ >= 0 && windowEnd_ < Size()) return *ticks_[static_cast<std::size_t>(windowEnd_)];
  return *ticks_.back();
}

void CTickSeries::ClampWindowEnd() {
  CCritSecLock guard(lock_);
  windowEnd_ = std::min(windowEnd_, Size());
}

bool CTickSeries::GetShowMA(int length) const {
  CCritSecLock guard(lock_);
  switch (length) {
    case 5: return showMA5_;
    case 10: return showMA10_;
    case 20: return showMA20_;
    case 60: return showMA60_;
    case 120: return showMA120_;
    default: return false;
  }
}

void CTickSeries::SetShowMA(int length, bool show) {
  CCritSecLock guard(lock_);
  switch (length) {
    case 5: showMA5_ = show; break;
    case 10: showMA10_ = show; break;
    case 20: showMA20_ = show; break;
    case 60: showMA60_ = show; break;
    case 120: showMA120_ = show; break;
    default: break;
  }
}

SeriesSnapshot CTickSeries::Snapshot() const {
  CCritSecLock guard(lock_);
  SeriesSnapshot s;
  s.count = Size();
  s.windowEnd = std::clamp(windowEnd_, 0, s.count);
  s.windowStart = std::clamp(windowStart_, 0, s.windowEnd);
  s.maxPrice = maxPrice_;
  s.minPrice = minPrice_;
  s.maxVolume = maxVolume_;
  s.priceStep = priceStep_;
  s.volumeStep = volumeStep_;
  s.showMA5 = showMA5_;
  s.showMA10 = showMA10_;
  s.showMA20 = showMA20_;
  s.showMA60 = showMA60_;
  s.showMA120 = showMA120_;
  s.shown.reserve(static_cast<std::size_t>(s.windowEnd - s.windowStart));
  for (std::int32_t i = s.windowStart; i < s.windowEnd; ++i) s.shown.push_back(*ticks_[static_cast<std::size_t>(i)]);
  s.ref = GetRefTick();
  return s;
}

std::int32_t CTickSeries::Count() const {
  CCritSecLock guard(lock_);
  return Size();
}

std::int32_t CTickSeries::WindowStart() const {
  CCritSecLock guard(lock_);
  return windowStart_;
}

std::int32_t CTickSeries::WindowEnd() const {
  CCritSecLock guard(lock_);
  return windowEnd_;
}

std::optional<TICK> CTickSeries::GetTick(std::int32_t index) const {
  CCritSecLock guard(lock_);
  if (index < 0 || index >= Size()) return std::nullopt;
  return *ticks_[static_cast<std::size_t>(index)];
}

TICK* CTickSeries::TickAt(std::int32_t index) {
  CCritSecLock guard(lock_);
  if (index < 0 || index >= Size()) return nullptr;
  return ticks_[static_cast<std::size_t>(index)].get();
}

}  // namespace yul

#include "chart/model/chart_window_model.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

#include "platform/core/exchange_time.h"
#include "platform/core/saturate.h"
#include "platform/core/text_number.h"
#include "platform/core/text_slice.h"
#include "session/input_bounds.h"
#include "session/kj_socket.h"
#include "session/locks.h"
#include "session/protocol.h"

namespace yul {
namespace {

// Volumes from the network can sum past 32 bits: they stop at the limit.
std::int32_t AddVolume(std::int32_t a, std::int32_t b) { return SaturateToInt32(static_cast<std::int64_t>(a) + b); }

std::u16string Digits(const char* format, std::int32_t value) {
  char buf[32];
  const int n = std::snprintf(buf, sizeof buf, format, value);
  return std::u16string(buf, buf + (n > 0 ? n : 0));
}

// A YYYYMMDD date and an HHMMSS time read digit by digit as a local moment;
// nothing when they do not make one.
std::optional<std::int64_t> LocalMoment(std::int32_t date, std::int32_t time) {
  const std::u16string d = Digits("%d", date);
  const std::u16string t = Digits("%06d", time);
  if (d.size() != 8 || t.size() != 6) return std::nullopt;
  LocalDateTime local;
  local.year = ToInt32(Left(d, 4));
  local.month = ToInt32(Mid(d, 4, 2));
  local.day = ToInt32(Mid(d, 6, 2));
  local.hour = ToInt32(Mid(t, 0, 2));
  local.minute = ToInt32(Mid(t, 2, 2));
  local.second = ToInt32(Mid(t, 4, 2));
  return FromLocalDateTime(local);
}

std::int64_t MinuteStep(std::u16string_view period) {
  if (period == period::kMin3) return 3 * 60;
  if (period == period::kMin5) return 5 * 60;
  if (period == period::kMin10) return 10 * 60;
  if (period == period::kMin30) return 30 * 60;
  if (period == period::kMin60) return 60 * 60;
  return 60;
}

}  // namespace

ChartWindowModel::ChartWindowModel() : series_(std::make_unique<CTickSeries>(u"000000")) {}

void ChartWindowModel::SetPeriod(std::u16string_view period) {
  period_.assign(period);
  end_ = IsMinutes() ? kMinuteWindow : kDayWindow;
}

std::u16string ChartWindowModel::MinutePeriod(int selection) {
  static constexpr std::u16string_view kMinutes[] = {period::kMin1, period::kMin3, period::kMin5,
                                                     period::kMin10, period::kMin30, period::kMin60};
  if (selection < 0 || selection >= 6) return std::u16string(period::kMin1);
  return std::u16string(kMinutes[selection]);
}

int ChartWindowModel::PeriodButton(std::u16string_view period) {
  if (period == period::kMonth) return 0;
  if (period == period::kWeek) return 1;
  if (period == period::kDay) return 2;
  return 3;
}

std::int32_t ChartWindowModel::Shown() const {
  const std::int32_t end = std::min(series_->WindowEnd(), series_->Count());
  return std::max(0, end - series_->WindowStart());
}

// One rule for every place that sets the scroll bar up: the limit is the
// number of candles not shown, and the position stands for the offset.
void ChartWindowModel::SetUpScroll() {
  const std::int32_t p = std::max(0, series_->Count() - Shown());
  const std::int32_t page = p / 10;
  scroll_.range = p + page;
  scroll_.thumb = page;
  scroll_.limit = p;
  scroll_.position = std::clamp(p - offset_, 0, p);
  scrollPos_ = scroll_.position;
}

ChartChange ChartWindowModel::Settle() {
  if (!settlePending_) return {};
  settlePending_ = false;
  series_->CalcMA();
  series_->ClampWindowEnd();
  series_->CalcRange(series_->WindowEnd(), series_->WindowStart());
  SetUpScroll();
  ChartChange change;
  change.scroll = true;
  return change;
}

void ChartWindowModel::OnRequestSent(const Packet& request, std::uint64_t connection, bool pausing,
                                     ChartReplyWait::Clock::time_point now) {
  wait_.OnSent(connection, request.ViewValue(tag::STKCD), pausing, now);
  if (pausing) pausingRequest_ = request;
}

bool ChartWindowModel::SendRequest(const Packet& request, bool pausing, const ChartEnv& env) {
  if (env.socket == nullptr || env.socket->SendPacket(request) < 0) return false;
  OnRequestSent(request, env.socket->ConnectionNumber(), pausing, env.now);
  return true;
}

std::u16string ChartWindowModel::StockNamed(std::u16string_view quoteLine) {
  // Only a line read in full names a stock (an empty one names none: the
  // record would take the chart's own code); a name past its bound names
  // none either.
  CPKT line;
  if (!line.ParseLine(quoteLine, u'|', nullptr)) return {};
  if (line.lineCode.size() > bounds::kMaxLineCodeChars) return {};
  return std::move(line.lineCode);
}

bool ChartWindowModel::ShowsOwnCandles(std::u16string_view code) const {
  return picture_ && picture_->code == code && picture_->period == period_;
}

bool ChartWindowModel::TakeReply(std::u16string_view quoteLine, std::u16string_view code) {
  const std::u16string named = StockNamed(quoteLine);
  const ChartReplyWait::Answer answer = wait_.OnReply(named);
  // Another stock's candles never stand under this code.
  if (!named.empty() && named != code) return false;
  switch (answer) {
    case ChartReplyWait::Answer::kPresent: return true;
    case ChartReplyWait::Answer::kEarlier: return false;
    case ChartReplyWait::Answer::kNone: break;
  }
  // No open request asked for it: the chart's own, unless it awaits another.
  return !wait_.IsWaiting();
}

ChartChange ChartWindowModel::SetChartData(std::u16string_view data, std::u16string_view quoteLine,
                                           std::u16string_view code, const ChartEnv& env) {
  if (!TakeReply(quoteLine, code)) return {};
  // More candles than any request asks for: refused whole (the work a huge
  // reply would cost is not done).
  if (bounds::HasMoreLinesThan(data, bounds::kMaxChartLines)) {
    bounds::NoteBeyond(bounds::Kind::kChart);
    return Refuse(code, env);
  }
  picture_ = Picture{std::u16string(code), period_};
  return Show(data, quoteLine, code, env);
}

ChartChange ChartWindowModel::RefuseChartData(std::u16string_view quoteLine, std::u16string_view code,
                                              const ChartEnv& env) {
  if (!TakeReply(quoteLine, code)) return {};
  return Refuse(code, env);
}

ChartChange ChartWindowModel::Refuse(std::u16string_view code, const ChartEnv& env) {
  // The answer brought no data: candles of this stock and period stay,
  // others go.
  if (ShowsOwnCandles(code)) return {};
  picture_ = Picture{std::u16string(code), period_};
  return Show({}, {}, code, env);
}

ChartChange ChartWindowModel::Show(std::u16string_view data, std::u16string_view quoteLine, std::u16string_view code,
                                   const ChartEnv& env) {
  // Everything is made again from the new candles; the price last folded
  // belongs to the old ones (the same price must not skip the new range).
  settlePending_ = false;
  lastPrice_ = 0;
  series_->LoadChartData(data);
  series_->CalcMA();
  // A fresh record: a short or empty line must not leave the previous
  // stock's quote behind to be folded into these candles.
  CPKT quote;
  quote.code.assign(code);
  const bool read = quote.ParseLine(quoteLine, u'|', nullptr);
  quote_ = quote;
  quoteHasPrice_ = read && quote_.price > 0;

  const std::int32_t count = series_->Count();
  // A window that starts past the new candles (a far-left scroll before a
  // shorter reply) ends at the oldest candle instead, as wide as it can.
  if (count > 0 && offset_ >= count) {
    const std::int32_t width = std::max(1, end_ - offset_);
    end_ = count;
    offset_ = std::max(0, count - width);
  }
  series_->CalcRange(end_, offset_);
  UpdateTick(0, env);
  // A reply is handled whole at once.
  Settle();

  ChartChange change{true, true, true, true};
  slider_.min = 1;
  slider_.max = std::max(1, series_->Count());
  slider_.position = std::clamp(Shown(), slider_.min, slider_.max);
  SetUpScroll();
  return change;
}

ChartChange ChartWindowModel::UpdateQuote(const CPKT& quote, bool lineRead, std::u16string_view code,
                                          const ChartEnv& env) {
  switch (wait_.OnQuote(env.now)) {
    case ChartReplyWait::Turn::kHold:
      return {};
    case ChartReplyWait::Turn::kAskAgain:
      if (pausingRequest_ && env.socket != nullptr && env.socket->SendPacket(*pausingRequest_) >= 0) {
        wait_.OnAskedAgain(env.socket->ConnectionNumber(), pausingRequest_->ViewValue(tag::STKCD), env.now);
        return {};
      }
      break;  // nothing to ask with: the wait is over
    case ChartReplyWait::Turn::kFold:
      break;
  }
  // The wait is over without this stock's and period's candles: the ones
  // shown are another's, and stand under this code no longer.
  if (!ShowsOwnCandles(code)) {
    picture_.reset();
    if (series_->Count() == 0) return {};
    return Show({}, {}, code, env);
  }
  quote_.Copy(quote);
  quoteHasPrice_ = lineRead && quote_.price > 0;
  if (quoteHasPrice_) series_->UpdateLast(quote_, env.businessDate, period_, env.serverTime);
  return {};
}

std::int32_t ChartWindowModel::UpdateTick(std::int32_t flag, const ChartEnv& env, ChartChange* change) {
  ChartChange local;
  ChartChange& out = change != nullptr ? *change : local;
  if (series_->Count() == 0 || !quoteHasPrice_) return 1;
  if (flag == 1 && wait_.IsWaiting()) return 1;
  // Only the minute walk may leave its work for later.
  if (!IsMinutes()) out |= Settle();
  if (period_ == period::kDay) {
    CCritSecLock lock(series_->Lock());
    TICK& n = *series_->TickAt(0);
    const CPKT& p = quote_;
    if (n.date == env.businessDate) {
      n.open = p.open;
      n.high = p.high;
      n.low = p.low;
      n.close = p.price;
      n.volume = p.dayVolume;
      const bool up = p.sign == 1 || p.sign == 2 || p.sign == 3;
      n.prevClose = SaturateToInt32(static_cast<std::int64_t>(p.price) + (up ? -1 : 1) * static_cast<std::int64_t>(p.change));
      if (p.open == 0) {
        n.open = n.high = n.low = n.close = p.price;
        n.volume = 1;
      }
      if (p.price == lastPrice_) return 1;
      const SeriesSnapshot s = series_->Snapshot();
      if (n.high > s.maxPrice || n.low < s.minPrice) {
        series_->ClampWindowEnd();
        series_->CalcRange(series_->WindowEnd(), series_->WindowStart());
      }
    } else if (n.date < env.businessDate) {
      auto t = std::make_unique<TICK>();
      t->date = env.businessDate;
      t->time = p.time;
      t->close = p.price;
      t->open = p.open != 0 ? p.open : p.price;
      t->high = p.high != 0 ? p.high : p.price;
      t->low = p.low != 0 ? p.low : p.price;
      t->volume = p.dayVolume;
      // The day's rates are drawn against yesterday's close.
      t->prevClose = n.close;
      series_->InsertFront(std::move(t));
      series_->CalcMA();
      series_->ClampWindowEnd();
      series_->CalcRange(series_->WindowEnd(), series_->WindowStart());
    } else {
      // A newer candle than the business date: nothing of this quote fits.
      lastPrice_ = p.price;
      return 1;
    }
    lastPrice_ = p.price;
    if (Shown() < kQuickRedrawBelow) out.price = true;
    return 1;
  }
  if (period_ == period::kWeek || period_ == period::kMonth) {
    UpdateLonger(flag);
    return 1;
  }
  return UpdateMinutes(env, out);
}

void ChartWindowModel::UpdateLonger(std::int32_t flag) {
  CCritSecLock lock(series_->Lock());
  TICK& n = *series_->TickAt(0);
  const CPKT& p = quote_;
  const bool traded = p.open != 0;
  const std::int32_t o = traded ? p.open : p.price;
  const std::int32_t h = traded ? p.high : p.price;
  const std::int32_t l = traded ? p.low : p.price;
  if (n.open == 0) n.open = o;
  if (h > n.high) n.high = h;
  if (n.low == 0 || n.low > l) n.low = l;
  n.close = p.price;
  n.volume = AddVolume(n.volume, flag == 1 ? p.tickVolume : p.dayVolume);
  lastPrice_ = p.price;
}

std::int32_t ChartWindowModel::UpdateMinutes(const ChartEnv& env, ChartChange& change) {
  if (!env.marketOpen) return 1;
  const CPKT& p = quote_;
  bool created = false;
  {
    CCritSecLock lock(series_->Lock());
    TICK* n = series_->TickAt(0);
    if (n->date != env.businessDate) return 0;
    std::optional<std::int64_t> o = LocalMoment(n->date, n->time);
    const std::optional<std::int64_t> q = LocalMoment(env.businessDate, p.time);
    if (!o || !q) return 1;
    const std::int64_t step = MinuteStep(period_);
    // A candle stamped T holds the quotes after T up to T + step.
    while (*o < *q) {
      *o += step;
      if (*o < *q) {
        const LocalDateTime at = ToLocalDateTime(*o);
        auto t = std::make_unique<TICK>();
        t->date = n->date;
        t->time = at.hour * 10000 + at.minute * 100;
        t->open = t->high = t->low = t->close = t->prevClose = n->close;
        series_->InsertFront(std::move(t));
        n = series_->TickAt(0);
        created = true;
      } else {
        if (n->open == 0) n->open = p.price;
        if (p.price > n->high) n->high = p.price;
        if (n->low == 0 || n->low > p.price) n->low = p.price;
        n->close = p.price;
        n->volume = AddVolume(n->volume, p.tickVolume);
      }
    }
  }
  if (created || p.price != lastPrice_) {
    settlePending_ = true;
    change.price = change.volume = true;
    if (!defer_) change |= Settle();
  }
  lastPrice_ = p.price;
  return 1;
}

ChartChange ChartWindowModel::ToggleAverage(int length, bool shown) {
  ChartChange change = Settle();
  series_->SetShowMA(length, shown);
  series_->ClampWindowEnd();
  series_->CalcRange(series_->WindowEnd(), series_->WindowStart());
  change.price = true;
  return change;
}

ChartChange ChartWindowModel::OnSlider(std::int32_t position) {
  Settle();
  slider_.position = std::clamp(position, slider_.min, slider_.max);
  end_ = position;
  if (end_ - offset_ < 1) {
    offset_ = 0;
    end_ = 1;
  }
  series_->CalcRange(end_, offset_);
  // The scroll bar's range is made for the shown count: it follows the zoom.
  SetUpScroll();
  return {true, true, true, false};
}

std::int32_t ChartWindowModel::OnScrollAction(ScrollCode code, std::int32_t trackPosition) {
  // Works from the bar's settled state (the window settles and sets the bar
  // up before it asks).
  Settle();
  std::int64_t pos = scroll_.position;
  switch (code) {
    case ScrollCode::kLineLeft: pos -= 1; break;
    case ScrollCode::kLineRight: pos += 1; break;
    case ScrollCode::kPageLeft: pos -= scroll_.thumb; break;
    case ScrollCode::kPageRight: pos += scroll_.thumb; break;
    case ScrollCode::kThumbPosition:
    case ScrollCode::kThumbTrack: pos = trackPosition; break;
    default: break;
  }
  scroll_.position = static_cast<std::int32_t>(std::clamp<std::int64_t>(pos, 0, scroll_.limit));
  return scroll_.position;
}

ChartChange ChartWindowModel::OnScrollTimer(std::int32_t barPosition) {
  ChartChange change = Settle();
  const std::int32_t s = std::clamp(barPosition, 0, scroll_.limit);
  scroll_.position = s;
  if (s == scrollPos_) return change;
  scrollPos_ = s;
  offset_ = std::max(0, scroll_.limit - s);
  end_ = Shown() + offset_;
  series_->CalcRange(end_, offset_);
  change.price = change.volume = true;
  return change;
}

ChartChange ChartWindowModel::ZoomToSelection(int pressX, int releaseX, const PaneView& price) {
  Settle();
  if (std::abs(static_cast<std::int64_t>(releaseX) - pressX) < 3) return {};
  std::int32_t a = end_;
  std::int32_t b = offset_;
  price.GetCandleAtX(pressX, &a);
  price.GetCandleAtX(releaseX, &b);
  const std::int32_t count = series_->Count();
  std::int64_t end = 0;
  std::int64_t start = 0;
  if (a == b) {
    end = count;
    start = 0;
  } else if (a < b) {
    start = a;
    end = static_cast<std::int64_t>(b) + end_ - a;
  } else {
    end = a;
    start = b;
  }
  end_ = static_cast<std::int32_t>(std::min<std::int64_t>(end, count));
  offset_ = static_cast<std::int32_t>(std::max<std::int64_t>(start, 0));
  series_->CalcRange(end_, offset_);
  SetUpScroll();
  slider_.position = std::clamp(Shown(), slider_.min, slider_.max);
  return {true, true, true, true};
}

}  // namespace yul

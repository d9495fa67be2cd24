/*
 * Builds the replay data form, turns byte counts into progress-bar units and runs each download on
 * a jthread of its own. Start cancels and reaps earlier transfers, then publishes a new number in
 * current_. Run's progress callback and the receiver both compare against current_, so a
 * superseded transfer's progress stops being stored and its posted result can be told apart.
 * Progress travels as one packed 64-bit atomic plus a pending flag, so at most one progress
 * message waits between TakeProgress calls.
 */
#include "replay/core/replay_download.h"

#include <limits>

#include "platform/core/text.h"
#include "session/protocol.h"

namespace yul {

// The values are joined as they stand, and the whole body is converted to UTF-8 once at the end.
std::string ReplayDataForm(const Packet& request) {
  std::u16string body = u"shcode=";
  body += request.ViewValue(tag::SHCODE);
  body += u"&market=";
  body += request.ViewValue(tag::MARKET);
  body += u"&ymd=";
  body += request.ViewValue(tag::YMD);
  body += u"&htime=";
  body += request.ViewValue(tag::HTIME);
  return Utf16ToUtf8(body);
}

DownloadProgress ProgressUnits(std::size_t bytes, std::int64_t announced) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  const std::int64_t block = static_cast<std::int64_t>(kProgressBlock);
  DownloadProgress p;
  // Rounds the announced length up to whole blocks, capped at INT32_MAX. For example, 2500 bytes
  // gives (2500 + 1022) / 1023 = 3 blocks, and 1 to 1023 bytes give 1.
  p.total = announced > 0 ? static_cast<std::int32_t>(std::min((announced + block - 1) / block, kMax)) : 1000;
  // Counts whole blocks read, rounding down, so 1022 bytes are still 0 blocks.
  const std::int64_t done = std::min(static_cast<std::int64_t>(bytes / kProgressBlock), kMax);
  // In range, done is shown as is. With total 1 the only value inside the box is 0. With more
  // blocks it swings between the last two: with total 3, done 2 shows 2, done 3 shows 1, done 4
  // shows 2, done 5 shows 1.
  if (done < p.total) {
    p.done = static_cast<std::int32_t>(done);
  } else if (p.total < 2) {
    p.done = 0;
  } else {
    // Past the measure: the last two blocks in turn.
    p.done = p.total - 1 - static_cast<std::int32_t>((done - (p.total - 1)) % 2);
  }
  return p;
}

namespace {
// Both halves go into one word so that a reader never pairs a total from one update with a done
// from another. Each half passes through uint32 so that its sign bits stay out of the other half.
std::uint64_t Pack(DownloadProgress p) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.total)) << 32) | static_cast<std::uint32_t>(p.done);
}
DownloadProgress Unpack(std::uint64_t v) {
  return {static_cast<std::int32_t>(static_cast<std::uint32_t>(v >> 32)),
          static_cast<std::int32_t>(static_cast<std::uint32_t>(v))};
}
}  // namespace

ReplayDownload::ReplayDownload(IHttpClient& http, IMessagePoster& poster, DownloadSettings settings)
    : http_(http), poster_(poster), settings_(settings) {}

ReplayDownload::~ReplayDownload() { Stop(); }

std::uint64_t ReplayDownload::Start(const Packet& request, const std::string& url, WindowHandle target) {
  // Cancel comes first so the earlier transfer stops counting before the new number is current.
  // Reap then joins only threads that have already set finished, so Start does not wait on a
  // running transfer.
  Cancel();
  Reap();
  // Numbers start at 1 because 0 means "none" to IsCurrent and IsActive.
  const std::uint64_t number = ++lastNumber_;
  // Reset before current_ takes the new number, so LatestProgress for this transfer starts at 0/0.
  progress_.store(0);
  progressPending_.store(false);
  current_.store(number);

  HttpRequest r;
  r.method = "POST";
  r.url = url;
  r.headers = {"Content-Type: application/x-www-form-urlencoded"};
  r.body = ReplayDataForm(request);
  r.connectTimeout = settings_.connectTimeout;
  r.totalTimeout = settings_.totalTimeout;
  r.lowSpeedLimit = settings_.lowSpeedLimit;
  r.lowSpeedTime = settings_.lowSpeedTime;
  r.maxReplySize = settings_.maxReplySize;

  Transfer t;
  t.number = number;
  t.finished = std::make_shared<std::atomic<bool>>(false);
  // The thread owns the request and shares the finished flag, so Reap and IsRunning can read the
  // flag without joining.
  t.thread = std::jthread([this, number, r = std::move(r), target, finished = t.finished](std::stop_token stop) mutable {
    Run(stop, number, std::move(r), target, std::move(finished));
  });
  transfers_.push_back(std::move(t));
  return number;
}

void ReplayDownload::Run(std::stop_token stop, std::uint64_t number, HttpRequest request, WindowHandle target,
                         std::shared_ptr<std::atomic<bool>> finished) {
  // No ProgressUnits result can equal -2/-2 (total is at least 1 and done at least 0), so the
  // first callback always stores and posts.
  DownloadProgress last{-2, -2};
  request.progress = [&](std::size_t bytes, std::int64_t announced) {
    // Gives false once the transfer is stopped or no longer current, and stores nothing in that
    // case.
    if (stop.stop_requested() || !IsCurrent(number)) return false;
    const DownloadProgress p = ProgressUnits(bytes, announced);
    if (p == last) return true;
    last = p;
    progress_.store(Pack(p));
    // Only the first change since the last TakeProgress posts a message. If the post fails the
    // flag is cleared, so a later change can try again.
    if (!progressPending_.exchange(true)) {
      if (!poster_.Post(target, WindowMessage(kProgressMessage, number))) progressPending_.store(false);
    }
    return true;
  };
  const HttpResult reply = http_.Request(request);
  auto result = std::make_unique<DownloadResult>();
  result->number = number;
  result->error = reply.error;
  result->status = reply.status;
  // Only a complete 200 reply of a transfer not stopped becomes a packet. Otherwise packet stays
  // null, while error and status still tell the cause.
  if (reply.ok() && reply.status == 200 && !stop.stop_requested()) {
    result->packet = std::make_unique<Packet>(Utf8ToString(reply.body.data(), reply.body.size()));
  }
  // Posted even when cancelled: the receiver drops what is not current, and
  // a window that is gone frees it with the message.
  poster_.Post(target, WindowMessage(kResultMessage, number).With(std::move(result)));
  // Set after the post has returned, so a thread Reap joins has nothing left to do but exit.
  finished->store(true);
}

void ReplayDownload::Cancel() {
  // Zeroing current_ first makes IsCurrent false for every old number, even before a thread
  // notices its stop request.
  current_.store(0);
  for (Transfer& t : transfers_) t.thread.request_stop();
}

void ReplayDownload::Reap() {
  // Only threads whose Run already set finished are joined and erased; the others stay in the list
  // for a later Reap or Stop.
  std::erase_if(transfers_, [](Transfer& t) {
    if (!t.finished->load()) return false;
    t.thread.join();
    return true;
  });
}

// Unlike Reap, this waits for every thread, even one still inside a request. The destructor relies
// on this so that no thread uses http_, poster_ or this object afterwards.
void ReplayDownload::Stop() {
  Cancel();
  for (Transfer& t : transfers_) {
    if (t.thread.joinable()) t.thread.join();
  }
  transfers_.clear();
}

bool ReplayDownload::IsRunning() const {
  // Counts cancelled transfers too: true while any thread has not finished Run.
  for (const Transfer& t : transfers_) {
    if (!t.finished->load()) return true;
  }
  return false;
}

DownloadProgress ReplayDownload::LatestProgress() const { return Unpack(progress_.load()); }

}  // namespace yul

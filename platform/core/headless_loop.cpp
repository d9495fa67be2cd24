#include "platform/core/headless_loop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/loop_bounds.h"
#include "platform/core/waiting_notices.h"

namespace yul {

namespace {
using Clock = std::chrono::steady_clock;

// A turn's posts end after kDrainBudget, or after twice as long as the last
// turn's ticks took when that is longer (the rest wait for the next turn,
// after the timers), and a socket that has waited kOverdue is served after
// the posts that were waiting when the turn began, or after kSocketLongest
// at most when even those take longer than the budget (the header says
// what that gives).
using loop_bounds::kDrainBudget;
using loop_bounds::kOverdue;
using loop_bounds::kSocketLongest;

struct Pending {
  WindowHandle target = kNoWindow;
  WindowMessage message;
  std::function<void()> task;  // set: a task instead of a message
  std::uint64_t notice = 0;    // a coalesced notice's ticket (WaitingNotices)
  std::uint64_t seq = 0;       // order of posting, from 1
};

struct Timer {
  Clock::time_point due;
  std::chrono::milliseconds period;
};

struct WatchCallback {
  IEventLoop::FdCallback call;
  bool running = false;  // never entered again while it runs (a nested turn)
};

struct Watch {
  int fd;
  FdEvents events;
  // Shared so that a callback that unwatches itself keeps running on a live
  // object.
  std::shared_ptr<WatchCallback> callback;
};

short PollMask(FdEvents events) {
  short mask = 0;
  if (static_cast<int>(events) & static_cast<int>(FdEvents::kRead)) mask |= POLLIN;
  if (static_cast<int>(events) & static_cast<int>(FdEvents::kWrite)) mask |= POLLOUT;
  return mask;
}
}  // namespace

class HeadlessLoop::Impl {
 public:
  Impl() {
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd_ < 0) throw std::runtime_error("eventfd failed");
  }
  ~Impl() {
    // Undelivered messages go first, while everything a hold may reach (a
    // post from a payload's destructor finds no target) still stands.
    std::deque<Pending> dropped;
    {
      std::lock_guard<std::mutex> lock(mu_);
      targets_.clear();
      notices_.Clear();
      dropped.swap(pending_);
    }
    dropped.clear();
    ::close(wakeFd_);
  }

  void Wake() {
    wakes_.fetch_add(1, std::memory_order_relaxed);
    WriteWake();
  }

  void WriteWake() {
    const std::uint64_t one = 1;
    ssize_t r;
    do {
      r = ::write(wakeFd_, &one, sizeof one);
    } while (r < 0 && errno == EINTR);
    // EAGAIN means the counter is saturated: the loop is awake anyway.
  }

  void DrainWake() {
    std::uint64_t value;
    while (::read(wakeFd_, &value, sizeof value) > 0) {
    }
  }

  bool Post(WindowHandle target, WindowMessage message) {
    bool wake = false;
    {
      std::lock_guard<std::mutex> lock(mu_);
      if (targets_.find(target) == targets_.end()) return false;  // message freed on return
      // One waiting notice says all that a second one would.
      std::uint64_t notice = 0;
      if (notices_.Merges(target, message, notice)) return true;
      wake = pending_.empty();
      pending_.push_back(Pending{target, std::move(message), {}, notice, ++lastSeq_});
    }
    if (wake) Wake();
    return true;
  }

  void RunOnLoop(std::function<void()> task) {
    bool wake = false;
    {
      std::lock_guard<std::mutex> lock(mu_);
      wake = pending_.empty();
      pending_.push_back(Pending{kNoWindow, WindowMessage{}, std::move(task), 0, ++lastSeq_});
    }
    if (wake) Wake();
  }

  WindowHandle Register(IMessageTarget* target) {
    std::lock_guard<std::mutex> lock(mu_);
    const WindowHandle h = nextHandle_++;
    targets_[h] = target;
    return h;
  }

  void Unregister(WindowHandle handle) {
    std::deque<Pending> dropped;
    {
      std::lock_guard<std::mutex> lock(mu_);
      targets_.erase(handle);
      std::deque<Pending> kept;
      for (auto& p : pending_) {
        if (!p.task && p.target == handle) {
          dropped.push_back(std::move(p));
        } else {
          kept.push_back(std::move(p));
        }
      }
      pending_.swap(kept);
      notices_.Forget(handle);
    }
    for (auto it = timers_.begin(); it != timers_.end();) {
      it = it->first.first == handle ? timers_.erase(it) : std::next(it);
    }
    // `dropped` frees the payloads here, outside the lock.
  }

  bool IsRegistered(WindowHandle handle) const {
    std::lock_guard<std::mutex> lock(mu_);
    return targets_.count(handle) != 0;
  }

  IMessageTarget* Target(WindowHandle handle) const {
    std::lock_guard<std::mutex> lock(mu_);
    auto it = targets_.find(handle);
    return it == targets_.end() ? nullptr : it->second;
  }

  void SetTimer(WindowHandle handle, std::uint32_t id, std::chrono::milliseconds period) {
    if (!IsRegistered(handle)) return;
    if (period < std::chrono::milliseconds(1)) period = std::chrono::milliseconds(1);
    timers_[{handle, id}] = Timer{Clock::now() + period, period};
  }

  void KillTimer(WindowHandle handle, std::uint32_t id) { timers_.erase({handle, id}); }

  WatchId WatchFd(int fd, FdEvents events, FdCallback callback) {
    const WatchId id = nextWatch_++;
    if (watches_.empty()) lastFdTurn_ = Clock::now();  // a socket that was not watched has waited for nothing
    watches_[id] = Watch{fd, events, std::make_shared<WatchCallback>(WatchCallback{std::move(callback)})};
    return id;
  }

  void ModifyFd(WatchId id, FdEvents events) {
    auto it = watches_.find(id);
    if (it != watches_.end()) it->second.events = events;
  }

  void UnwatchFd(WatchId id) { watches_.erase(id); }

  void Quit() {
    quit_.store(true);
    WriteWake();
  }

  bool TakeQuit() { return quit_.exchange(false); }
  bool QuitRequested() const { return quit_.load(); }

  // One turn: wait for readiness, a message or the next timer (at most
  // `limit`, negative = no limit), then handle what is ready: the posts that
  // were waiting (DeliverPending), the sockets, the timers. While posts
  // wait, the sockets are looked at only once they have waited kOverdue,
  // and then served after those posts: a socket that stays readable cannot
  // grow the queue of what the windows have yet to handle, and a stream of
  // posts cannot keep it waiting (the program's UI loop does the same).
  void Turn(std::chrono::milliseconds limit) {
    int timeout = limit.count() < 0 ? -1 : static_cast<int>(std::min<std::int64_t>(limit.count(), 1 << 30));
    bool postsWaiting = false;
    {
      std::lock_guard<std::mutex> lock(mu_);
      postsWaiting = !pending_.empty();
    }
    if (postsWaiting) timeout = 0;
    if (timeout != 0 && !timers_.empty()) {
      Clock::time_point next = Clock::time_point::max();
      for (const auto& [key, t] : timers_) next = std::min(next, t.due);
      const auto now = Clock::now();
      int untilTimer = 0;
      if (next > now) {
        // Rounded up, so the timer is due when poll returns.
        untilTimer = static_cast<int>(std::min<std::int64_t>(
            std::chrono::ceil<std::chrono::milliseconds>(next - now).count(), 1 << 30));
      }
      timeout = timeout < 0 ? untilTimer : std::min(timeout, untilTimer);
    }

    const bool socketsLooked = !postsWaiting || Clock::now() - lastFdTurn_ >= kOverdue;
    // Local: a handler may run a nested turn.
    std::vector<pollfd> fds{pollfd{wakeFd_, POLLIN, 0}};
    std::vector<WatchId> ids;
    for (const auto& [id, w] : watches_) {
      if (!socketsLooked) break;
      const short mask = PollMask(w.events);
      if (mask == 0 || w.callback->running) continue;
      fds.push_back(pollfd{w.fd, mask, 0});
      ids.push_back(id);
    }
    const int n = ::poll(fds.data(), fds.size(), timeout);
    if (n > 0 && fds[0].revents != 0) DrainWake();
    const bool cut = DeliverPending();
    if (ids.empty() || (postsWaiting && cut && Clock::now() - lastFdTurn_ < kSocketLongest)) {
      FireTimers();
      return;  // the sockets wait for the posts that were waiting before them
    }
    lastFdTurn_ = Clock::now();
    for (std::size_t i = 0; n > 0 && i < ids.size(); ++i) {
      const short re = fds[i + 1].revents;
      if (re == 0) continue;
      // A callback earlier in this turn may have removed or replaced it.
      auto it = watches_.find(ids[i]);
      if (it == watches_.end()) continue;
      auto callback = it->second.callback;
      if (callback->running) continue;
      const bool readable = (re & (POLLIN | POLLHUP)) != 0;
      const bool writable = (re & POLLOUT) != 0;
      const bool error = (re & (POLLERR | POLLNVAL)) != 0;
      callback->running = true;
      callback->call(readable, writable, error);
      callback->running = false;
    }
    FireTimers();
  }

 private:
  // The posts that were waiting when it began, one at a time, until they
  // are done or kDrainBudget has passed; true when it stopped for the
  // budget. Taken one by one, so that a handler that runs a turn of its own
  // (a nested RunOnce) has the rest delivered there, in order.
  bool DeliverPending() {
    const auto start = Clock::now();
    // Twice as long as the timers took in the last turn at least: ticks
    // that outlast their period leave the posts two thirds of the thread.
    const auto budget = std::max<Clock::duration>(kDrainBudget, 2 * lastTimers_);
    std::uint64_t last = 0;
    {
      std::lock_guard<std::mutex> lock(mu_);
      last = lastSeq_;
    }
    for (bool first = true;; first = false) {
      Pending p;
      {
        std::lock_guard<std::mutex> lock(mu_);
        if (pending_.empty() || pending_.front().seq > last) return false;
        if (!first && Clock::now() - start >= budget) return true;
        p = std::move(pending_.front());
        pending_.pop_front();
        if (p.notice != 0) notices_.Taken(p.target, p.message, p.notice);
      }
      if (p.task) {
        p.task();
        continue;
      }
      // Looked up at delivery: a handler earlier in the batch may have
      // unregistered the target, and its messages are then dropped.
      if (IMessageTarget* target = Target(p.target)) target->OnMessage(p.message);
    }
  }

  void FireTimers() {
    lastTimers_ = {};
    if (timers_.empty()) return;
    const auto now = Clock::now();
    std::vector<std::pair<WindowHandle, std::uint32_t>> due;
    for (const auto& [key, t] : timers_) {
      if (t.due <= now) due.push_back(key);
    }
    for (const auto& key : due) {
      auto it = timers_.find(key);
      if (it == timers_.end() || it->second.due > now) continue;  // killed or re-armed meanwhile
      Timer& t = it->second;
      t.due += t.period;
      if (t.due <= now) t.due = now + t.period;  // fell behind: no burst of catch-up ticks
      if (IMessageTarget* target = Target(key.first)) target->OnTimer(key.second);
    }
    lastTimers_ = Clock::now() - now;
  }

  mutable std::mutex mu_;  // pending_, notices_, targets_, nextHandle_, lastSeq_
  std::deque<Pending> pending_;
  WaitingNotices notices_;  // the notices in pending_ that take merges
  std::unordered_map<WindowHandle, IMessageTarget*> targets_;
  WindowHandle nextHandle_ = 1;
  std::uint64_t lastSeq_ = 0;  // the last post's Pending::seq

  // Loop thread only.
  std::map<std::pair<WindowHandle, std::uint32_t>, Timer> timers_;
  std::map<WatchId, Watch> watches_;
  WatchId nextWatch_ = 1;
  Clock::time_point lastFdTurn_;  // the sockets were last looked at
  Clock::duration lastTimers_{};  // the last turn's ticks took so long

  int wakeFd_ = -1;
  std::atomic<bool> quit_{false};
  std::atomic<std::uint64_t> wakes_{0};

  friend class HeadlessLoop;
};

HeadlessLoop::HeadlessLoop() : impl_(std::make_unique<Impl>()) {}
HeadlessLoop::~HeadlessLoop() = default;

void HeadlessLoop::Run() {
  while (!impl_->TakeQuit()) impl_->Turn(std::chrono::milliseconds(-1));
}

bool HeadlessLoop::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (!done()) {
    if (impl_->TakeQuit()) break;
    const auto now = Clock::now();
    if (now >= deadline) break;
    // Short turns: `done` may wait on another thread, which does not wake us.
    impl_->Turn(std::min(std::chrono::ceil<std::chrono::milliseconds>(deadline - now), std::chrono::milliseconds(2)));
  }
  return done();
}

void HeadlessLoop::RunOnce(std::chrono::milliseconds wait) { impl_->Turn(wait); }
void HeadlessLoop::Quit() { impl_->Quit(); }

bool HeadlessLoop::Post(WindowHandle target, WindowMessage message) {
  return impl_->Post(target, std::move(message));
}
WindowHandle HeadlessLoop::Register(IMessageTarget* target) { return impl_->Register(target); }
void HeadlessLoop::Unregister(WindowHandle handle) { impl_->Unregister(handle); }
bool HeadlessLoop::IsRegistered(WindowHandle handle) const { return impl_->IsRegistered(handle); }

void HeadlessLoop::SetTimer(WindowHandle handle, std::uint32_t id, std::chrono::milliseconds period) {
  impl_->SetTimer(handle, id, period);
}
void HeadlessLoop::KillTimer(WindowHandle handle, std::uint32_t id) { impl_->KillTimer(handle, id); }

IEventLoop::WatchId HeadlessLoop::WatchFd(int fd, FdEvents events, FdCallback callback) {
  return impl_->WatchFd(fd, events, std::move(callback));
}
void HeadlessLoop::ModifyFd(WatchId id, FdEvents events) { impl_->ModifyFd(id, events); }
void HeadlessLoop::UnwatchFd(WatchId id) { impl_->UnwatchFd(id); }

void HeadlessLoop::RunOnLoop(std::function<void()> task) { impl_->RunOnLoop(std::move(task)); }

std::uint64_t HeadlessLoop::WakeCount() const { return impl_->wakes_.load(std::memory_order_relaxed); }

}  // namespace yul

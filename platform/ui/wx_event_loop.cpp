#include "platform/ui/wx_event_loop.h"

#include <glib-unix.h>
#include <glib.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <deque>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/event.h>
#include <wx/timer.h>

#include "platform/core/loop_bounds.h"
#include "platform/core/waiting_notices.h"

namespace yul {

namespace {

// One posted message or task, delivered in the order of posting.
struct Pending {
  WindowHandle handle = kNoWindow;
  WindowMessage message;
  std::function<void()> task;  // set for RunOnLoop
  std::uint64_t notice = 0;    // a coalesced notice's ticket (WaitingNotices)
  std::uint64_t seq = 0;       // order of posting, from 1
};

using Clock = std::chrono::steady_clock;

// The order in which GLib serves the UI thread when several things are ready
// at once (lower runs first): input events and timers (0), GTK's layout (110)
// and painting (120), then the posted messages (200), then wx's idle work
// (300: its pending events, so CallAfter, and idle events), then the yield
// point (305, below), and only then the sockets (310). GLib serves only the
// most urgent of what is ready, so this order alone would let a timer whose
// tick outlasts its period, a chain of posts that post again or posts that
// come faster than they are handled keep everything below them waiting for
// ever. The bounds the loop gives instead (a handler that is running when
// something becomes due adds its own time to each; handlers are expected to
// take a few milliseconds at most):
//
// - A drain takes only the posts that were waiting when it began, in order,
//   and ends after them or once kDrainBudget (5 ms) has passed after its
//   first handler; the rest waits for the next drain, which is scheduled at
//   once. Input, timers and painting therefore wait one drain at most.
// - Posts that waited through a whole timer tick are drained before the
//   next tick, for twice as long as that tick took at least, so ticks that
//   outlast their period leave the posts two thirds of the thread. A guard source above all the others drains the posts itself when
//   they have waited kOverdue (10 ms) since the last drain ended, whatever
//   keeps GLib busy (painting that never ends, a flood of input). So a post
//   waits at most kOverdue plus the posts ahead of it; posts that come
//   faster than they are handled wait their turn in the queue (the session's
//   receive budget bounds how many the socket adds).
// - Ticks and drains arm the yield point, an idle source below wx's idle
//   work. When it has waited kYieldAfter (10 ms) and the ticks and drains
//   took at least a quarter of that time, the timers and the drains hold back
//   until it runs, so painting, input, wx's idle work and its deferred calls
//   get their turn first: a tick that falls due meanwhile is kept and runs
//   when the yield point does (a timer re-armed or killed first forgets it:
//   re-arming restarts the period), a drain stays due. A hold ends after
//   kHoldLongest (20 ms) at most, even when the toolkit keeps its own idle
//   work going; when it is the toolkit's own work (painting, say) that keeps
//   the loop busy, there is no hold, since holding ours would give it
//   nothing. (The guard's drains do not hold back.) Painting, wx's idle work
//   and CallAfter so wait at most about kYieldAfter, the handler running and
//   what GLib serves before them.
// - A socket that has had no turn for kOverdue gets one from the guard when
//   no post waits, or at the end of a drain that took all the posts that
//   were waiting when it began: posts that came in during the drain never
//   hold it back, and it never goes ahead of one that was waiting before.
//   Only when those posts take longer than the drain's budget (posts coming
//   faster than they are handled) does it go in at the end of a drain once
//   it has waited kSocketLongest (30 ms). The sockets get at most one such
//   turn per kOverdue, so a peer that keeps the socket readable cannot
//   starve the posts or the painting, and the receive budget stops the
//   reading altogether while the windows fall behind.
// - A watch's callback is never entered again while it runs: a callback
//   that opens a modal loop is not called from inside it (its GLib source is
//   off until it returns).
// - Idle costs nothing: the guard has no timeout of its own and the yield
//   point is armed only by a tick or a drain, so no wake-up is added.
constexpr int kPostPriority = G_PRIORITY_DEFAULT_IDLE;
constexpr int kYieldPriority = G_PRIORITY_LOW + 5;
constexpr int kFdPriority = G_PRIORITY_LOW + 10;
constexpr int kGuardPriority = G_PRIORITY_HIGH;
using loop_bounds::kDrainBudget;
using loop_bounds::kHoldLongest;
using loop_bounds::kOverdue;
using loop_bounds::kSocketLongest;
using loop_bounds::kYieldAfter;

GIOCondition ConditionFor(FdEvents events) {
  int c = G_IO_ERR | G_IO_HUP | G_IO_NVAL;
  if ((static_cast<int>(events) & static_cast<int>(FdEvents::kRead)) != 0) c |= G_IO_IN | G_IO_PRI;
  if ((static_cast<int>(events) & static_cast<int>(FdEvents::kWrite)) != 0) c |= G_IO_OUT;
  return static_cast<GIOCondition>(c);
}

}  // namespace

class WxEventLoop::Impl {
 public:
  Impl() : guard_(g_source_new(&kGuardFuncs, sizeof(GuardSource))) {
    reinterpret_cast<GuardSource*>(guard_)->impl = this;
    g_source_set_priority(guard_, kGuardPriority);
    // A handler run from the guard's turn may open a modal loop, which
    // needs the guard as much.
    g_source_set_can_recurse(guard_, TRUE);
    g_source_attach(guard_, nullptr);
  }

  ~Impl() {
    g_source_destroy(guard_);
    g_source_unref(guard_);
    if (yield_ != 0) g_source_remove(yield_);
    yield_ = 0;
    owed_.clear();
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
      Unschedule();
    }
    for (auto& [id, watch] : watches_) {
      if (watch.source != 0) g_source_remove(watch.source);
    }
    watches_.clear();
    timers_.clear();
    retired_.clear();
    std::deque<Pending> dropped;
    {
      std::lock_guard lock(mutex_);
      dropped.swap(queue_);
      targets_.clear();
      notices_.Clear();
    }
    // `dropped` frees the undelivered payloads here, outside the lock.
  }

  bool Post(WindowHandle target, WindowMessage&& message) {
    std::unique_lock lock(mutex_);
    if (closed_ || targets_.find(target) == targets_.end()) {
      lock.unlock();
      return false;  // `message` and its payload die with this call
    }
    // One waiting notice says all that a second one would.
    std::uint64_t notice = 0;
    if (notices_.Merges(target, message, notice)) return true;
    Enqueue(Pending{target, std::move(message), {}, notice});
    return true;
  }

  void RunOnLoop(std::function<void()>&& task) {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    Enqueue(Pending{kNoWindow, {}, std::move(task)});
  }

  WindowHandle Register(IMessageTarget* target) {
    std::lock_guard lock(mutex_);
    do {
      if (++next_ == kNoWindow) ++next_;
    } while (targets_.count(next_) != 0);
    targets_.emplace(next_, target);
    return next_;
  }

  void Unregister(WindowHandle handle) {
    std::vector<Pending> dropped;
    {
      std::lock_guard lock(mutex_);
      targets_.erase(handle);
      auto keep = std::stable_partition(queue_.begin(), queue_.end(), [handle](const Pending& p) {
        return p.task || p.handle != handle;
      });
      std::move(keep, queue_.end(), std::back_inserter(dropped));
      queue_.erase(keep, queue_.end());
      notices_.Forget(handle);
    }
    for (auto it = timers_.begin(); it != timers_.end();) {
      if (it->first.first == handle) {
        Retire(std::move(it->second));
        it = timers_.erase(it);
      } else {
        ++it;
      }
    }
  }

  bool IsRegistered(WindowHandle handle) const {
    std::lock_guard lock(mutex_);
    return targets_.count(handle) != 0;
  }

  void SetTimer(WindowHandle handle, std::uint32_t id, std::chrono::milliseconds period) {
    if (!IsRegistered(handle)) return;
    const int ms = static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(period.count(), 1, 0x7FFFFFFF));
    auto& slot = timers_[{handle, id}];
    if (!slot) slot = std::make_unique<LoopTimer>(*this, handle, id);
    // Re-arming restarts the period, also across a hold: a tick the timer
    // was owed is forgotten.
    Forget({handle, id});
    slot->owed = false;
    slot->Start(ms, wxTIMER_CONTINUOUS);
  }

  void KillTimer(WindowHandle handle, std::uint32_t id) {
    auto it = timers_.find({handle, id});
    if (it == timers_.end()) return;
    Forget(it->first);  // a timer set again later owes nothing of this one
    Retire(std::move(it->second));
    timers_.erase(it);
  }

  WatchId WatchFd(int fd, FdEvents events, FdCallback&& callback) {
    const WatchId id = ++nextWatch_;
    // A socket that was not watched has waited for nothing so far.
    if (watches_.empty()) lastFdTurn_ = Clock::now();
    Watch& w = watches_[id];
    w.fd = fd;
    w.events = events;
    w.callback = std::make_shared<WatchCallback>(WatchCallback{std::move(callback)});
    w.source = AddSource(fd, events, id);
    return id;
  }

  void ModifyFd(WatchId id, FdEvents events) {
    auto it = watches_.find(id);
    if (it == watches_.end()) return;
    if (it->second.source != 0) g_source_remove(it->second.source);
    it->second.events = events;
    it->second.source = AddSource(it->second.fd, events, id);
  }

  void UnwatchFd(WatchId id) {
    auto it = watches_.find(id);
    if (it == watches_.end()) return;
    if (it->second.source != 0) g_source_remove(it->second.source);
    watches_.erase(it);  // a callback that is running keeps its own reference
  }

  std::uint64_t WakeCount() const {
    std::lock_guard lock(mutex_);
    return wakes_;
  }

 private:
  class LoopTimer final : public wxTimer {
   public:
    LoopTimer(Impl& impl, WindowHandle handle, std::uint32_t id) : impl_(impl), handle_(handle), id_(id) {}
    void Notify() override { impl_.FireTimer(handle_, id_); }
    // A tick fell due during a hold and is kept for its end (Release).
    bool owed = false;

   private:
    Impl& impl_;
    WindowHandle handle_;
    std::uint32_t id_;
  };

  struct WatchCallback {
    FdCallback call;
    bool running = false;  // never entered again while it runs
  };

  struct Watch {
    int fd = -1;
    FdEvents events = FdEvents::kRead;
    guint source = 0;  // 0 while its callback runs and the source was ready meanwhile
    std::shared_ptr<WatchCallback> callback;
  };

  struct WatchKey {
    Impl* impl;
    WatchId id;
  };

  // Caller holds mutex_. Only the first item of a batch wakes the UI thread.
  void Enqueue(Pending&& item) {
    item.seq = ++lastSeq_;
    queue_.push_back(std::move(item));
    if (!scheduled_) Wake();
  }

  // Caller holds mutex_ (so the loop cannot be destroyed meanwhile).
  void Wake() {
    ++wakes_;
    Schedule();
  }

  // Caller holds mutex_. GLib sources may be added from any thread.
  void Schedule() {
    scheduled_ = true;
    drainSince_ = Clock::now();
    AddDrainSource();
  }

  // Caller holds mutex_.
  void AddDrainSource() { drainSource_ = g_idle_add_full(kPostPriority, &Impl::OnDrain, this, nullptr); }

  // Caller holds mutex_.
  void Unschedule() {
    if (drainSource_ != 0) g_source_remove(drainSource_);
    drainSource_ = 0;
    scheduled_ = false;
  }

  static gboolean OnDrain(gpointer data) {
    Impl& impl = *static_cast<Impl*>(data);
    if (impl.Holding(Clock::now())) {
      // The drain stays due and comes back once the held work has had its
      // turn (Release).
      std::lock_guard lock(impl.mutex_);
      impl.drainSource_ = 0;
      return G_SOURCE_REMOVE;
    }
    impl.Drain();
    return G_SOURCE_REMOVE;
  }

  // UI thread, from the drain source or from the guard's turn (in place of
  // the source). Takes the items that were waiting when it began, one by
  // one, until they are done or kDrainBudget has passed; the rest waits
  // for the next drain, after the loop's other work. While more wait, a
  // further drain is scheduled before each handler runs: a handler that
  // opens a modal loop (a message box, a dialog) has the rest delivered
  // inside it, in order.
  void Drain(Clock::duration budget = kDrainBudget) {
    const auto start = Clock::now();
    std::uint64_t last = 0;
    {
      std::lock_guard lock(mutex_);
      Unschedule();
      last = lastSeq_;
    }
    bool cut = false;
    for (bool first = true;; first = false) {
      Pending item;
      IMessageTarget* target = nullptr;
      {
        std::lock_guard lock(mutex_);
        if (queue_.empty() || queue_.front().seq > last) break;
        if (!first && Clock::now() - start >= budget) {
          cut = true;
          break;
        }
        item = std::move(queue_.front());
        queue_.pop_front();
        notices_.Taken(item.handle, item.message, item.notice);
        if (!item.task) {
          auto it = targets_.find(item.handle);
          if (it != targets_.end()) target = it->second;
        }
        if (!queue_.empty() && !scheduled_ && !closed_) Schedule();
      }
      if (item.task) {
        item.task();
      } else if (target != nullptr) {
        target->OnMessage(item.message);
      }
      // `item` (and a payload the target did not take) is freed here.
    }
    ArmYield();
    // What was posted meanwhile waits for the next turn of the loop, so a
    // steady stream of posts cannot starve the windows. It waits from now:
    // the time this drain took is no wait of theirs.
    const auto now = Clock::now();
    ownWork_ += now - start;
    {
      std::lock_guard lock(mutex_);
      if (queue_.empty()) {
        Unschedule();
      } else if (!closed_) {
        if (!scheduled_) Schedule();
        drainSince_ = now;
      }
    }
    // The sockets come after the posts that were waiting when the drain
    // began, never after those that came in since; when even those take
    // longer than the drain's budget (posts coming faster than they are
    // handled), the sockets wait kSocketLongest at most.
    if (SocketsOwed(now) && (!cut || now - lastFdTurn_ >= kSocketLongest)) ServeReadySockets();
  }

  // The guard's tests (see the top of the file); UI thread, caller holds
  // mutex_.
  bool PostsOverdue(Clock::time_point now) const {
    return !queue_.empty() && scheduled_ && now - drainSince_ >= kOverdue;
  }
  // UI thread.
  bool SocketsOwed(Clock::time_point now) const { return !watches_.empty() && now - lastFdTurn_ >= kOverdue; }
  // A socket never goes ahead of a waiting post here; at the end of a
  // drain it goes ahead of those that came in during the drain.
  bool SocketsOverdue(Clock::time_point now) const { return queue_.empty() && SocketsOwed(now); }
  bool HoldExpired(Clock::time_point now) const { return holding_ && now - holdSince_ >= kHoldLongest; }

  bool Overdue() {
    const auto now = Clock::now();
    if (HoldExpired(now)) return true;
    std::lock_guard lock(mutex_);
    return PostsOverdue(now) || SocketsOverdue(now);
  }

  void GiveOverdueTurns() {
    if (HoldExpired(Clock::now())) Release();
    bool drain = false;
    {
      std::lock_guard lock(mutex_);
      drain = PostsOverdue(Clock::now());
    }
    if (drain) Drain();
    bool serve = false;
    {
      std::lock_guard lock(mutex_);
      serve = SocketsOverdue(Clock::now());
    }
    if (serve) ServeReadySockets();
  }

  // The guard's turn for the sockets: those that are ready now are served
  // as if GLib had reached them.
  void ServeReadySockets() {
    lastFdTurn_ = Clock::now();  // none ready: none waits
    std::vector<pollfd> fds;
    std::vector<WatchId> ids;
    for (const auto& [id, w] : watches_) {
      if (w.callback->running) continue;
      fds.push_back(pollfd{w.fd, static_cast<short>(ConditionFor(w.events)), 0});
      ids.push_back(id);
    }
    if (fds.empty() || ::poll(fds.data(), fds.size(), 0) <= 0) return;
    for (std::size_t i = 0; i < fds.size(); ++i) {
      // GIOCondition has poll's values. A callback earlier in this turn may
      // have unwatched or replaced the others.
      if (fds[i].revents != 0) Report(ids[i], static_cast<GIOCondition>(fds[i].revents));
    }
  }

  enum class Reported { kGone, kServed, kRunning };

  // A callback that is running (it opened a modal loop) is not entered
  // again: its source is taken off until it returns, so that a socket that
  // stays readable does not keep the modal loop spinning.
  Reported Report(WatchId id, GIOCondition condition) {
    auto it = watches_.find(id);
    if (it == watches_.end()) return Reported::kGone;
    std::shared_ptr<WatchCallback> callback = it->second.callback;
    if (callback->running) return Reported::kRunning;
    lastFdTurn_ = Clock::now();
    const bool readable = (condition & (G_IO_IN | G_IO_PRI)) != 0;
    const bool writable = (condition & G_IO_OUT) != 0;
    const bool error = (condition & (G_IO_ERR | G_IO_HUP | G_IO_NVAL)) != 0;
    callback->running = true;
    callback->call(readable, writable, error);
    callback->running = false;
    // Watched still, with its source taken off meanwhile: back on.
    it = watches_.find(id);
    if (it != watches_.end() && it->second.callback == callback && it->second.source == 0) {
      it->second.source = AddSource(it->second.fd, it->second.events, id);
    }
    return Reported::kServed;
  }

  // The yield point: an idle source below everything but the sockets,
  // armed after each tick and each drain. When it has waited kYieldAfter,
  // the timers and the drains hold back (a tick is kept for later, a drain
  // stays due) until it runs: by then GLib has given painting, input, wx's
  // idle work and its deferred calls their turn. A hold lasts kHoldLongest
  // at most, in case the toolkit keeps its own idle work going.
  void ArmYield() {
    if (yield_ != 0) return;
    yieldSince_ = Clock::now();
    ownWork_ = {};
    yield_ = g_idle_add_full(kYieldPriority, &Impl::OnYield, this, nullptr);
  }

  static gboolean OnYield(gpointer data) {
    Impl& impl = *static_cast<Impl*>(data);
    impl.yield_ = 0;
    impl.Release();
    return G_SOURCE_REMOVE;
  }

  // Held only while the timers and the drains took at least a quarter of
  // the time since the yield point was armed (the rest goes to GLib's own
  // turns between them): when the toolkit's own work keeps the loop busy,
  // holding ours back would give it nothing.
  bool Holding(Clock::time_point now) {
    if (!holding_ && yield_ != 0 && now - yieldSince_ >= kYieldAfter && 4 * ownWork_ >= now - yieldSince_) {
      holding_ = true;
      holdSince_ = now;
    }
    return holding_ && now - holdSince_ < kHoldLongest;
  }

  // The held work goes on: the drain is due again and the kept ticks run.
  void Release() {
    holding_ = false;
    yieldSince_ = Clock::now();  // a hold that ran out gives the timers and posts their time again
    ownWork_ = {};
    {
      std::lock_guard lock(mutex_);
      if (scheduled_ && drainSource_ == 0 && !closed_) AddDrainSource();
    }
    std::vector<std::pair<WindowHandle, std::uint32_t>> owed;
    owed.swap(owed_);
    for (const auto& key : owed) {
      // Looked at one by one: a kept tick that runs here may re-arm or kill
      // a timer whose tick is kept after it, which then owes it no more.
      auto it = timers_.find(key);
      if (it == timers_.end() || !it->second->owed) continue;
      it->second->owed = false;
      FireTimer(key.first, key.second);
    }
  }

  // The tick kept for `key` (if any) is not to be given.
  void Forget(const std::pair<WindowHandle, std::uint32_t>& key) {
    owed_.erase(std::remove(owed_.begin(), owed_.end(), key), owed_.end());
  }

  struct GuardSource {
    GSource source;
    Impl* impl;
  };
  static Impl& GuardOf(GSource* source) { return *reinterpret_cast<GuardSource*>(source)->impl; }
  static gboolean GuardPrepare(GSource* source, gint* timeout) {
    *timeout = -1;  // a wait is owed only while something else keeps the loop busy
    return GuardOf(source).Overdue();
  }
  static gboolean GuardCheck(GSource* source) { return GuardOf(source).Overdue(); }
  static gboolean GuardDispatch(GSource* source, GSourceFunc, gpointer) {
    GuardOf(source).GiveOverdueTurns();
    return G_SOURCE_CONTINUE;
  }
  static inline GSourceFuncs kGuardFuncs = {
      &Impl::GuardPrepare, &Impl::GuardCheck, &Impl::GuardDispatch, nullptr, nullptr, nullptr};

  void FireTimer(WindowHandle handle, std::uint32_t id) {
    if (Holding(Clock::now())) {
      auto it = timers_.find({handle, id});
      if (it != timers_.end() && !it->second->owed) {
        it->second->owed = true;
        owed_.push_back(it->first);
      }
      return;
    }
    ArmYield();
    // Posts that have waited since before the last tick ended were kept
    // waiting by the timers: they take their turn first, for twice as long
    // as that tick took at least, so that ticks that outlast their period
    // leave the posts two thirds of the thread (a tick that falls behind
    // loses only ticks; posts that fall behind wait).
    bool drainFirst = false;
    {
      std::lock_guard lock(mutex_);
      drainFirst = scheduled_ && !queue_.empty() && drainSince_ <= lastTickEnd_;
    }
    if (drainFirst) Drain(std::max<Clock::duration>(kDrainBudget, 2 * lastTick_));
    IMessageTarget* target = nullptr;
    {
      std::lock_guard lock(mutex_);
      auto it = targets_.find(handle);
      if (it != targets_.end()) target = it->second;
    }
    const auto start = Clock::now();
    if (target != nullptr) target->OnTimer(id);
    lastTickEnd_ = Clock::now();
    lastTick_ = lastTickEnd_ - start;
    ownWork_ += lastTick_;
  }

  // A killed timer may be the one whose Notify is running; it is deleted
  // later, from the loop.
  void Retire(std::unique_ptr<LoopTimer> timer) {
    timer->Stop();
    const bool first = retired_.empty();
    retired_.push_back(std::move(timer));
    if (first) waker_.CallAfter([this] { retired_.clear(); });
  }

  guint AddSource(int fd, FdEvents events, WatchId id) {
    return g_unix_fd_add_full(kFdPriority, fd, ConditionFor(events), &Impl::OnFd,
                              new WatchKey{this, id}, [](gpointer p) { delete static_cast<WatchKey*>(p); });
  }

  static gboolean OnFd(gint /*fd*/, GIOCondition condition, gpointer data) {
    const WatchKey key = *static_cast<WatchKey*>(data);
    switch (key.impl->Report(key.id, condition)) {
      case Reported::kGone:
        return G_SOURCE_REMOVE;
      case Reported::kRunning:
        // Off until the callback returns (Report puts it back).
        key.impl->watches_.at(key.id).source = 0;
        return G_SOURCE_REMOVE;
      case Reported::kServed:
        break;
    }
    return G_SOURCE_CONTINUE;  // a callback that unwatched has removed the source itself
  }

  mutable std::mutex mutex_;
  std::deque<Pending> queue_;                                 // mutex_
  WaitingNotices notices_;  // the notices in queue_ that take merges; mutex_
  std::unordered_map<WindowHandle, IMessageTarget*> targets_;  // mutex_
  WindowHandle next_ = kNoWindow;                             // mutex_
  bool closed_ = false;                                       // mutex_
  bool scheduled_ = false;  // a Drain is queued; mutex_
  guint drainSource_ = 0;   // its GLib source while it waits; mutex_
  Clock::time_point drainSince_;  // when the posts began to wait for it; mutex_
  std::uint64_t lastSeq_ = 0;     // the last post's Pending::seq; mutex_
  std::uint64_t wakes_ = 0;                                   // mutex_

  // UI thread only.
  std::map<std::pair<WindowHandle, std::uint32_t>, std::unique_ptr<LoopTimer>> timers_;
  std::vector<std::unique_ptr<LoopTimer>> retired_;
  std::unordered_map<WatchId, Watch> watches_;
  WatchId nextWatch_ = 0;
  Clock::time_point lastFdTurn_;  // the sockets were last served or found idle
  GSource* guard_;
  guint yield_ = 0;               // the yield point while armed
  Clock::time_point yieldSince_;  // when it was armed
  Clock::duration ownWork_{};     // the ticks' and drains' time since then
  bool holding_ = false;          // the timers and drains hold back (Holding)
  Clock::time_point holdSince_;
  std::vector<std::pair<WindowHandle, std::uint32_t>> owed_;  // ticks kept during a hold
  Clock::time_point lastTickEnd_;  // the last timer tick ended
  Clock::duration lastTick_{};     // and took so long

  // Last member: destroyed first, dropping any wake still queued for us.
  wxEvtHandler waker_;
};

WxEventLoop::WxEventLoop() : impl_(std::make_unique<Impl>()) {
  // After every timer tick and every wake the toolkit walks the whole window
  // tree with an idle and an update-UI event. No window of ours handles
  // either, so none is sent unless a window asks (wxWS_EX_PROCESS_IDLE,
  // wxWS_EX_PROCESS_UI_UPDATES).
  wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
  wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
}
WxEventLoop::~WxEventLoop() = default;

bool WxEventLoop::Post(WindowHandle target, WindowMessage message) { return impl_->Post(target, std::move(message)); }
WindowHandle WxEventLoop::Register(IMessageTarget* target) { return impl_->Register(target); }
void WxEventLoop::Unregister(WindowHandle handle) { impl_->Unregister(handle); }
bool WxEventLoop::IsRegistered(WindowHandle handle) const { return impl_->IsRegistered(handle); }
void WxEventLoop::SetTimer(WindowHandle handle, std::uint32_t id, std::chrono::milliseconds period) {
  impl_->SetTimer(handle, id, period);
}
void WxEventLoop::KillTimer(WindowHandle handle, std::uint32_t id) { impl_->KillTimer(handle, id); }
IEventLoop::WatchId WxEventLoop::WatchFd(int fd, FdEvents events, FdCallback callback) {
  return impl_->WatchFd(fd, events, std::move(callback));
}
void WxEventLoop::ModifyFd(WatchId id, FdEvents events) { impl_->ModifyFd(id, events); }
void WxEventLoop::UnwatchFd(WatchId id) { impl_->UnwatchFd(id); }
void WxEventLoop::RunOnLoop(std::function<void()> task) { impl_->RunOnLoop(std::move(task)); }
std::uint64_t WxEventLoop::WakeCount() const { return impl_->WakeCount(); }

}  // namespace yul

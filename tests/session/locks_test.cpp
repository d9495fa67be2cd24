#include "session/locks.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>

namespace yul {
namespace {

TEST(Locks, MutexIsRecursiveAndIgnoresForeignRelease) {
  CMyMutex m;
  m.Lock();
  m.Lock();
  std::thread([&] {
    m.Unlock();  // not the owner: no effect
    EXPECT_FALSE(m.TryLock());
  }).join();
  m.Unlock();
  EXPECT_TRUE(m.HeldByCurrentThread());
  m.Unlock();
  EXPECT_FALSE(m.HeldByCurrentThread());
  std::thread([&] {
    EXPECT_TRUE(m.TryLock());
    m.Unlock();
  }).join();
}

TEST(Locks, MutexNeverLockedIsDestroyedSafely) {
  CMyMutex m;
  m.Unlock();  // releasing without holding: no effect
}

TEST(Locks, GuardsReleaseExactlyOnceOnException) {
  CMyMutex m;
  CCriticalSection cs;
  try {
    CMyLock lock(m);
    CCritSecLock sec(cs);
    throw std::runtime_error("leave the scope");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(m.HeldByCurrentThread());
  std::thread([&] {
    EXPECT_TRUE(m.TryLock());
    m.Unlock();
    EXPECT_TRUE(cs.try_lock());
    cs.unlock();
  }).join();
}

TEST(Locks, EarlyUnlockThenScopeEndReleasesOnce) {
  CMyMutex m;
  m.Lock();  // an outer take that must survive the guard
  {
    CMyLock lock(m);
    lock.Unlock();
    lock.Unlock();
  }
  EXPECT_TRUE(m.HeldByCurrentThread());
  m.Unlock();
  EXPECT_FALSE(m.HeldByCurrentThread());
}

// True once the thread sleeps in the kernel: for a thread inside
// CMyMutex::Lock while another holds it, that is the wait for its turn.
bool IsSleeping(pid_t tid) {
  std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'S';
}

// Waiters are served in the order they came: a holder that releases the
// mutex and at once takes it again, packet after packet as the data
// manager's worker does, gets it back only after the thread that was already
// waiting has had its turn. Counted, not timed: the holder's re-takes before
// the waiter got in (an unfair mutex gives it back to the holder again and
// again, here up to the cap).
TEST(Locks, AWaitingThreadIsServedBeforeTheHolderTakesTheMutexAgain) {
  for (int trial = 0; trial < 20; ++trial) {
    CMyMutex m;
    std::atomic<pid_t> tid{0};
    std::atomic<bool> served{false};
    m.Lock();
    std::thread waiter([&] {
      tid = static_cast<pid_t>(::syscall(SYS_gettid));
      CMyLock lock(m);
      served = true;
    });
    int polls = 0;
    while ((tid == 0 || !IsSleeping(tid)) && ++polls < 200000) std::this_thread::yield();
    int retakes = 0;
    for (;;) {
      m.Unlock();
      m.Lock();
      if (served || ++retakes == 1000) break;
    }
    m.Unlock();
    waiter.join();
    EXPECT_LE(retakes, 1) << "trial " << trial;
  }
}

// A release hands the mutex to the thread that waits for it. Until that
// thread has woken and taken it, the mutex is not free: a TryLock from a
// third thread at once after the release is refused (taking it would put
// that thread in beside the one served, ahead of it). Many trials, so the
// third thread often comes before the served one has woken.
TEST(Locks, TryLockIsRefusedWhileAServedWaiterHasNotWokenYet) {
  constexpr int kTrials = 200;
  int taken = 0;
  int servedTrials = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    CMyMutex m;
    std::atomic<pid_t> tid{0};
    std::atomic<bool> served{false};  // the waiter slept on its turn when it was released
    std::atomic<bool> released{false};
    std::atomic<bool> tried{false};
    m.Lock();
    std::thread waiter([&] {
      tid = static_cast<pid_t>(::syscall(SYS_gettid));
      CMyLock lock(m);
      // Held until the third thread has tried: a mutex released again
      // would be free for it.
      while (!tried) std::this_thread::yield();
    });
    std::thread third([&] {
      while (!released) {
      }
      if (m.TryLock()) {
        // Taken beside a served waiter, it is not released: that would
        // serve a turn that is not this thread's and could leave the waiter
        // waiting for ever. (Without a waiter seen asleep, the mutex may
        // have been free.)
        if (served) {
          ++taken;
        } else {
          m.Unlock();
        }
      }
      tried = true;
    });
    int polls = 0;
    while ((tid == 0 || !IsSleeping(tid)) && ++polls < 200000) std::this_thread::yield();
    served = polls < 200000;
    servedTrials += served ? 1 : 0;
    m.Unlock();
    released = true;
    third.join();
    waiter.join();
  }
  ASSERT_GT(servedTrials, 0);
  EXPECT_EQ(taken, 0) << "of " << servedTrials << " trials";
}

}  // namespace
}  // namespace yul

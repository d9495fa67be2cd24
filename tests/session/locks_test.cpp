#include "session/locks.h"

#include <gtest/gtest.h>

#include <stdexcept>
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

}  // namespace
}  // namespace yul

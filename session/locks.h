#pragma once
// The program's lock wrappers. A CMyMutex is recursive for its owner (each
// take needs its own release) and a release by a thread that does not hold
// it has no effect. Waiters are served in the order they came, as the
// system's mutex waits are: a thread that releases and at once takes it again
// (the data manager's worker, packet after packet) cannot keep a waiting
// window thread out. The guards take the lock when they are made and release
// it exactly once: on an early Unlock or when the scope ends by any path.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstddef>
#include <mutex>
#include <thread>

namespace yul {

class CMySemaphore {
 public:
  virtual ~CMySemaphore() = default;
  virtual void Lock() = 0;
  virtual void Unlock() = 0;

 protected:
  CMySemaphore() = default;
  CMySemaphore(const CMySemaphore&) = delete;
  CMySemaphore& operator=(const CMySemaphore&) = delete;
};

class CMyMutex final : public CMySemaphore {
 public:
  CMyMutex() = default;
  ~CMyMutex() override = default;

  void Lock() override;
  bool TryLock();
  // Releases one take of the calling thread; no effect for other threads.
  void Unlock() override;
  bool HeldByCurrentThread() const;

  // BasicLockable, so std::scoped_lock and condition_variable_any work.
  void lock() { Lock(); }
  void unlock() { Unlock(); }
  bool try_lock() { return TryLock(); }

 private:
  // Tickets: a take draws the next number and holds the mutex while it is
  // the one being served; a release serves the next number. Taken and
  // released with two atomic operations each while nobody waits (the worker
  // takes it once per packet); a waiter sleeps on serving_. The numbers
  // wrap; only equality is asked of them.
  std::atomic<std::uint32_t> nextTicket_{0};
  std::atomic<std::uint32_t> serving_{0};
  std::atomic<std::thread::id> owner_{};
  std::size_t depth_ = 0;  // the owner's only
};

// A critical section: recursive, entered and left by its owner.
class CCriticalSection {
 public:
  CCriticalSection() = default;
  CCriticalSection(const CCriticalSection&) = delete;
  CCriticalSection& operator=(const CCriticalSection&) = delete;

  void Enter() { mutex_.lock(); }
  void Leave() { mutex_.unlock(); }
  void lock() { Enter(); }
  void unlock() { Leave(); }
  bool try_lock() { return mutex_.try_lock(); }

 private:
  std::recursive_mutex mutex_;
};

// Make the guard instead of taking the lock: a take followed by a guard
// would leave a CMyMutex held for ever (it is recursive, the guard releases
// only its own take).
class CMyLock {
 public:
  explicit CMyLock(CMySemaphore& lock) : lock_(&lock) { lock_->Lock(); }
  ~CMyLock() { Unlock(); }
  CMyLock(const CMyLock&) = delete;
  CMyLock& operator=(const CMyLock&) = delete;

  // Early release on the normal path; the destructor then does nothing.
  void Unlock() {
    if (lock_ != nullptr) {
      lock_->Unlock();
      lock_ = nullptr;
    }
  }

 private:
  CMySemaphore* lock_;
};

class CCritSecLock {
 public:
  explicit CCritSecLock(CCriticalSection& section) : section_(&section) { section_->Enter(); }
  ~CCritSecLock() { Leave(); }
  CCritSecLock(const CCritSecLock&) = delete;
  CCritSecLock& operator=(const CCritSecLock&) = delete;

  void Leave() {
    if (section_ != nullptr) {
      section_->Leave();
      section_ = nullptr;
    }
  }

 private:
  CCriticalSection* section_;
};

}  // namespace yul

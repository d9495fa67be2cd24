#pragma once
// The processor time one thread has used, readable from any thread. A wait
// counted in the loop thread's own time leaves out the time a loaded machine
// gave the processor to other programs: what is left is the time the loop
// spent on other work first, which is what its bounds are about.

#include <pthread.h>
#include <time.h>

#include <chrono>

namespace yul::test {

class ThreadCpuClock {
 public:
  // Of the thread that makes it.
  ThreadCpuClock() {
    if (pthread_getcpuclockid(pthread_self(), &id_) != 0) id_ = CLOCK_THREAD_CPUTIME_ID;
  }
  std::chrono::nanoseconds Now() const {
    timespec ts{};
    clock_gettime(id_, &ts);
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
  }

 private:
  clockid_t id_ = CLOCK_THREAD_CPUTIME_ID;
};

}  // namespace yul::test

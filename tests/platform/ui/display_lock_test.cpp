// The lock by which window tests that ctest gave no display of their own
// take turns on the one they share.
#include "ui_support/display_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "support/temp_dir.h"

namespace yul::test {
namespace {

using namespace std::chrono_literals;

// Only a local display, with no host, "localhost" or "unix", maps to a lock path, named by its
// display number; a screen suffix is ignored. A remote host, no number, a non-digit or trailing
// path characters give an empty path.
TEST(DisplayLockTest, EachDisplayNumberHasOneLockAndOtherMachinesNone) {
  const struct {
    const char* display;
    const char* path;
  } cases[] = {
      {":51", "/tmp/.yul-display-51.lock"},       {":51.0", "/tmp/.yul-display-51.lock"},
      {"localhost:7.1", "/tmp/.yul-display-7.lock"}, {"unix:3", "/tmp/.yul-display-3.lock"},
      {"otherhost:51", ""},                        {"", ""},
      {":", ""},                                   {":x1", ""},
      {":51/../x", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DisplayLockPath(c.display), c.path) << c.display;
}

TEST(DisplayLockTest, ASecondTakerWaitsUntilTheFirstLetsGo) {
  TempDir dir;
  const std::string path = (dir.path() / "display.lock").string();
  // True waits for the lock; false returns -1 at once while it is held.
  const int first = TakeDisplayLock(path, true);
  ASSERT_GE(first, 0);
  EXPECT_EQ(TakeDisplayLock(path, false), -1) << "held: a second taker does not get it";
  std::atomic<bool> taken{false};
  int second = -1;
  std::thread waiter([&] {
    second = TakeDisplayLock(path, true);
    taken = true;
  });
  // Gives the waiter time to block before the first holder closes its descriptor, which is what
  // frees the lock.
  std::this_thread::sleep_for(200ms);
  EXPECT_FALSE(taken.load()) << "the waiter got a held lock";
  ::close(first);
  waiter.join();
  EXPECT_TRUE(taken.load());
  EXPECT_GE(second, 0);
  ::close(second);
}

}  // namespace
}  // namespace yul::test

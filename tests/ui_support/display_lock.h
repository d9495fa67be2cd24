#pragma once
// One window test at a time on a display that ctest did not hand out. With
// a resource spec every window test gets a display of its own
// (ctest_display.h); without one ctest runs them side by side on the same
// display whatever -j says, where they would share its pointer and focus.
// So a test program that was given no display takes a lock named after the
// one it uses, and a second one waits for it: on one display the tests run
// one after another.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace yul::test {

// The lock file of an X display name (":51", ":51.0", "host:51"): one per
// display number, empty when the name has none.
inline std::string DisplayLockPath(const std::string& display) {
  const auto colon = display.rfind(':');
  if (colon == std::string::npos) return {};
  std::string number = display.substr(colon + 1);
  number = number.substr(0, number.find('.'));
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return {};
  const std::string host = display.substr(0, colon);
  if (!host.empty() && host != "localhost" && host != "unix") return {};  // another machine's display
  return "/tmp/.yul-display-" + number + ".lock";
}

// Takes the lock at `path`, waiting for it when `wait`: the descriptor that
// holds it (the lock goes with it, or with the process), or -1 when it is
// held elsewhere and not waited for, or cannot be made. Read-only is enough
// for flock, so a file another user made serves too.
inline int TakeDisplayLock(const std::string& path, bool wait) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  int rc;
  while ((rc = ::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB))) != 0 && errno == EINTR) {
  }
  if (rc != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Waits for and takes the lock of DISPLAY when ctest gave this program no
// display, kept until the program ends. Nothing when ctest gave one (that
// display is this test's alone) or there is no display to share.
inline void LockDisplayUnlessGiven() {
  if (std::getenv("CTEST_RESOURCE_GROUP_0_DISPLAYS") != nullptr) return;
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr) return;
  const std::string path = DisplayLockPath(display);
  if (!path.empty()) TakeDisplayLock(path, true);
}

}  // namespace yul::test

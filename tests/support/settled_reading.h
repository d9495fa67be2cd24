#pragma once
// Readings of the test display through the X tools (xwininfo, xprop), for
// the tests that count a program's windows. A reading is whole or none:
// xwininfo stops half way with an error when a window goes away while it
// walks the tree (a window manager's frame, a toolkit's passing window), and
// its output then lacks windows that are there. And a window being mapped
// or given its frame may be seen on one reading and not on the next, so a
// count is taken once two whole readings some hundreds of milliseconds apart
// agree.

#include <stdio.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace yul::test {

// The standard output of `command` (run by the shell), or none when it did
// not end with status 0.
inline std::optional<std::string> ToolOutput(const std::string& command) {
  FILE* p = ::popen((command + " 2>/dev/null").c_str(), "r");
  if (p == nullptr) return std::nullopt;
  std::string out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int status = ::pclose(p);
  if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
}

inline void SleepFor(std::chrono::milliseconds span) { std::this_thread::sleep_for(span); }

// `read` until two whole readings `gap` apart agree: that reading, or none
// when `timeout` passes first. `pause` lets the time go by (a window test
// runs its loop meanwhile).
template <typename T>
std::optional<T> SettledReading(const std::function<std::optional<T>()>& read, std::chrono::milliseconds timeout,
                                const std::function<void(std::chrono::milliseconds)>& pause = SleepFor,
                                std::chrono::milliseconds gap = std::chrono::milliseconds(300)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::optional<T> last = read();
  while (std::chrono::steady_clock::now() < deadline) {
    pause(gap);
    std::optional<T> now = read();
    if (now && last && *now == *last) return now;
    last = std::move(now);
  }
  return std::nullopt;
}

}  // namespace yul::test

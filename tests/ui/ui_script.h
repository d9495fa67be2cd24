#pragma once
// A user's steps, run one after another on a timer while the program runs
// its own loops (a modal dialog, a message box): each step is tried every
// 20 ms until it says it is done. A script that does not finish in time
// stops and says which step it was stuck at, so no test hangs on a window
// that never came.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/timer.h>

namespace yul::test {

class UiScript : public wxTimer {
 public:
  using Step = std::function<bool()>;

  explicit UiScript(std::chrono::milliseconds timeout = std::chrono::seconds(30)) : timeout_(timeout) {}
  ~UiScript() override { Stop(); }

  // `step` is tried until it returns true.
  UiScript& Then(std::string what, Step step) {
    steps_.push_back({std::move(what), std::move(step)});
    return *this;
  }
  // `action` once, then on.
  UiScript& Do(std::string what, std::function<void()> action) {
    return Then(std::move(what), [a = std::move(action)] {
      a();
      return true;
    });
  }
  // Waits for `ms` before the next step.
  UiScript& Pause(int ms) {
    auto until = std::make_shared<std::chrono::steady_clock::time_point>();
    return Then("pause", [until, ms] {
      const auto now = std::chrono::steady_clock::now();
      if (*until == std::chrono::steady_clock::time_point{}) *until = now + std::chrono::milliseconds(ms);
      return now >= *until;
    });
  }
  // Runs when the script times out (for example to end a modal loop).
  void OnTimeout(std::function<void()> rescue) { rescue_ = std::move(rescue); }

  void Run() {
    deadline_ = std::chrono::steady_clock::now() + timeout_;
    Start(20);
  }

  bool Finished() const { return next_ == steps_.size(); }
  bool TimedOut() const { return timedOut_; }
  // The step that did not finish, or "".
  std::string Stuck() const { return Finished() ? std::string() : steps_[next_].what; }

  void Notify() override {
    if (busy_) return;  // a step's own modal loop lets the timer fire again
    if (Finished()) {
      Stop();
      return;
    }
    if (std::chrono::steady_clock::now() > deadline_) {
      timedOut_ = true;
      Stop();
      if (rescue_) rescue_();
      return;
    }
    busy_ = true;
    const bool done = steps_[next_].step();
    busy_ = false;
    if (done) ++next_;
    if (Finished()) Stop();
  }

 private:
  struct Entry {
    std::string what;
    Step step;
  };
  std::vector<Entry> steps_;
  std::size_t next_ = 0;
  std::chrono::milliseconds timeout_;
  std::chrono::steady_clock::time_point deadline_;
  std::function<void()> rescue_;
  bool timedOut_ = false;
  bool busy_ = false;
};

}  // namespace yul::test

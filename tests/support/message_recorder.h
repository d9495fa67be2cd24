#pragma once
// Keeps every message it is posted or delivered, payload and all, for tests.
// As a poster it stands in for the loop (any thread); as a window it is
// registered with a loop and records on the loop's thread.

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/window_message.h"
#include "session/packet.h"

namespace yul::test {

class MessageRecorder : public IMessagePoster, public IMessageTarget {
 public:
  struct Got {
    WindowHandle target = kNoWindow;  // kNoWindow when delivered as a window
    std::uint32_t code = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    WindowMessage message;     // holds the payload, whatever its type
    Packet* packet = nullptr;  // the payload when it is a Packet

    template <typename T>
    T* Payload() const {
      return message.Peek<T>();
    }
  };

  // `accept` decides which targets exist (a post to any other fails and frees
  // its payload, as the loop does for a window that is gone); all by default.
  explicit MessageRecorder(std::function<bool(WindowHandle)> accept = nullptr) : accept_(std::move(accept)) {}

  bool Post(WindowHandle target, WindowMessage m) override {
    if (accept_ && !accept_(target)) return false;
    Record(target, std::move(m));
    return true;
  }
  void OnMessage(WindowMessage& m) override { Record(kNoWindow, std::move(m)); }

  std::size_t Count() const {
    std::lock_guard lock(mu_);
    return got.size();
  }
  std::size_t Count(std::uint32_t code) const {
    std::lock_guard lock(mu_);
    std::size_t n = 0;
    for (const auto& g : got) n += g.code == code ? 1 : 0;
    return n;
  }
  std::vector<std::uint32_t> Codes() const {
    std::lock_guard lock(mu_);
    std::vector<std::uint32_t> out;
    for (const auto& g : got) out.push_back(g.code);
    return out;
  }
  bool Has(std::uint32_t code, std::uintptr_t wParam, std::intptr_t lParam) const {
    std::lock_guard lock(mu_);
    for (const auto& g : got) {
      if (g.code == code && g.wParam == wParam && g.lParam == lParam) return true;
    }
    return false;
  }
  // "target:message:wParam:lParam" per post, in order.
  std::vector<std::string> Summary() const {
    std::lock_guard lock(mu_);
    std::vector<std::string> out;
    for (const auto& g : got) {
      out.push_back(std::to_string(g.target) + ":" + std::to_string(g.code) + ":" + std::to_string(g.wParam) + ":" +
                    std::to_string(g.lParam));
    }
    return out;
  }
  void Clear() {
    std::lock_guard lock(mu_);
    got.clear();
  }

  // Read it once the posting threads are quiet (or under Lock()).
  std::vector<Got> got;
  std::unique_lock<std::mutex> Lock() const { return std::unique_lock(mu_); }

 private:
  void Record(WindowHandle target, WindowMessage&& m) {
    Got g;
    g.target = target;
    g.code = m.code;
    g.wParam = m.wParam;
    g.lParam = m.lParam;
    g.packet = m.Peek<Packet>();
    g.message = std::move(m);
    std::lock_guard lock(mu_);
    got.push_back(std::move(g));
  }

  std::function<bool(WindowHandle)> accept_;
  mutable std::mutex mu_;
};

}  // namespace yul::test

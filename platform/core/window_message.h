#pragma once
// Messages between threads and windows, by handle. A window registers while it
// lives and is named by its handle everywhere else, never by a pointer held
// across threads. A payload that passes ownership travels inside the message;
// when the target is gone the post fails and the payload is freed with the
// message, so nothing leaks and nothing is freed twice.
//
// A message may also carry a hold: something kept until the message is
// destroyed, that is after its handler has run, or with the message when the
// post is refused, its target unregisters or the loop goes. The receive
// budget's charge travels this way (session/receive_budget.h), so a slow UI
// thread keeps the socket's bytes counted until it is done with them.

#include <cstdint>
#include <memory>
#include <typeinfo>
#include <utility>

namespace yul {

using WindowHandle = std::uint32_t;
inline constexpr WindowHandle kNoWindow = 0;

// What a message keeps until it is destroyed (see above).
class MessageHold {
 public:
  virtual ~MessageHold() = default;
};

class WindowMessage {
 public:
  WindowMessage() = default;
  WindowMessage(std::uint32_t code, std::uintptr_t wParam = 0, std::intptr_t lParam = 0)
      : code(code), wParam(wParam), lParam(lParam) {}

  // Attaches an owned payload (for example a std::unique_ptr<Packet>).
  template <typename T>
  WindowMessage&& With(std::unique_ptr<T> owned) && {
    payload_ = std::make_unique<Holder<T>>(std::move(owned));
    return std::move(*this);
  }
  template <typename T>
  void Attach(std::unique_ptr<T> owned) {
    payload_ = std::make_unique<Holder<T>>(std::move(owned));
  }
  // Takes the payload if it is a T; null otherwise (it stays attached).
  template <typename T>
  std::unique_ptr<T> Take() {
    if (!payload_ || payload_->type() != typeid(T)) return nullptr;
    return std::move(static_cast<Holder<T>*>(payload_.get())->value);
  }
  template <typename T>
  T* Peek() const {
    if (!payload_ || payload_->type() != typeid(T)) return nullptr;
    return static_cast<Holder<T>*>(payload_.get())->value.get();
  }
  bool HasPayload() const { return payload_ != nullptr; }

  // Kept until the message is destroyed, after its payload.
  void Hold(std::unique_ptr<MessageHold> hold) { hold_ = std::move(hold); }
  bool IsHeld() const { return hold_ != nullptr; }

  // A notice that only says "look again": while one with the same target,
  // code, wParam and lParam waits in the loop, posting another adds nothing
  // (the post still succeeds). The receiver reads the state when it handles
  // it, so one waiting notice tells as much as many. Not for messages with a
  // payload.
  WindowMessage&& Coalesced() && {
    coalesced_ = true;
    return std::move(*this);
  }
  bool IsCoalesced() const { return coalesced_ && !payload_; }

  std::uint32_t code = 0;
  std::uintptr_t wParam = 0;
  std::intptr_t lParam = 0;

 private:
  struct HolderBase {
    virtual ~HolderBase() = default;
    virtual const std::type_info& type() const = 0;
  };
  template <typename T>
  struct Holder final : HolderBase {
    explicit Holder(std::unique_ptr<T> v) : value(std::move(v)) {}
    const std::type_info& type() const override { return typeid(T); }
    std::unique_ptr<T> value;
  };
  bool coalesced_ = false;
  std::unique_ptr<MessageHold> hold_;     // declared first: released last
  std::unique_ptr<HolderBase> payload_;
};

// What a registered window receives, always on the loop's (UI) thread.
class IMessageTarget {
 public:
  virtual ~IMessageTarget() = default;
  virtual void OnMessage(WindowMessage& message) = 0;
  virtual void OnTimer(std::uint32_t /*timerId*/) {}
};

// Posting from any thread. Delivery is in order, on the loop's thread.
class IMessagePoster {
 public:
  virtual ~IMessagePoster() = default;
  // False when the target is not (or no longer) registered; the message and
  // its payload are then destroyed here.
  virtual bool Post(WindowHandle target, WindowMessage message) = 0;
};

}  // namespace yul

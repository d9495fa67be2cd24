/*
 * Connects to the server, sends the login packet, and routes each packet cut from the received
 * stream. Each read is copied into chunk_, and queue_ cuts it into ready_. Route then sends each
 * packet to the order-book view, to the replay window, or into toManager_, and toManager_ goes to
 * the data manager in one push per read. After a read, the socket stops reading once the receive
 * budget says to hold back. Reading resumes only through OnBelowLowWater, which the budget's
 * listener registration makes possible.
 */
#include "session/kj_socket.h"

#include <atomic>
#include <exception>
#include <string>

#include "platform/core/text.h"
#include "session/data_manager.h"
#include "session/protocol.h"
#include "session/window_messages.h"

namespace yul {

namespace {
// `upper` in any letter case.
bool SameIgnoringCase(std::u16string_view text, std::u16string_view upper) {
  if (text.size() != upper.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // Only ASCII a to z are folded, so `upper` must already be upper case: "hoga" and "HoGa" both
    // match "HOGA".
    if ((c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c) != upper[i]) return false;
  }
  return true;
}

bool IsBookKind(std::u16string_view res) {
  return SameIgnoringCase(res, res::HOGA) || SameIgnoringCase(res, res::JHO) || SameIgnoringCase(res, res::UHO) ||
         SameIgnoringCase(res, res::YK);
}
}  // namespace

CKJSocket::CKJSocket(IEventLoop& loop, CDataManager& manager, std::u16string userId)
    : loop_(loop), manager_(manager), userId_(std::move(userId)), socket_(loop, *this) {
  socket_.SetBufferSizes(kSocketBufferSize, kSocketBufferSize);
  // Paired with RemoveListener in the destructor.
  manager_.Budget().SetListener(this);
}

CKJSocket::~CKJSocket() {
  manager_.Budget().RemoveListener(this);
  socket_.Close();
}

int CKJSocket::ConnectServer(std::u16string_view host, std::int32_t port) {
  connected_ = 0;
  socket_.Close();
  // Checked before the narrowing cast: port 70000 would otherwise wrap to 4464.
  if (port <= 0 || port > 65535 || host.empty()) return -1;
  return socket_.Connect(Utf16ToUtf8(host), static_cast<std::uint16_t>(port)) ? 0 : -1;
}

int CKJSocket::SendPacket(const Packet& packet) {
  if (!connected_ || !socket_.IsConnected()) return -1;
  std::string bytes = Utf16ToUtf8(packet.GetText());
  // The NUL ends the packet on the wire and is part of the returned count: text "ab" sends 3
  // bytes.
  bytes.push_back('\0');
  if (socket_.Send(bytes.data(), bytes.size()) < 0) {
    connected_ = 0;
    return -1;
  }
  return static_cast<int>(bytes.size());
}

void CKJSocket::OnConnect(int error) {
  if (error != 0) {
    connected_ = 0;
    return;
  }
  // Both queues are emptied on connect, so half a packet left from an earlier stream cannot join
  // the new one.
  manager_.ClearRecvQueue();
  queue_.Clear();
  connected_ = 1;
  // Sockets of different loops (tests) may connect at once.
  static std::atomic<std::uint64_t> connections{0};
  // A counter shared by all sockets; the pre-increment makes the first connection 1, so 0 never
  // names one.
  connection_ = ++connections;
  Packet opening(gbn::kLogin);
  opening.AddValue(tag::ID, userId_);
  opening.AddIntValue(tag::VER, kProtocolVersion);
  SendPacket(opening);
}

void CKJSocket::OnReceive() {
  const long n = socket_.Receive(chunk_, sizeof chunk_);
  // Zero or a negative count means no bytes to cut or route.
  if (n <= 0) return;
  // The data manager's packets of one read go over together: one lock, one
  // wake of its worker.
  try {
    ready_.clear();
    queue_.PushAndPopAll(chunk_, static_cast<std::size_t>(n), ready_, manager_.Recycler());
    for (auto& packet : ready_) Route(std::move(packet));
    ready_.clear();
    manager_.PushReceived(toManager_);
  } catch (const std::exception&) {
    // Out of memory while routing: what was routed stays, the rest is dropped.
    ready_.clear();
    queue_.Clear();
    try {
      manager_.PushReceived(toManager_);
    } catch (const std::exception&) {
      toManager_.clear();
    }
  }
  // The check runs after each read; only OnBelowLowWater turns reading back on.
  if (!socket_.IsReadingPaused() && manager_.Budget().HoldBack()) socket_.PauseReading(true);
}

void CKJSocket::OnSend(int error) {
  if (error != 0) connected_ = 0;
}

void CKJSocket::OnClose(int /*error*/) { connected_ = 0; }

void CKJSocket::OnBelowLowWater() {
  // Runs on the worker thread, so the resume is posted to the loop. A task that runs after the
  // socket is gone finds weakAlive_ expired and does nothing.
  loop_.RunOnLoop([this, alive = weakAlive_] {
    if (!alive.expired()) socket_.PauseReading(false);
  });
}

void CKJSocket::ToHogaView(std::unique_ptr<Packet> packet) {
  if (hogaView_ != nullptr) hogaView_->PushPacket(std::move(packet));
}

void CKJSocket::Route(std::unique_ptr<Packet> packet) {
  // A packet without GBN reads as 0 and falls to the default: the data manager.
  const std::int32_t code = packet->GetIntValue(tag::GBN, 0);
  switch (code) {
    case gbn::kStockSnapshot:
    case gbn::kChartData:
    case gbn::kMemo:
    case gbn::kMinuteHistory:
      ToHogaView(std::move(packet));
      return;
    case gbn::kReplayData:
    case gbn::kReplayMaster: {
      const WindowHandle replay = hogaView_ != nullptr ? hogaView_->GetReplayWindow() : kNoWindow;
      // A window that is gone refuses the post, and the packet is freed with
      // the message. The packet stays charged until the window has handled it.
      if (replay != kNoWindow) {
        // The size is taken before With moves the packet into the message, which leaves `packet`
        // null.
        const std::size_t bytes = ReceiveBudget::BytesOf(*packet);
        WindowMessage message = WindowMessage(UM_PACKET_EVENT, static_cast<std::uintptr_t>(code), 0).With(std::move(packet));
        manager_.Budget().ChargeMessage(message, bytes);
        loop_.Post(replay, std::move(message));
      }
      return;
    }
    case gbn::kRealTime: {
      const std::u16string_view res = packet->ViewValue(tag::RES);
      // The match is exact, unlike the book kinds, and break hands the packet to the data manager.
      if (res == res::JIF) break;
      if (IsBookKind(res)) {
        ToHogaView(std::move(packet));
        return;
      }
      if (hogaView_ != nullptr) {
        const std::u16string_view stock = packet->ViewValue(tag::STKCD);
        // With no stock in the book there is nothing to copy for.
        if (!stock.empty() && stock == hogaView_->GetCurrentCode()) {
          // The view gets its own copy; the original still goes on to toManager_.
          hogaView_->PushPacket(manager_.Recycler().MakeCopy(packet->GetText()));
        }
      }
      break;
    }
    default:
      break;
  }
  toManager_.push_back(std::move(packet));
}

}  // namespace yul

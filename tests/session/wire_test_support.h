#pragma once
// Pieces the connection tests share: a scratch folder, a listening socket on
// 127.0.0.1, recording stand-ins for the order-book view, the windows and the
// dispatcher, and the local test peer as a child process.

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/event_loop.h"
#include "platform/core/text.h"
#include "session/hoga_view_link.h"
#include "session/packet.h"
#include "support/message_recorder.h"
#include "session/packet_dispatcher_interface.h"
#include "support/temp_dir.h"

extern char** environ;

namespace yul::test {

using ScratchFolder = TempDir;

// A listening socket on an ephemeral 127.0.0.1 port.
class Listener {
 public:
  Listener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 8);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~Listener() { ::close(fd_); }
  int port() const { return port_; }
  // -1 when nobody connects within 10 s.
  int Accept() {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 10000) != 1) return -1;
    return ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
  }

 private:
  int fd_;
  int port_ = 0;
};

// Reads up to and including the first NUL byte (blocking, at most 10 s).
inline std::string ReadUntilNul(int fd) {
  std::string got;
  char c;
  pollfd p{fd, POLLIN, 0};
  while (::poll(&p, 1, 10000) == 1 && ::recv(fd, &c, 1, 0) == 1) {
    got.push_back(c);
    if (c == '\0') break;
  }
  return got;
}

inline void SendAll(int fd, const std::string& bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
    if (n <= 0) return;
    at += static_cast<std::size_t>(n);
  }
}

inline std::string Wire(std::u16string_view text) { return Utf16ToUtf8(text) + std::string(1, '\0'); }

// The order-book view as the routing sees it.
class RecordingHogaView : public IHogaViewLink {
 public:
  void PushPacket(std::unique_ptr<Packet> packet) override {
    std::lock_guard<std::mutex> lock(mu_);
    packets_.push_back(std::move(packet));
  }
  std::u16string GetCurrentCode() const override {
    std::lock_guard<std::mutex> lock(mu_);
    return code_;
  }
  WindowHandle GetReplayWindow() const override { return replay_.load(); }

  void SetCode(std::u16string code) {
    std::lock_guard<std::mutex> lock(mu_);
    code_ = std::move(code);
  }
  void SetReplay(WindowHandle h) { replay_.store(h); }
  std::vector<std::u16string> Texts() const {
    std::lock_guard<std::mutex> lock(mu_);
    std::vector<std::u16string> out;
    for (const auto& p : packets_) out.push_back(p->GetText());
    return out;
  }
  std::size_t Count() const {
    std::lock_guard<std::mutex> lock(mu_);
    return packets_.size();
  }
  std::vector<std::unique_ptr<Packet>> Take() {
    std::lock_guard<std::mutex> lock(mu_);
    return std::move(packets_);
  }

 private:
  mutable std::mutex mu_;
  std::vector<std::unique_ptr<Packet>> packets_;
  std::u16string code_;
  std::atomic<WindowHandle> replay_{kNoWindow};
};

// Wraps the real dispatcher (or none) and keeps a tally of what the worker
// handed it: per code, and whether any text did not start as a packet does.
class TallyDispatcher : public IPacketDispatcher {
 public:
  explicit TallyDispatcher(std::unique_ptr<IPacketDispatcher> inner = nullptr, bool keep = false)
      : inner_(std::move(inner)), keep_(keep) {}
  void Dispatch(Packet& packet) override {
    const std::int32_t code = packet.Gbn();
    {
      std::lock_guard<std::mutex> lock(mu_);
      ++counts_[code];
      if (packet.GetText().rfind(u"<PKT>", 0) != 0) ++malformed_;
      if (packet.GetText().size() > biggest_) biggest_ = packet.GetText().size();
      if (keep_) texts_.push_back(packet.GetText());
    }
    if (inner_) inner_->Dispatch(packet);
  }
  int Count(std::int32_t code) const {
    std::lock_guard<std::mutex> lock(mu_);
    auto it = counts_.find(code);
    return it == counts_.end() ? 0 : it->second;
  }
  int Malformed() const {
    std::lock_guard<std::mutex> lock(mu_);
    return malformed_;
  }
  std::size_t Biggest() const {
    std::lock_guard<std::mutex> lock(mu_);
    return biggest_;
  }
  std::vector<std::u16string> Texts() const {
    std::lock_guard<std::mutex> lock(mu_);
    return texts_;
  }

 private:
  std::unique_ptr<IPacketDispatcher> inner_;
  bool keep_;
  mutable std::mutex mu_;
  std::map<std::int32_t, int> counts_;
  int malformed_ = 0;
  std::size_t biggest_ = 0;
  std::vector<std::u16string> texts_;
};

// tests/peer/peer.py. YUL_SOURCE_DIR is set by the build for tests and benchmarks (__FILE__ may
// be relative under a compiler cache).
inline std::string PeerScript() {
  return (std::filesystem::path(YUL_SOURCE_DIR) / "tests" / "peer" / "peer.py").string();
}

// The local test peer (tests/peer/peer.py) as a child process on ephemeral
// 127.0.0.1 ports. It stops when its stdin closes (with the object).
class PeerProcess {
 public:
  explicit PeerProcess(const std::vector<std::string>& args) {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    const std::string script = PeerScript();
    std::vector<std::string> argv = {"python3", script, "--exit-on-eof"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    if (::posix_spawnp(&pid_, "python3", &fa, nullptr, cargv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
    ::close(in[0]);
    ::close(out[1]);
    stdin_ = in[1];
    stdout_ = out[0];
    if (pid_ <= 0) return;
    // One JSON line: {"data_port": N, "http_port": M}
    std::string line;
    char c;
    pollfd p{stdout_, POLLIN, 0};
    while (::poll(&p, 1, 20000) == 1 && ::read(stdout_, &c, 1) == 1 && c != '\n') line.push_back(c);
    dataPort_ = Number(line, "\"data_port\":");
    httpPort_ = Number(line, "\"http_port\":");
  }
  ~PeerProcess() {
    if (stdin_ >= 0) ::close(stdin_);
    if (pid_ > 0) {
      int status = 0;
      for (int i = 0; i < 100 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (i == 99) {
          ::kill(pid_, SIGKILL);
          ::waitpid(pid_, &status, 0);
        }
      }
    }
    if (stdout_ >= 0) ::close(stdout_);
  }
  PeerProcess(const PeerProcess&) = delete;
  PeerProcess& operator=(const PeerProcess&) = delete;

  bool ok() const { return dataPort_ > 0 && httpPort_ > 0; }
  int dataPort() const { return dataPort_; }
  int httpPort() const { return httpPort_; }

  // GET of a page of the peer's web server; the body, or "" on failure.
  std::string Get(const std::string& path) const {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(httpPort_));
    std::string reply;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
      SendAll(fd, "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
      char buf[4096];
      pollfd p{fd, POLLIN, 0};
      ssize_t n;
      while (::poll(&p, 1, 10000) == 1 && (n = ::recv(fd, buf, sizeof buf, 0)) > 0) reply.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    const auto body = reply.find("\r\n\r\n");
    return body == std::string::npos ? std::string() : reply.substr(body + 4);
  }

 private:
  static int Number(const std::string& line, const std::string& key) {
    const auto at = line.find(key);
    return at == std::string::npos ? 0 : std::atoi(line.c_str() + at + key.size());
  }
  pid_t pid_ = -1;
  int stdin_ = -1;
  int stdout_ = -1;
  int dataPort_ = 0;
  int httpPort_ = 0;
};

}  // namespace yul::test

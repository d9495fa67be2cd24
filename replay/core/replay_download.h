#pragma once
// The download of a day's first recorded chunk from the management
// server's replay data page: a form POST of the HOGA request's SHCODE,
// MARKET, YMD and HTIME, values as they are, in UTF-8; a status 200 reply
// read whole (at most 64 MiB) becomes a Packet of its UTF-8 text ("%" turns
// into "％"). Any failure (no connection, a transfer broken midway, too slow
// for too long, too large, another status) gives no packet, never a part.
//
// The transfer runs on a thread of its own, so every window keeps working
// while it lasts. Its progress and its result are posted to the target
// window: kProgressMessage (wParam the transfer's number) whenever the
// progress changed and none waits (the window reads LatestProgress()), and
// kResultMessage (wParam the number) with a DownloadResult. A new Start
// cancels the transfer before it; only the current transfer's result counts
// (IsCurrent), so a cancelled one is dropped however late it arrives.
// Start, Cancel and Stop are the UI thread's.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/http_client.h"
#include "platform/core/window_message.h"
#include "session/packet.h"

namespace yul {

struct DownloadSettings {
  std::chrono::milliseconds connectTimeout{10000};
  // A whole chunk may take a while on a slow line; a stalled one ends much
  // sooner by the low-speed limit.
  std::chrono::milliseconds totalTimeout{300000};
  long lowSpeedLimit = 1;  // bytes per second...
  std::chrono::seconds lowSpeedTime{30};  // ...for this long ends the transfer
  std::size_t maxReplySize = std::size_t{64} << 20;
};

// The request's body: "shcode=%s&market=%s&ymd=%s&htime=%s" of the values as
// they are (no form encoding), in UTF-8.
std::string ReplayDataForm(const Packet& request);

// The progress panel's measure: the reply's announced length in blocks of
// 1023 bytes (1000 when it announces none, or 0), and the blocks read. The
// blocks read stay below the total, still alternating, when a reply runs
// past its measure, so the bar stays inside its box.
struct DownloadProgress {
  std::int32_t total = 0;
  std::int32_t done = 0;
  friend bool operator==(const DownloadProgress&, const DownloadProgress&) = default;
};
inline constexpr std::size_t kProgressBlock = 1023;
DownloadProgress ProgressUnits(std::size_t bytes, std::int64_t announced);

struct DownloadResult {
  std::uint64_t number = 0;
  std::unique_ptr<Packet> packet;  // null: the download failed
  HttpError error = HttpError::kNone;
  long status = 0;
};

class ReplayDownload {
 public:
  // Codes of the posted messages; above every UM_* number.
  static constexpr std::uint32_t kProgressMessage = 0x7FFF0201u;
  static constexpr std::uint32_t kResultMessage = 0x7FFF0202u;

  // `http` and `poster` outlive this object (Stop joins every transfer).
  ReplayDownload(IHttpClient& http, IMessagePoster& poster, DownloadSettings settings = {});
  ~ReplayDownload();
  ReplayDownload(const ReplayDownload&) = delete;
  ReplayDownload& operator=(const ReplayDownload&) = delete;

  // Cancels any transfer and starts one of `request` to `url`; results and
  // progress go to `target`. Returns the new transfer's number (from 1).
  std::uint64_t Start(const Packet& request, const std::string& url, WindowHandle target);
  // No transfer's result counts any more; a running one ends soon.
  void Cancel();
  // Cancel, then wait for every transfer thread to end.
  void Stop();

  bool IsCurrent(std::uint64_t number) const { return number != 0 && number == current_.load(); }
  // A transfer was started and neither cancelled nor answered yet.
  bool IsActive() const { return current_.load() != 0; }
  bool IsRunning() const;
  // The current transfer's latest progress.
  DownloadProgress LatestProgress() const;
  // The receiver of a progress message calls this before it reads
  // LatestProgress, so that the next change posts again.
  void TakeProgress() { progressPending_.store(false); }

  const DownloadSettings& Settings() const { return settings_; }

 private:
  struct Transfer {
    std::uint64_t number = 0;
    std::shared_ptr<std::atomic<bool>> finished;
    std::jthread thread;
  };
  void Run(std::stop_token stop, std::uint64_t number, HttpRequest request, WindowHandle target,
           std::shared_ptr<std::atomic<bool>> finished);
  void Reap();

  IHttpClient& http_;
  IMessagePoster& poster_;
  const DownloadSettings settings_;
  std::atomic<std::uint64_t> current_{0};
  std::uint64_t lastNumber_ = 0;
  std::atomic<std::uint64_t> progress_{0};  // total << 32 | done, of the current transfer
  std::atomic<bool> progressPending_{false};
  std::vector<Transfer> transfers_;  // UI thread
};

}  // namespace yul

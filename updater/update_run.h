#pragma once
// The whole update run, without any window: fetch the version list, bring
// every FILE item up to date, then start the EXEC items. The splash dialog
// drives it once and shows its progress.
//
// Everything the server sends is treated as untrusted: paths must stay inside
// their folder, archives come only from the version page's host (or a host the
// settings add), a new file replaces the old one only after its CRC and its
// Ed25519 signature check out, and a program is started only when its file on
// disk matches the signature kept beside it.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/http_client.h"
#include "updater/launcher.h"
#include "updater/packet.h"
#include "updater/signature.h"
#include "updater/updater_settings.h"
#include "updater/url_policy.h"

namespace yul::updater {

class IUpdateProgress {
 public:
  virtual ~IUpdateProgress() = default;
  virtual void SetRange(int total) = 0;
  // Shows `done`; the bar is repainted at once.
  virtual void UpdateProgress(int done) = 0;
};

struct UpdateFolders {
  std::string appDir;                                    // APPPATH, and every EXEC item
  std::function<std::optional<std::string>()> desktop;  // DESKTOP, asked when needed
  std::optional<std::string> system;                    // SYSTEM; none: such items are skipped
};

struct UpdateLimits {
  std::size_t maxListSize = 4u << 20;
  std::uint64_t maxArchiveSize = 256u << 20;
  std::uint64_t maxUnpackedSize = 256u << 20;
  std::chrono::milliseconds connectTimeout{10000};
  std::chrono::milliseconds listTimeout{60000};
  std::chrono::milliseconds downloadTimeout{600000};
};

class UpdateRun {
 public:
  UpdateRun(IHttpClient& http, IProcessLauncher& launcher, IUpdateProgress& progress,
            UpdaterSettings settings, UpdateFolders folders, UpdateLimits limits = {});

  // The run, once. True when a program was started (the dialog then ends).
  bool RunUpdate();

  // The version reply as text; empty when there is no complete 200 reply.
  std::u16string FetchVersionList();
  // The target path when the item's file must be updated, otherwise empty.
  std::string GetUpdateTarget(const Packet& item);
  // Brings one FILE item's target up to date; false when the item failed
  // (the old file, if any, is then untouched).
  bool UpdateFile(const Packet& item, const std::string& target);
  // Fetches `url` into the open file `fd`; false on any failure.
  bool DownloadFile(const std::string& url, int fd, std::uint64_t maxSize);
  // Starts an EXEC item's program; true when it was started.
  bool RunExecItem(const Packet& item);

  const std::vector<Packet>& items() const { return items_; }
  int total() const { return total_; }
  int done() const { return done_; }
  bool HasFailed(const std::string& target) const { return failed_.count(target) != 0; }

 private:
  std::optional<std::string> FolderOf(const std::u16string& dir);
  std::optional<std::string> FetchSignature(const std::string& url);

  IHttpClient& http_;
  IProcessLauncher& launcher_;
  IUpdateProgress& progress_;
  UpdaterSettings settings_;
  UpdateFolders folders_;
  UpdateLimits limits_;
  UrlPolicy policy_;
  std::optional<PublicKey> key_;
  std::optional<std::optional<std::string>> desktop_;  // asked once

  int total_ = 0;
  int done_ = 0;
  const std::int32_t sequence_ = 0;
  std::vector<Packet> items_;
  std::set<std::string> failed_;  // targets of failed items
};

}  // namespace yul::updater

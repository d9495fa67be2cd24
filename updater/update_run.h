#pragma once
// The whole update run, without any window: fetch the version list, bring
// every FILE item up to date, then start the EXEC items. The splash dialog
// drives it once and shows its progress.
//
// Everything the server sends is treated as untrusted: paths must stay inside
// their folder, archives come only from the version page's host (or a host the
// settings add), a new file replaces the old one only after its CRC and its
// Ed25519 signature check out (and the signature's sequence is not below the
// one kept beside the file), and a program is started only when its file on
// disk matches the signature kept beside it.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/http_client.h"
#include "updater/launcher.h"
#include "updater/packet.h"
#include "updater/signature.h"
#include "updater/updater_settings.h"
#include "updater/url_policy.h"
#include "updater/zip_reader.h"

namespace yul::updater {

class IUpdateProgress {
 public:
  virtual ~IUpdateProgress() = default;
  virtual void SetRange(int total) = 0;
  // Shows `done`; the bar is repainted at once.
  virtual void UpdateProgress(int done) = 0;
};

// Why no program was started, in the cases the user is told about.
enum class NotStarted {
  kNone,          // started, or nothing worth a word (no list, no program listed, ...)
  kNoKey,         // no usable PUBKEY in the settings
  kBadSignature,  // a file's signature does not match (or is older than the kept one)
  kCannotStart,   // the system could not start the program
};

// The one line the splash shows for `reason`; empty for kNone.
std::u16string NotStartedText(NotStarted reason);

struct UpdateFolders {
  std::string appDir;                                    // APPPATH, and every EXEC item
  std::function<std::optional<std::string>()> desktop;  // DESKTOP, asked when needed
  std::optional<std::string> system;                    // SYSTEM; none: such items are skipped
};

struct UpdateLimits {
  std::size_t maxListSize = 4u << 20;
  std::uint64_t maxArchiveSize = 256u << 20;
  std::uint64_t maxUnpackedSize = 256u << 20;  // per archive, all its entries together
  std::int32_t maxArchiveEntries = kMaxArchiveEntries;
  std::chrono::milliseconds connectTimeout{10000};
  std::chrono::milliseconds listTimeout{60000};
  std::chrono::milliseconds downloadTimeout{600000};
};

class UpdateRun {
 public:
  UpdateRun(IHttpClient& http, IProcessLauncher& launcher, IUpdateProgress& progress,
            UpdaterSettings settings, UpdateFolders folders, UpdateLimits limits = {});

  // The run, once. True when a program was started (the dialog then ends);
  // otherwise notStarted() tells whether the user must hear why.
  bool RunUpdate();
  NotStarted notStarted() const { return notStarted_; }

  // The version reply as text; empty when there is no complete 200 reply.
  std::u16string FetchVersionList();
  // The target path when the item's file must be updated, otherwise empty.
  // A present file with the listed CRC must be updated too when the
  // signature beside it is missing or does not verify.
  std::string GetUpdateTarget(const Packet& item);

  enum class ItemResult { kUpdated, kFailed, kNoKey, kBadSignature };
  // Brings one FILE item's target up to date (the old file, if any, is
  // untouched unless the result is kUpdated).
  ItemResult UpdateFile(const Packet& item, const std::string& target);
  // Fetches `url` into the open file `fd`; false on any failure.
  bool DownloadFile(const std::string& url, int fd, std::uint64_t maxSize);
  // Starts an EXEC item's program; true when it was started. `why` gets the
  // reason it was not, when the user must hear it.
  bool RunExecItem(const Packet& item, NotStarted* why = nullptr);

  const std::vector<Packet>& items() const { return items_; }
  int total() const { return total_; }
  int done() const { return done_; }
  bool HasFailed(const std::string& target) const { return failed_.count(target) != 0; }

 private:
  std::optional<std::string> FolderOf(const std::u16string& dir);
  // The signature file of `url`: none with `malformed` false when none could
  // be had (transfer failed, no such file), with `malformed` true when the
  // server answered with something that is no signature file.
  std::optional<SignatureFile> FetchSignature(const std::string& url, bool* malformed);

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
  std::map<std::string, ItemResult> failed_;  // targets of failed items, and why
  NotStarted notStarted_ = NotStarted::kNone;
};

}  // namespace yul::updater

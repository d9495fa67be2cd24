#include "updater/update_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/text.h"
#include "platform/core/text_number.h"
#include "updater/file_crc.h"
#include "updater/item_blocks.h"
#include "updater/temp_file.h"
#include "updater/update_paths.h"
#include "updater/zip_reader.h"

namespace yul::updater {
namespace {

std::string BaseName(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The mode of a file that replaces `target`: what the archive's last entry
// says, or, when it carries no Unix mode (an archive made on Windows), the
// execute bits of the file it replaces; read-only takes the write bits away.
unsigned FinalMode(const ExtractOutcome& extracted, const std::string& target) {
  unsigned mode = 0644;
  if (extracted.hasUnixMode) {
    if (extracted.executable) mode = 0755;
  } else {
    struct stat st;
    if (::lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) mode |= st.st_mode & 0111;
  }
  if (extracted.readOnly) mode &= ~0222u;
  return mode;
}

// A listed program may have come from an archive that knows no execute bit;
// its signature has been checked when this runs.
void MakeExecutable(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  const mode_t mode = st.st_mode & 0777;
  if ((mode & 0111) != 0111) ::chmod(path.c_str(), mode | 0111);
}

}  // namespace

std::u16string NotStartedText(NotStarted reason) {
  switch (reason) {
    case NotStarted::kNoKey: return u"서명 확인 키(PUBKEY)가 설정되어 있지 않아 프로그램을 실행하지 못했습니다.";
    case NotStarted::kBadSignature: return u"파일의 서명이 일치하지 않아 프로그램을 실행하지 못했습니다.";
    case NotStarted::kCannotStart: return u"프로그램을 시작할 수 없어 실행하지 못했습니다.";
    case NotStarted::kNone: break;
  }
  return {};
}

UpdateRun::UpdateRun(IHttpClient& http, IProcessLauncher& launcher, IUpdateProgress& progress,
                     UpdaterSettings settings, UpdateFolders folders, UpdateLimits limits)
    : http_(http),
      launcher_(launcher),
      progress_(progress),
      settings_(std::move(settings)),
      folders_(std::move(folders)),
      limits_(limits),
      policy_(settings_.versionPage, settings_.extraHosts),
      key_(DecodePublicKey(settings_.publicKey)) {}

std::u16string UpdateRun::FetchVersionList() {
  HttpRequest request;
  request.url = settings_.versionPage + "?kjSeq=" + std::to_string(sequence_);
  request.connectTimeout = limits_.connectTimeout;
  request.totalTimeout = limits_.listTimeout;
  request.maxReplySize = limits_.maxListSize;
  const HttpResult reply = http_.Request(request);
  // A reply cut short is no list: its last blocks would silently be missing.
  if (!reply.ok() || reply.status != 200) return {};
  return DecodeVersionReply(reply.body);
}

bool UpdateRun::RunUpdate() {
  notStarted_ = NotStarted::kNone;
  const std::u16string reply = FetchVersionList();
  if (reply.empty()) return false;
  // A reply past the bounds of the block rule fails as a broken one does.
  auto blocks = SplitItemBlocks(reply);
  if (!blocks) return false;
  items_ = std::move(*blocks);
  total_ = 0;
  for (const Packet& item : items_) {
    if (item.GetValue(u"TYPE") == u"FILE") ++total_;
  }
  done_ = 0;
  progress_.SetRange(total_ > 0xFFFF ? 0xFFFF : total_);
  progress_.UpdateProgress(done_);

  for (const Packet& item : items_) {
    const std::string target = GetUpdateTarget(item);
    if (!target.empty()) {
      const ItemResult result = UpdateFile(item, target);
      if (result != ItemResult::kUpdated) failed_[target] = result;
    }
    if (item.GetValue(u"TYPE") == u"FILE") {
      ++done_;
      progress_.UpdateProgress(done_);
    }
  }

  bool started = false;
  NotStarted first = NotStarted::kNone;
  for (const Packet& item : items_) {
    NotStarted why = NotStarted::kNone;
    if (RunExecItem(item, &why)) {
      started = true;
    } else if (first == NotStarted::kNone) {
      first = why;
    }
  }
  notStarted_ = started ? NotStarted::kNone : first;
  return started;
}

std::optional<std::string> UpdateRun::FolderOf(const std::u16string& dir) {
  if (dir == u"APPPATH") return folders_.appDir;
  if (dir == u"DESKTOP") {
    if (!desktop_) desktop_ = folders_.desktop ? folders_.desktop() : std::nullopt;
    return *desktop_;
  }
  if (dir == u"SYSTEM") {
    if (!folders_.system) return std::nullopt;
    CreateDirectories(*folders_.system);
    if (!IsDirectory(*folders_.system)) return std::nullopt;
    return folders_.system;
  }
  return std::nullopt;
}

std::string UpdateRun::GetUpdateTarget(const Packet& item) {
  if (item.GetValue(u"TYPE") != u"FILE") return {};
  const auto folder = FolderOf(item.GetValue(u"DIR"));
  if (!folder) return {};
  const auto relative = NormalizeRelativePath(item.GetValue(u"FILE"));
  if (!relative) return {};
  const auto target = ResolveInside(*folder, *relative);
  if (!target) return {};
  if (!CheckFileExists(*target)) return *target;
  const std::u16string crcText = item.GetValue(u"CRC");
  if (crcText.empty()) return {};
  const FileCrc crc = ComputeFileCrc(*target);
  if (crc.status != 0) return {};
  const auto listed = static_cast<std::uint32_t>(ToInt32(crcText));
  if (crc.crc != listed) return *target;
  // A current file whose signature was lost or no longer verifies (a new
  // key) would never start again: it is fetched anew with its signature.
  if (key_ && !VerifyFileSignature(*target, *relative, *key_, limits_.maxUnpackedSize)) return *target;
  return {};
}

bool UpdateRun::DownloadFile(const std::string& url, int fd, std::uint64_t maxSize) {
  if (!policy_.Allows(url)) return false;
  HttpRequest request;
  request.url = url;
  request.connectTimeout = limits_.connectTimeout;
  request.totalTimeout = limits_.downloadTimeout;
  request.maxReplySize = static_cast<std::size_t>(maxSize);
  return http_.Download(request, fd).ok();
}

std::optional<SignatureFile> UpdateRun::FetchSignature(const std::string& url, bool* malformed) {
  *malformed = false;
  const std::string sigUrl = url + ".sig";
  if (!policy_.Allows(sigUrl)) return std::nullopt;
  HttpRequest request;
  request.url = sigUrl;
  request.connectTimeout = limits_.connectTimeout;
  request.totalTimeout = limits_.listTimeout;
  // One byte more than a signature file, so a longer answer is seen as one.
  request.maxReplySize = kSignatureFileSize + 1;
  const HttpResult reply = http_.Request(request);
  const bool answered = reply.ok() || reply.error == HttpError::kTooLarge;
  if (!answered || reply.status != 200) return std::nullopt;
  auto sig = reply.ok() ? ParseSignatureFile(reply.body) : std::nullopt;
  if (!sig) *malformed = true;
  return sig;
}

UpdateRun::ItemResult UpdateRun::UpdateFile(const Packet& item, const std::string& target) {
  // Without the publisher's key no new file can be trusted.
  if (!key_) return ItemResult::kNoKey;
  const auto name = NormalizeRelativePath(item.GetValue(u"FILE"));
  if (!name) return ItemResult::kFailed;
  const std::string url = Utf16ToUtf8(item.GetValue(u"URL"));
  const std::string folder = GetDirectoryPart(target);
  const std::string base = BaseName(target);
  CreateDirectories(folder);
  if (!IsDirectory(folder)) return ItemResult::kFailed;
  // A folder standing where the file goes cannot be replaced by it.
  if (IsDirectory(target)) return ItemResult::kFailed;

  TempFile archive(folder, base + ".zip");
  if (!archive.ok()) return ItemResult::kFailed;
  if (!DownloadFile(url, archive.fd(), limits_.maxArchiveSize)) return ItemResult::kFailed;

  TempFile unpacked(folder, base);
  if (!unpacked.ok()) return ItemResult::kFailed;
  const ExtractOutcome extracted =
      ExtractZip(unpacked.path(), archive.path(), limits_.maxUnpackedSize, limits_.maxArchiveEntries);
  if (!extracted.ok()) return ItemResult::kFailed;

  const std::u16string crcText = item.GetValue(u"CRC");
  if (!crcText.empty()) {
    const FileCrc crc = ComputeFileCrc(unpacked.path());
    if (crc.status != 0 || crc.crc != static_cast<std::uint32_t>(ToInt32(crcText))) return ItemResult::kFailed;
  }

  bool malformed = false;
  const auto signature = FetchSignature(url, &malformed);
  if (!signature) return malformed ? ItemResult::kBadSignature : ItemResult::kFailed;
  // The signature kept beside the file holds the highest sequence accepted
  // so far: an older release, however well signed, does not come back.
  const auto kept = ReadSignatureFile(target);
  if (kept && signature->sequence < kept->sequence) return ItemResult::kBadSignature;
  const auto message =
      ReadWholeFile(unpacked.path(), limits_.maxUnpackedSize, SignedMessageHead(signature->sequence, *name));
  if (!message) return ItemResult::kFailed;
  if (!VerifyMessage(*message, signature->signature, *key_)) return ItemResult::kBadSignature;

  // The signature goes in first: should the rename of the file then fail, the
  // old file no longer matches it and is not started, and the next run
  // fetches the file again.
  TempFile sigFile(folder, base + ".sig");
  if (!sigFile.ok() || !WriteAll(sigFile.fd(), FormatSignatureFile(*signature)) ||
      !sigFile.CommitAs(target + ".sig", 0644)) {
    return ItemResult::kFailed;
  }
  if (!unpacked.CommitAs(target, FinalMode(extracted, target))) return ItemResult::kFailed;

  if (item.GetValue(u"REG") == u"Y" && folders_.system) RegisterComponent(target);
  return ItemResult::kUpdated;
}

bool UpdateRun::RunExecItem(const Packet& item, NotStarted* why) {
  NotStarted ignored = NotStarted::kNone;
  NotStarted& reason = why != nullptr ? *why : ignored;
  reason = NotStarted::kNone;
  if (item.GetValue(u"TYPE") != u"EXEC") return false;
  // Nothing can be trusted, so nothing starts, whatever else the list says.
  if (!key_) {
    reason = NotStarted::kNoKey;
    return false;
  }
  const auto relative = NormalizeRelativePath(item.GetValue(u"FILE"));
  if (!relative) return false;
  const auto path = ResolveInside(folders_.appDir, *relative);
  if (!path) return false;
  // Also when the file is missing: a first install refused by its signature
  // is what the user must hear of.
  if (const auto failed = failed_.find(*path); failed != failed_.end()) {
    if (failed->second == ItemResult::kBadSignature) reason = NotStarted::kBadSignature;
    return false;
  }
  if (!CheckFileExists(*path)) return false;
  if (!VerifyFileSignature(*path, *relative, *key_, limits_.maxUnpackedSize)) {
    reason = NotStarted::kBadSignature;
    return false;
  }
  const auto args = SplitArguments(item.GetValue(u"PARAMS"));
  if (!args) return false;
  MakeExecutable(*path);
  if (!launcher_.Start(*path, *args)) {
    reason = NotStarted::kCannotStart;
    return false;
  }
  return true;
}

}  // namespace yul::updater

#include "updater/update_run.h"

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

}  // namespace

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
  const std::u16string reply = FetchVersionList();
  if (reply.empty()) return false;
  items_ = SplitItemBlocks(reply);
  total_ = 0;
  for (const Packet& item : items_) {
    if (item.GetValue(u"TYPE") == u"FILE") ++total_;
  }
  done_ = 0;
  progress_.SetRange(total_ > 0xFFFF ? 0xFFFF : total_);
  progress_.UpdateProgress(done_);

  for (const Packet& item : items_) {
    const std::string target = GetUpdateTarget(item);
    if (!target.empty() && !UpdateFile(item, target)) failed_.insert(target);
    if (item.GetValue(u"TYPE") == u"FILE") {
      ++done_;
      progress_.UpdateProgress(done_);
    }
  }

  bool started = false;
  for (const Packet& item : items_) {
    if (RunExecItem(item)) started = true;
  }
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
  return crc.crc != listed ? *target : std::string();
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

std::optional<std::string> UpdateRun::FetchSignature(const std::string& url) {
  const std::string sigUrl = url + ".sig";
  if (!policy_.Allows(sigUrl)) return std::nullopt;
  HttpRequest request;
  request.url = sigUrl;
  request.connectTimeout = limits_.connectTimeout;
  request.totalTimeout = limits_.listTimeout;
  request.maxReplySize = kSignatureSize;
  HttpResult reply = http_.Request(request);
  if (!reply.ok() || reply.status != 200 || reply.body.size() != kSignatureSize) return std::nullopt;
  return std::move(reply.body);
}

bool UpdateRun::UpdateFile(const Packet& item, const std::string& target) {
  // Without the publisher's key no new file can be trusted.
  if (!key_) return false;
  const std::string url = Utf16ToUtf8(item.GetValue(u"URL"));
  const std::string folder = GetDirectoryPart(target);
  const std::string name = BaseName(target);
  CreateDirectories(folder);
  if (!IsDirectory(folder)) return false;
  // A folder standing where the file goes cannot be replaced by it.
  if (IsDirectory(target)) return false;

  TempFile archive(folder, name + ".zip");
  if (!archive.ok()) return false;
  if (!DownloadFile(url, archive.fd(), limits_.maxArchiveSize)) return false;

  TempFile unpacked(folder, name);
  if (!unpacked.ok()) return false;
  const ExtractOutcome extracted = ExtractZip(unpacked.path(), archive.path(), limits_.maxUnpackedSize);
  if (!extracted.ok()) return false;

  const std::u16string crcText = item.GetValue(u"CRC");
  if (!crcText.empty()) {
    const FileCrc crc = ComputeFileCrc(unpacked.path());
    if (crc.status != 0 || crc.crc != static_cast<std::uint32_t>(ToInt32(crcText))) return false;
  }

  const auto signature = FetchSignature(url);
  if (!signature) return false;
  const auto content = ReadWholeFile(unpacked.path(), limits_.maxUnpackedSize);
  if (!content || !VerifySignature(*content, *signature, *key_)) return false;

  // The signature goes in first: should the rename of the file then fail, the
  // old file no longer matches it and is not started, and a listed CRC makes
  // the next run fetch the file again.
  TempFile sigFile(folder, name + ".sig");
  if (!sigFile.ok() || !WriteAll(sigFile.fd(), *signature) || !sigFile.CommitAs(target + ".sig", 0644)) {
    return false;
  }
  if (!unpacked.CommitAs(target, extracted.executable ? 0755 : 0644)) return false;

  if (item.GetValue(u"REG") == u"Y" && folders_.system) RegisterComponent(target);
  return true;
}

bool UpdateRun::RunExecItem(const Packet& item) {
  if (item.GetValue(u"TYPE") != u"EXEC") return false;
  const auto relative = NormalizeRelativePath(item.GetValue(u"FILE"));
  if (!relative) return false;
  const auto path = ResolveInside(folders_.appDir, *relative);
  if (!path || !CheckFileExists(*path)) return false;
  if (HasFailed(*path)) return false;
  if (!key_ || !VerifyFileSignature(*path, *key_, limits_.maxUnpackedSize)) return false;
  const auto args = SplitArguments(item.GetValue(u"PARAMS"));
  if (!args) return false;
  return launcher_.Start(*path, *args);
}

}  // namespace yul::updater

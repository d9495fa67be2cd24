/*
 * Unpacks ZIP archives through minizip. OpenZipReader wraps a ZipReader in a handle that GetItem,
 * ExtractItem and Close check before use. The reader steps through entries forward, restarting
 * from the first when an earlier one is asked for, and caches the last entry it described.
 * ExtractZip drives a whole run: it counts the entries, checks the declared sizes and data offsets
 * of all of them, then writes each file entry to one target path, so the last one extracted is
 * what remains. Calls that pass through Done record their status for ZipLastStatus.
 */
#include "updater/zip_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <ctime>
#include <vector>

#include "platform/core/text.h"

namespace yul::updater {
namespace {

// Status of the latest call that went through Done, shared by every reader in the process.
std::atomic<ZipStatus> g_lastStatus{zip_status::kOk};

ZipStatus Done(ZipStatus status) {
  g_lastStatus.store(status, std::memory_order_relaxed);
  return status;
}

constexpr std::size_t kBufferSize = 16384;
constexpr std::size_t kNameBytes = 260;
constexpr std::size_t kNameUnits = 259;  // 260 with the terminator
constexpr std::int64_t kEpochDelta = 11644473600;  // seconds from 1601 to 1970
constexpr std::int64_t kTicksPerSecond = 10000000;

unzFile Archive(void* p) { return static_cast<unzFile>(p); }

// Seconds since 1970 become 100-nanosecond ticks since 1601; example: 0 gives 11644473600 ×
// 10000000.
std::uint64_t UnixToFileTime(std::int64_t seconds) {
  return static_cast<std::uint64_t>((seconds + kEpochDelta) * kTicksPerSecond);
}

// Sizes above INT32_MAX saturate for the 32-bit fields; the full size is kept apart in
// unpackedSize64.
std::int32_t Clamp32(ZPOS64_T v) {
  return v > static_cast<ZPOS64_T>(INT32_MAX) ? INT32_MAX : static_cast<std::int32_t>(v);
}

// Strips, until none applies, a leading "X:" pair, a leading slash or backslash, and everything up
// to and including the first parent step between separators. Example: "C:\tmp\..\a.txt" loses
// "C:", then "\", then "tmp\..\", leaving "a.txt".
void CleanName(std::u16string& name) {
  static constexpr std::u16string_view kParents[] = {u"\\..\\", u"\\../", u"/../", u"/..\\"};
  for (;;) {
    if (name.size() >= 2 && name[1] == u':') {
      name.erase(0, 2);
      continue;
    }
    if (!name.empty() && (name[0] == u'\\' || name[0] == u'/')) {
      name.erase(0, 1);
      continue;
    }
    bool removed = false;
    for (std::u16string_view pattern : kParents) {
      const std::size_t at = name.find(pattern);
      if (at != std::u16string::npos) {
        name.erase(0, at + pattern.size());
        removed = true;
        break;
      }
    }
    if (!removed) return;
  }
}

// Reads `bytes` bytes low byte first; example: {0x34, 0x12} with 2 gives 0x1234.
std::uint32_t LittleEndian(const unsigned char* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// The "UT" extended time stamp block of a local extra field, when there is
// one: write, access and creation times replace the DOS stamp.
void ApplyExtendedTimes(const std::vector<unsigned char>& extra, ZipItemInfo* info) {
  const std::size_t length = extra.size();
  std::size_t pos = 0;
  // Each block is a 2-byte id, a 2-byte data size and the data; the loop jumps block to block by
  // that size.
  while (pos + 4 < length) {
    const std::size_t size = LittleEndian(&extra[pos + 2], 2);
    if (extra[pos] == 'U' && extra[pos + 1] == 'T') {
      // Flag bits 0, 1 and 2 mark write, access and creation times; only a set bit has a 4-byte
      // field, so `at` moves only for those, and a field running past the buffer leaves the DOS
      // stamp in place.
      const unsigned flags = extra[pos + 4];
      std::size_t at = pos + 5;
      std::uint64_t* targets[] = {&info->writeTime, &info->accessTime, &info->creationTime};
      for (int bit = 0; bit < 3; ++bit) {
        if ((flags & (1u << bit)) == 0) continue;
        if (at + 4 <= length) {
          const auto seconds = static_cast<std::int32_t>(LittleEndian(&extra[at], 4));
          *targets[bit] = UnixToFileTime(seconds);
        }
        at += 4;
      }
      return;
    }
    pos += 4 + size;
  }
}

// Inverse of UnixToFileTime; the leftover ticks times 100 give nanoseconds.
struct timespec FileTimeToTimespec(std::uint64_t fileTime) {
  const auto ticks = static_cast<std::int64_t>(fileTime);
  struct timespec ts;
  ts.tv_sec = static_cast<time_t>(ticks / kTicksPerSecond - kEpochDelta);
  ts.tv_nsec = static_cast<long>((ticks % kTicksPerSecond) * 100);
  return ts;
}

// minizip takes an end record at offset 0 for "not found", so an archive
// with no entries at all (nothing but that record) is recognised here.
bool IsEmptyArchive(const std::string& path) {
  struct stat st;
  // Only the fixed 22-byte end record plus a comment of up to 65535 bytes can make up such a file.
  if (::stat(path.c_str(), &st) != 0 || st.st_size < 22 || st.st_size > 22 + 65535) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  unsigned char record[22];
  const bool read = ::read(fd, record, sizeof record) == static_cast<ssize_t>(sizeof record);
  ::close(fd);
  // After the end record's signature, bytes 4 to 19 (disk numbers, entry counts, directory size
  // and offset) must all be zero, and the comment length must account for the rest of the file
  // exactly.
  if (!read || record[0] != 'P' || record[1] != 'K' || record[2] != 5 || record[3] != 6) return false;
  for (int i = 4; i < 20; ++i) {
    if (record[i] != 0) return false;
  }
  return 22 + LittleEndian(&record[20], 2) == static_cast<std::uint64_t>(st.st_size);
}

bool IsAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

bool WriteAll(int fd, const unsigned char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

ZipStatus ZipLastStatus() { return g_lastStatus.load(std::memory_order_relaxed); }

// The date sits in the high half (years since 1980, 1-based month, day) and the time in the low
// half (hours, minutes, seconds halved); mktime reads it as local time, and a stamp it rejects
// gives 0.
std::uint64_t DosStampToFileTime(std::uint32_t dosStamp) {
  const std::uint32_t date = dosStamp >> 16;
  const std::uint32_t time = dosStamp & 0xFFFF;
  struct tm tm = {};
  tm.tm_year = static_cast<int>((date >> 9) + 1980 - 1900);
  tm.tm_mon = static_cast<int>(((date >> 5) & 15)) - 1;
  tm.tm_mday = static_cast<int>(date & 31);
  tm.tm_hour = static_cast<int>(time >> 11);
  tm.tm_min = static_cast<int>((time >> 5) & 63);
  tm.tm_sec = static_cast<int>((time & 31) * 2);
  tm.tm_isdst = -1;
  const time_t t = std::mktime(&tm);
  if (t == static_cast<time_t>(-1)) return 0;
  return UnixToFileTime(static_cast<std::int64_t>(t));
}

// Kind 1 marks a handle made here; on failure the reader is freed, the status recorded and null
// returned.
ZipReaderHandle* OpenZipReader(const std::string& archivePath) {
  auto* reader = new ZipReader();
  const ZipStatus status = reader->Open(archivePath);
  if (status != zip_status::kOk) {
    delete reader;
    Done(status);
    return nullptr;
  }
  auto* handle = new ZipReaderHandle;
  handle->kind = 1;
  handle->reader = reader;
  Done(zip_status::kOk);
  return handle;
}

ZipReader::~ZipReader() {
  // The open entry is closed before the archive, while the archive is still there.
  CloseEntry();
  if (archive_ != nullptr) unzClose(Archive(archive_));
  delete[] buffer_;
}

ZipStatus ZipReader::Open(const std::string& archivePath) {
  // A reader is opened once; a second Open is refused.
  if (archive_ != nullptr || openEntry_ >= 0 || empty_) return zip_status::kAlreadyOpen;
  std::vector<char> cwd(PATH_MAX);
  // The working directory at open time, with a trailing slash, is the base for every relative
  // destination later.
  if (::getcwd(cwd.data(), cwd.size()) != nullptr) root_ = cwd.data();
  if (root_.empty() || root_.back() != '/') root_ += '/';
  struct stat st;
  if (::stat(archivePath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return zip_status::kCannotOpen;
  unzFile zf = unzOpen64(archivePath.c_str());
  if (zf == nullptr) {
    // When minizip cannot open the file, only an archive holding nothing but its end record is
    // accepted, as a reader with no entries.
    if (!IsEmptyArchive(archivePath)) return zip_status::kCannotOpen;
    empty_ = true;
    count_ = 0;
    return zip_status::kOk;
  }
  unz_global_info64 global;
  // Entry counts above INT32_MAX are refused since indices are 32-bit.
  if (unzGetGlobalInfo64(zf, &global) != UNZ_OK || global.number_entry > static_cast<ZPOS64_T>(INT32_MAX)) {
    unzClose(zf);
    return zip_status::kCannotOpen;
  }
  archive_ = zf;
  count_ = static_cast<std::int32_t>(global.number_entry);
  return zip_status::kOk;
}

void ZipReader::CloseEntry() {
  if (openEntry_ >= 0 && archive_ != nullptr) unzCloseCurrentFile(Archive(archive_));
  openEntry_ = -1;
}

ZipStatus ZipReader::MoveTo(std::int32_t index) {
  unzFile zf = Archive(archive_);
  // minizip steps only forward, so an earlier index, or a position lost by a failed step, restarts
  // from the first entry. Example: at 5 and asked for 2, it goes back to 0, then steps twice.
  if (current_ < 0 || index < current_) {
    if (unzGoToFirstFile(zf) != UNZ_OK) {
      current_ = -1;
      return zip_status::kReadFailed;
    }
    current_ = 0;
  }
  while (current_ < index) {
    if (unzGoToNextFile(zf) != UNZ_OK) {
      // Resetting to -1 makes the next call start over from the first entry.
      current_ = -1;
      return zip_status::kReadFailed;
    }
    ++current_;
  }
  return zip_status::kOk;
}

ZipStatus ZipReader::Describe(std::int32_t index, ZipItemInfo* out) {
  unzFile zf = Archive(archive_);
  unz_file_info64 fi;
  char name[kNameBytes];
  if (unzGetCurrentFileInfo64(zf, &fi, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
    return zip_status::kReadFailed;
  }
  // Opening the entry's data (raw, nothing inflated) checks its local header
  // against the central directory and gives its local extra field.
  int method = 0;
  int level = 0;
  // The last argument 1 opens the entry raw, so nothing is inflated here.
  const int open = unzOpenCurrentFile2(zf, &method, &level, 1);
  if (open == UNZ_BADZIPFILE) return zip_status::kBadHeader;
  if (open != UNZ_OK) return zip_status::kReadFailed;
  // Where the entry's data starts; ExtractZip uses it to catch directory records that share one
  // data block.
  const ZPOS64_T dataOffset = unzGetCurrentFileZStreamPos64(zf);
  std::vector<unsigned char> extra;
  const int extraSize = unzGetLocalExtrafield(zf, nullptr, 0);
  bool extraOk = extraSize >= 0;
  if (extraOk && extraSize > 0) {
    extra.resize(static_cast<std::size_t>(extraSize));
    extraOk = unzGetLocalExtrafield(zf, extra.data(), static_cast<unsigned>(extraSize)) == extraSize;
  }
  unzCloseCurrentFile(zf);
  if (!extraOk) return zip_status::kReadFailed;

  ZipItemInfo info;
  info.index = index;
  // The name ends at the declared length, at the buffer's end or at the first NUL, whichever comes
  // first.
  std::size_t nameLength = fi.size_filename < kNameBytes ? fi.size_filename : kNameBytes;
  for (std::size_t i = 0; i < nameLength; ++i) {
    if (name[i] == '\0') {
      nameLength = i;
      break;
    }
  }
  info.name = Utf8ToUtf16(std::string_view(name, nameLength));
  if (info.name.size() > kNameUnits) info.name.resize(kNameUnits);
  CleanName(info.name);

  const std::uint32_t system = static_cast<std::uint32_t>(fi.version >> 8) & 0xFF;
  const auto a = static_cast<std::uint32_t>(fi.external_fa);
  bool readOnly, hidden = false, sys = false, folder, archive;
  // For these host codes the low byte of the external attributes holds DOS flags; for any other
  // host the upper 16 bits hold a Unix mode, read-only meaning bit 23 (owner write) is clear and
  // folder meaning bit 30 is set.
  if (system == 0 || system == 7 || system == 11 || system == 14) {
    readOnly = (a & 0x01) != 0;
    hidden = (a & 0x02) != 0;
    sys = (a & 0x04) != 0;
    folder = (a & 0x10) != 0;
    archive = (a & 0x20) != 0;
  } else {
    folder = (a & (1u << 30)) != 0;
    readOnly = (a & (1u << 23)) == 0;
    archive = true;
    info.unixMode = a >> 16;
  }
  if (folder) info.attributes |= zip_attr::kFolder;
  if (archive) info.attributes |= zip_attr::kArchive;
  if (hidden) info.attributes |= zip_attr::kHidden;
  if (readOnly) info.attributes |= zip_attr::kReadOnly;
  if (sys) info.attributes |= zip_attr::kSystem;

  info.packedSize = Clamp32(fi.compressed_size);
  info.unpackedSize = Clamp32(fi.uncompressed_size);
  info.unpackedSize64 = fi.uncompressed_size;
  info.encrypted = (fi.flag & 1u) != 0;
  info.dataOffset = dataOffset;

  // The DOS stamp fills all three times; an extended time block then overrides whichever it
  // carries.
  const std::uint64_t stamp = DosStampToFileTime(static_cast<std::uint32_t>(fi.dosDate));
  info.accessTime = info.creationTime = info.writeTime = stamp;
  ApplyExtendedTimes(extra, &info);

  *out = info;
  // Cached so that GetItem or Extract on the same index need not move or reopen the entry.
  cached_ = info;
  cachedIndex_ = index;
  return zip_status::kOk;
}

ZipStatus ZipReader::GetItem(ZipReaderHandle* handle, std::int32_t index, ZipItemInfo* info) {
  if (handle == nullptr || info == nullptr) return Done(zip_status::kBadArgument);
  if (handle->kind != 1 || handle->reader == nullptr) return Done(zip_status::kNotZipHandle);
  ZipReader& r = *handle->reader;
  // Index -1 asks for the entry count, returned in info->index with everything else defaulted.
  if (index < -1 || index >= r.count_) return Done(zip_status::kBadArgument);
  r.CloseEntry();
  if (index == -1) {
    *info = ZipItemInfo{};
    info->index = r.count_;
    return Done(zip_status::kOk);
  }
  if (index == r.cachedIndex_) {
    *info = r.cached_;
    return Done(zip_status::kOk);
  }
  ZipStatus status = r.MoveTo(index);
  if (status == zip_status::kOk) status = r.Describe(index, info);
  return Done(status);
}

// Recursion makes the upper levels first; root itself is made when missing, and mkdir results are
// not checked, so a failure shows later when the file is opened.
void ZipReader::MakeFolders(const std::string* root, const std::string& path) {
  if (root != nullptr && ::access(root->c_str(), F_OK) != 0) ::mkdir(root->c_str(), 0755);
  if (path.empty()) return;
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos) MakeFolders(root, path.substr(0, slash));
  const std::string full = root != nullptr ? *root + path : path;
  if (!full.empty() && ::access(full.c_str(), F_OK) != 0) ::mkdir(full.c_str(), 0755);
}

ZipStatus ZipReader::ExtractItem(ZipReaderHandle* handle, std::int32_t index, const std::string& destination) {
  if (handle == nullptr) return Done(zip_status::kBadArgument);
  if (handle->kind != 1 || handle->reader == nullptr) return Done(zip_status::kNotZipHandle);
  // Passing true lets an entry's read-only flag take away the write bits.
  return Done(handle->reader->Extract(index, destination, true));
}

ZipStatus ZipReader::Extract(std::int32_t index, const std::string& destination, bool applyReadOnly) {
  CloseEntry();
  if (index < 0 || index >= count_) return zip_status::kBadArgument;
  ZipStatus status = MoveTo(index);
  ZipItemInfo info;
  if (status == zip_status::kOk) {
    if (index == cachedIndex_) {
      info = cached_;
    } else {
      status = Describe(index, &info);
    }
  }
  if (status != zip_status::kOk) return status;

  // A folder entry only creates its path and writes no file.
  if (info.IsFolder()) {
    if (IsAbsolute(destination)) {
      MakeFolders(nullptr, destination);
    } else {
      MakeFolders(&root_, destination);
    }
    return zip_status::kOk;
  }

  std::string output;
  const std::size_t slash = destination.rfind('/');
  // A bare name goes into root_; a path keeps its folder part, created first, below root_ unless
  // it is absolute.
  if (slash == std::string::npos) {
    output = root_ + destination;
  } else {
    const std::string folder = destination.substr(0, slash + 1);
    const std::string name = destination.substr(slash + 1);
    if (IsAbsolute(folder)) {
      output = folder + name;
      MakeFolders(nullptr, folder);
    } else {
      output = root_ + folder + name;
      MakeFolders(&root_, folder);
    }
  }

  // O_NOFOLLOW makes open fail when the last component is a symbolic link; O_TRUNC overwrites an
  // existing file.
  const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return zip_status::kCannotOpen;
  // Only the permission bits a plain file needs: never set-uid, set-gid or
  // sticky. An entry made on Windows has no Unix mode; the file it replaces
  // keeps its execute bits (a new file was just made without any).
  mode_t mode = 0644;
  if (info.HasUnixMode()) {
    if ((info.unixMode & 0111u) != 0) mode = 0755;
  } else {
    struct stat st;
    if (::fstat(fd, &st) == 0) mode |= st.st_mode & 0111;
  }
  if (applyReadOnly && (info.attributes & zip_attr::kReadOnly) != 0) mode &= static_cast<mode_t>(~0222);
  ::fchmod(fd, mode);

  unzFile zf = Archive(archive_);
  // An encrypted entry ends with kPassword.
  if (info.encrypted) {
    ::close(fd);
    return zip_status::kPassword;
  }
  const int open = unzOpenCurrentFile(zf);
  if (open != UNZ_OK) {
    ::close(fd);
    return open == UNZ_BADZIPFILE ? zip_status::kBadHeader : zip_status::kReadFailed;
  }
  // Marks the entry open so CloseEntry, at the end or in the destructor, closes it in minizip.
  openEntry_ = index;
  // One buffer per reader, made on first use and freed by the destructor.
  if (buffer_ == nullptr) buffer_ = new unsigned char[kBufferSize];

  std::uint64_t written = 0;
  for (;;) {
    const int n = unzReadCurrentFile(zf, buffer_, kBufferSize);
    if (n < 0) {
      status = zip_status::kBadData;
      break;
    }
    if (n > 0) {
      written += static_cast<std::uint64_t>(n);
      // Inflating past the declared size stops at once, so the size checks in ExtractZip bound the
      // bytes actually written.
      if (written > info.unpackedSize64) {
        status = zip_status::kBadData;
        break;
      }
      if (!WriteAll(fd, buffer_, static_cast<std::size_t>(n))) {
        status = zip_status::kWriteFailed;
        break;
      }
    }
    if (unzeof(zf) == 1) {
      // All data read: minizip now knows whether the CRC holds.
      const int closed = unzCloseCurrentFile(zf);
      openEntry_ = -1;
      if (closed != UNZ_OK) {
        status = zip_status::kBadData;
        break;
      }
      // Times are set only after the CRC held; futimens takes access time first, then write time.
      const struct timespec times[2] = {FileTimeToTimespec(info.accessTime), FileTimeToTimespec(info.writeTime)};
      ::futimens(fd, times);
      status = zip_status::kOk;
      break;
    }
    // Zero bytes without the end of the entry means no progress, so it counts as bad data instead
    // of looping forever.
    if (n == 0) {
      status = zip_status::kBadData;
      break;
    }
  }
  ::close(fd);
  CloseEntry();
  return status;
}

ZipStatus ZipReader::Close(ZipReaderHandle* handle) {
  if (handle == nullptr) return Done(zip_status::kBadArgument);
  if (handle->kind != 1 || handle->reader == nullptr) return Done(zip_status::kNotZipHandle);
  // The reader and the handle are both freed; the handle must not be used again.
  delete handle->reader;
  delete handle;
  return Done(zip_status::kOk);
}

ExtractOutcome ExtractZip(const std::string& target, const std::string& archive, std::uint64_t maxUnpackedSize,
                          std::int32_t maxEntries) {
  ExtractOutcome outcome;
  ZipReaderHandle* handle = OpenZipReader(archive);
  if (handle == nullptr) {
    outcome.status = ZipLastStatus();
    return outcome;
  }
  ZipReader& reader = *handle->reader;
  ZipItemInfo info;
  ZipStatus status = ZipReader::GetItem(handle, -1, &info);
  // The count comes from GetItem with -1; when that fails the count is 0 and status carries the
  // failure.
  const std::int32_t count = status == zip_status::kOk ? info.index : 0;
  if (count > maxEntries) status = zip_status::kBadData;

  // The whole archive first. A size cap per entry alone lets many directory
  // records that name one entry write its data again and again.
  std::vector<std::uint64_t> offsets;
  offsets.reserve(static_cast<std::size_t>(status == zip_status::kOk ? count : 0));
  std::uint64_t declared = 0;
  for (std::int32_t i = 0; i < count && status == zip_status::kOk; ++i) {
    status = ZipReader::GetItem(handle, i, &info);
    if (status != zip_status::kOk) break;
    offsets.push_back(info.dataOffset);
    if (info.IsFolder() || info.IsSymlink()) continue;
    // Written as a subtraction so the sum cannot overflow, since declared stays within the cap
    // until a check fails. Example: cap 100, declared 60, entry of 50: 50 > 40 gives kBadData.
    // Folders and links add nothing.
    if (info.unpackedSize64 > maxUnpackedSize - declared) status = zip_status::kBadData;
    declared += info.unpackedSize64;
  }
  if (status == zip_status::kOk) {
    std::sort(offsets.begin(), offsets.end());
    // After sorting, equal neighbours mean two directory records point at the same data.
    if (std::adjacent_find(offsets.begin(), offsets.end()) != offsets.end()) status = zip_status::kBadHeader;
  }

  for (std::int32_t i = 0; i < count && status == zip_status::kOk; ++i) {
    status = ZipReader::GetItem(handle, i, &info);
    if (status != zip_status::kOk) break;
    if (info.IsFolder() || info.IsSymlink()) continue;
    // An earlier entry's read-only attribute must not lock out the next one.
    status = Done(reader.Extract(i, target, false));
    if (status != zip_status::kOk) break;
    ++outcome.filesWritten;
    // Overwritten for each entry, so the outcome describes the last file entry written, the one
    // left at the target.
    outcome.hasUnixMode = info.HasUnixMode();
    outcome.executable = (info.unixMode & 0111u) != 0;
    outcome.readOnly = (info.attributes & zip_attr::kReadOnly) != 0;
  }
  // Worked out before Close, which frees the reader and its root_.
  const std::string written = IsAbsolute(target) ? target : reader.root_ + target;
  ZipReader::Close(handle);
  if (status == zip_status::kOk && outcome.readOnly) {
    struct stat st;
    // Only after success and only for a regular file, not a link; the mask 0555 drops the write
    // bits and keeps read and execute.
    if (::lstat(written.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      ::chmod(written.c_str(), st.st_mode & 0555);
    }
  }
  outcome.status = status;
  return outcome;
}

}  // namespace yul::updater

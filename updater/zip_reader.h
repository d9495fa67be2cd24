#pragma once
// The updater's small zip reader over minizip: entry count, a description of
// each entry (cleaned name, attributes, times), and extraction of an entry to
// a file. Every operation returns a ZipStatus and also leaves it in the
// program-wide last status.

#include <cstdint>
#include <string>

namespace yul::updater {

using ZipStatus = std::uint32_t;

namespace zip_status {
constexpr ZipStatus kOk = 0;
constexpr ZipStatus kCannotOpen = 0x200;     // archive missing / not a zip; output not creatable
constexpr ZipStatus kWriteFailed = 0x400;
constexpr ZipStatus kBadHeader = 0x700;      // local header disagrees with the central directory
constexpr ZipStatus kReadFailed = 0x800;
constexpr ZipStatus kPassword = 0x1000;      // encrypted entry
constexpr ZipStatus kBadArgument = 0x10000;
constexpr ZipStatus kNotZipHandle = 0x80000;
constexpr ZipStatus kAlreadyOpen = 0x1000000;
constexpr ZipStatus kBadData = 0x5000000;    // inflate failed, data ended early, or bad CRC
}  // namespace zip_status

// File attribute bits of ZipItemInfo::attributes.
namespace zip_attr {
constexpr std::uint32_t kReadOnly = 0x01;
constexpr std::uint32_t kHidden = 0x02;
constexpr std::uint32_t kSystem = 0x04;
constexpr std::uint32_t kFolder = 0x10;
constexpr std::uint32_t kArchive = 0x20;
}  // namespace zip_attr

struct ZipItemInfo {
  std::int32_t index = -1;  // for the request -1: the number of entries
  std::u16string name;      // cleaned; descriptive only, never used to build a path
  std::uint32_t attributes = 0;
  std::uint64_t accessTime = 0;  // 100 ns since 1601-01-01 UTC
  std::uint64_t creationTime = 0;
  std::uint64_t writeTime = 0;
  std::int32_t packedSize = 0;
  std::int32_t unpackedSize = 0;
  // Beyond the plain description, for the update run's checks:
  std::uint64_t unpackedSize64 = 0;
  std::uint32_t unixMode = 0;  // st_mode of an entry made on a Unix-like system, else 0
  std::uint64_t dataOffset = 0;  // where the entry's data starts in the archive
  bool encrypted = false;
  bool HasUnixMode() const { return unixMode != 0; }
  bool IsSymlink() const { return (unixMode & 0170000u) == 0120000u; }
  bool IsFolder() const { return (attributes & zip_attr::kFolder) != 0; }
};

class ZipReader;

struct ExtractOutcome {
  ZipStatus status = zip_status::kOk;  // the first failure, or 0
  int filesWritten = 0;                // file entries written to the target
  // Of the last written entry, which is what the target holds:
  bool hasUnixMode = false;  // it carried a Unix mode
  bool executable = false;   // ... with an execute bit
  bool readOnly = false;     // it had the read-only attribute
  bool ok() const { return status == zip_status::kOk && filesWritten > 0; }
};

constexpr std::int32_t kMaxArchiveEntries = 1024;

// Every file entry of the archive to the one target path (so the last one
// wins). Folder and symbolic-link entries write nothing. Before anything is
// written the whole archive is checked, and fails when it has more than
// `maxEntries` entries, when two entries share their data (one local header
// named twice), or when its file entries together declare more than
// `maxUnpackedSize` bytes; no entry writes more than it declares. Entries are
// written to a writable target and only the last one's read-only attribute
// is applied, at the end.
ExtractOutcome ExtractZip(const std::string& target, const std::string& archive, std::uint64_t maxUnpackedSize,
                          std::int32_t maxEntries = kMaxArchiveEntries);

struct ZipReaderHandle {
  std::uint32_t kind = 1;  // 1 = zip reader
  ZipReader* reader = nullptr;
};

// None when opening failed; ZipLastStatus() then tells why.
ZipReaderHandle* OpenZipReader(const std::string& archivePath);
ZipStatus ZipLastStatus();

class ZipReader {
 public:
  // index -1: the number of entries, in info->index.
  static ZipStatus GetItem(ZipReaderHandle* handle, std::int32_t index, ZipItemInfo* info);
  // Writes entry `index` to `destination` (relative destinations are below
  // the folder that was current at opening). The output is opened without
  // following a symbolic link; set-uid, set-gid and sticky bits are never
  // given. A Unix entry's execute bits are kept; an entry without a Unix mode
  // (made on Windows) keeps those of the file it replaces.
  static ZipStatus ExtractItem(ZipReaderHandle* handle, std::int32_t index, const std::string& destination);
  // Frees the reader and the handle.
  static ZipStatus Close(ZipReaderHandle* handle);

  ~ZipReader();

 private:
  friend ZipReaderHandle* OpenZipReader(const std::string&);
  friend ExtractOutcome ExtractZip(const std::string&, const std::string&, std::uint64_t, std::int32_t);
  ZipReader() = default;
  // `applyReadOnly` false: the output stays writable whatever the entry says.
  ZipStatus Extract(std::int32_t index, const std::string& destination, bool applyReadOnly);
  ZipStatus Open(const std::string& archivePath);
  ZipStatus MoveTo(std::int32_t index);
  ZipStatus Describe(std::int32_t index, ZipItemInfo* info);
  void CloseEntry();
  static void MakeFolders(const std::string* root, const std::string& path);

  void* archive_ = nullptr;  // unzFile
  std::int32_t openEntry_ = -1;
  ZipItemInfo cached_;
  std::int32_t cachedIndex_ = -1;
  std::int32_t current_ = -1;  // the entry minizip stands on
  std::int32_t count_ = 0;
  bool empty_ = false;  // an archive of no entries, which minizip does not open
  unsigned char* buffer_ = nullptr;
  std::string root_;
};

// The DOS stamp (date high 16 bits, time low 16 bits) taken as local time,
// as a file time in UTC.
std::uint64_t DosStampToFileTime(std::uint32_t dosStamp);

}  // namespace yul::updater

#include "platform/core/utf16_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/core/text.h"

namespace yul {
namespace {

enum class Encoding { kUtf16Le, kUtf16Be, kUtf8 };

Encoding Sniff(std::string_view bytes, std::size_t* skip) {
  auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
  *skip = 0;
  if (starts("\xFF\xFE")) {
    *skip = 2;
    return Encoding::kUtf16Le;
  }
  if (starts("\xFE\xFF")) {
    *skip = 2;
    return Encoding::kUtf16Be;
  }
  if (starts("\xEF\xBB\xBF")) {
    *skip = 3;
    return Encoding::kUtf8;
  }
  std::size_t even = 0, odd = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\0') ++(i % 2 == 0 ? even : odd);
  }
  if (even + odd == 0) return Encoding::kUtf8;
  return odd >= even ? Encoding::kUtf16Le : Encoding::kUtf16Be;
}

std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
  std::u16string out;
  out.resize(bytes.size() / 2);
  if (!bigEndian && std::endian::native == std::endian::little) {
    std::memcpy(out.data(), bytes.data(), out.size() * 2);
    return out;
  }
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto a = static_cast<unsigned char>(bytes[2 * i]);
    const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
    out[i] = bigEndian ? static_cast<char16_t>((a << 8) | b) : static_cast<char16_t>((b << 8) | a);
  }
  return out;
}

// Appends code units in little-endian order at `out`; returns the end.
char* PutLe(char* out, std::u16string_view units) {
  if (std::endian::native == std::endian::little) {
    std::memcpy(out, units.data(), units.size() * 2);
    return out + units.size() * 2;
  }
  for (char16_t c : units) {
    *out++ = static_cast<char>(c & 0xFF);
    *out++ = static_cast<char>(c >> 8);
  }
  return out;
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closes now and reports whether the close succeeded (it may report a
  // delayed write error).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The file a path names once every symbolic link on its last part is
// followed (a relative link is read from the link's folder). A dangling link
// gives its target, which the write then creates. Nothing for a loop of
// links (40 steps, as the system counts) or a link that cannot be read.
std::optional<std::filesystem::path> FollowLinks(std::filesystem::path path) {
  for (int hop = 0; hop <= 40; ++hop) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) return path;
    const std::filesystem::path target = std::filesystem::read_symlink(path, ec);
    if (ec) return std::nullopt;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return std::nullopt;
}

// The whole file rewritten where it is: truncated, written and put on disk.
// Only a regular file that may be written; a failure part way leaves it
// short, which is why this is the fallback and not the normal path.
bool WriteInPlace(const std::filesystem::path& file, std::string_view bytes) {
  // Non-blocking, so a FIFO in the file's place fails instead of waiting.
  Fd fd(::open(file.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0) return false;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (::ftruncate(fd.get(), 0) != 0) return false;
  if (!WriteAll(fd.get(), bytes)) return false;
  if (::fsync(fd.get()) != 0) return false;
  return fd.Close();
}

}  // namespace

std::vector<std::u16string> DecodeTextLines(std::string_view bytes) {
  std::size_t skip = 0;
  const Encoding encoding = Sniff(bytes, &skip);
  bytes.remove_prefix(skip);
  const std::u16string text = encoding == Encoding::kUtf8 ? Utf8ToUtf16(bytes)
                                                          : DecodeUtf16(bytes, encoding == Encoding::kUtf16Be);
  std::vector<std::u16string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t nl = text.find(u'\n', pos);
    const bool last = nl == std::u16string::npos;
    if (last) nl = text.size();
    std::size_t end = nl;
    if (!last && end > pos && text[end - 1] == u'\r') --end;
    lines.emplace_back(text, pos, end - pos);
    pos = nl + 1;
  }
  return lines;
}

std::string EncodeUtf16Lines(const std::vector<std::u16string_view>& lines) {
  std::size_t units = 1;
  for (auto line : lines) units += line.size() + 2;
  std::string out(units * 2, '\0');
  char* at = PutLe(out.data(), u"\uFEFF");
  for (auto line : lines) {
    at = PutLe(at, line);
    at = PutLe(at, u"\r\n");
  }
  return out;
}

std::optional<std::vector<std::u16string>> ReadTextLines(const std::filesystem::path& file) {
  // Non-blocking open: a FIFO in the file's place must not hang the reader.
  Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  if (static_cast<std::uint64_t>(st.st_size) > kMaxTextFileBytes) return std::nullopt;
  std::string bytes;
  bytes.resize(static_cast<std::size_t>(st.st_size));
  std::size_t have = 0;
  for (;;) {
    if (have == bytes.size()) {
      // The file may have grown since fstat; read on up to the limit.
      if (bytes.size() >= kMaxTextFileBytes) {
        char probe;
        const ssize_t more = ::read(fd.get(), &probe, 1);
        if (more != 0) return std::nullopt;
        break;
      }
      bytes.resize(std::min(kMaxTextFileBytes, bytes.size() + 4096));
    }
    const ssize_t n = ::read(fd.get(), bytes.data() + have, bytes.size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  bytes.resize(have);
  return DecodeTextLines(bytes);
}

bool WriteUtf16Lines(const std::filesystem::path& path, const std::vector<std::u16string_view>& lines) {
  static std::atomic<unsigned> counter{0};
  const std::string bytes = EncodeUtf16Lines(lines);
  // A link is written through: the new file goes beside its target, and the
  // link stays a link.
  const std::optional<std::filesystem::path> followed = FollowLinks(path);
  if (!followed) return false;
  const std::filesystem::path& file = *followed;
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");

  std::filesystem::path temp;
  int raw = -1;
  for (int attempt = 0; attempt < 16 && raw < 0; ++attempt) {
    temp = file;
    temp += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (raw < 0 && errno != EEXIST) break;
  }
  if (raw < 0) {
    // Not allowed to make a file in this folder (a read-only folder): a file
    // that may itself be written is written in place. Any other failure (a
    // full disk) leaves the old file alone.
    if (errno == EACCES || errno == EPERM) return WriteInPlace(file, bytes);
    return false;
  }
  Fd fd(raw);
  auto fail = [&temp, &fd] {
    fd.Close();
    ::unlink(temp.c_str());
    return false;
  };
  // The replacement keeps the permissions of the file it replaces.
  struct stat old {};
  if (::stat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd.get(), old.st_mode & 07777);
  if (!WriteAll(fd.get(), bytes)) return fail();
  if (::fsync(fd.get()) != 0) return fail();
  if (!fd.Close()) {
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable; the file is complete either way.
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
  return true;
}

}  // namespace yul

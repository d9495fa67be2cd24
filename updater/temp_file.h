#pragma once
// A new file with a unique name in a given folder, removed when the object
// ends unless it was renamed into place. Downloads and unpacked files are
// made this way so a failure never leaves half a file under a real name.

#include <string>

namespace yul::updater {

class TempFile {
 public:
  // "<folder>/.<stem>.XXXXXX", created exclusively with mode 0600.
  TempFile(const std::string& folder, const std::string& stem);
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  bool ok() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }

  // Flushes to disk, sets the mode and renames over `target`; afterwards the
  // object no longer removes anything.
  bool CommitAs(const std::string& target, unsigned mode);

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace yul::updater

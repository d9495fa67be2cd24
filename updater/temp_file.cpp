/*
 * Creates a hidden, uniquely named file beside its target and removes it when the object ends,
 * unless CommitAs renamed it over the target first.
 */
#include "updater/temp_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace yul::updater {

TempFile::TempFile(const std::string& folder, const std::string& stem) {
  std::string name = folder + "/." + stem + ".XXXXXX";
  std::vector<char> templ(name.begin(), name.end());
  templ.push_back('\0');
  // mkostemp fills in the XXXXXX and creates the file exclusively with mode 0600. On failure the
  // path stays empty and nothing is removed later.
  fd_ = ::mkostemp(templ.data(), O_CLOEXEC);
  if (fd_ >= 0) path_ = templ.data();
}

TempFile::~TempFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!path_.empty()) ::unlink(path_.c_str());
}

// The mode is set and the data flushed before the rename. Any failure leaves the temporary file
// for the destructor to remove. Because the file lies in the target's folder, rename replaces the
// target in one step.
bool TempFile::CommitAs(const std::string& target, unsigned mode) {
  if (fd_ < 0) return false;
  if (::fchmod(fd_, static_cast<mode_t>(mode)) != 0 || ::fsync(fd_) != 0) return false;
  if (::rename(path_.c_str(), target.c_str()) != 0) return false;
  ::close(fd_);
  fd_ = -1;
  path_.clear();
  return true;
}

}  // namespace yul::updater

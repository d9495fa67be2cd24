#include "platform/core/program_folder.h"

#include <unistd.h>

#include <string>
#include <system_error>

namespace yul {

std::filesystem::path ProgramFolder(const std::filesystem::path& selfLink) {
  // readlink does not say when it cut the name: grow the buffer until the
  // answer is shorter than it.
  std::string buffer(512, '\0');
  for (;;) {
    const ssize_t n = ::readlink(selfLink.c_str(), buffer.data(), buffer.size());
    if (n < 0) break;
    if (static_cast<std::size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(n));
      const std::filesystem::path target(buffer);
      if (target.is_absolute()) return target.parent_path();
      // A relative link names its target from the link's own folder.
      return (selfLink.parent_path() / target).parent_path();
    }
    if (buffer.size() >= (std::size_t{1} << 20)) break;
    buffer.resize(buffer.size() * 2);
  }
  std::error_code ec;
  std::filesystem::path here = std::filesystem::current_path(ec);
  return ec ? std::filesystem::path(".") : here;
}

}  // namespace yul

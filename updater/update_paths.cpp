/*
 * Finds and checks the folders the updater writes into. List paths are normalised into relative
 * UTF-8 paths, then resolved under the program folder. Each existing part is checked so that no
 * symbolic link leads outside that folder. The desktop comes from xdg-user-dir, or else from the
 * home folder plus "/Desktop", and is created when missing.
 */
#include "updater/update_paths.h"

#include "platform/core/program_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/core/text.h"

extern char** environ;

namespace yul::updater {
namespace {

std::optional<std::string> RealPath(const std::string& path) {
  // realpath with a null buffer allocates its result, which is freed once it has been copied.
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return std::nullopt;
  std::string s(real);
  std::free(real);
  return s;
}

bool IsWithin(const std::string& path, const std::string& base) {
  if (path == base) return true;
  if (base == "/") return !path.empty() && path[0] == '/';
  // A prefix must be followed by "/", so "/opt/app2" is not within "/opt/app".
  return path.size() > base.size() && path.compare(0, base.size(), base) == 0 && path[base.size()] == '/';
}

// Runs "xdg-user-dir DESKTOP" without a shell and returns its first line.
std::optional<std::string> AskXdgDesktop() {
  int pipefd[2];
  // Both pipe ends are close-on-exec. The dup2 onto standard output gives the child a copy without
  // that flag.
  if (::pipe2(pipefd, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipefd[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  char prog[] = "xdg-user-dir";
  char arg[] = "DESKTOP";
  char* argv[] = {prog, arg, nullptr};
  pid_t pid = -1;
  const int rc = ::posix_spawnp(&pid, prog, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipefd[1]);
  std::string out;
  if (rc == 0) {
    char buffer[1024];
    // Reading stops once about 8 KiB have arrived.
    while (out.size() < 8192) {
      const ssize_t n = ::read(pipefd[0], buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(pipefd[0]);
  if (rc != 0) return std::nullopt;
  int status = 0;
  // The child is always reaped. Its answer counts only after a zero exit.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  const auto eol = out.find('\n');
  if (eol != std::string::npos) out.resize(eol);
  // Only the first line is kept, and it must be an absolute path.
  if (out.empty() || out[0] != '/') return std::nullopt;
  return out;
}

std::optional<std::string> HomeFolder() {
  const char* home = std::getenv("HOME");
  // An absolute HOME wins; otherwise the password database's entry for this user is used.
  if (home != nullptr && home[0] == '/') return std::string(home);
  struct passwd* pw = ::getpwuid(::getuid());
  if (pw != nullptr && pw->pw_dir != nullptr && pw->pw_dir[0] == '/') return std::string(pw->pw_dir);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> NormalizeRelativePath(std::u16string_view file) {
  std::u16string path(file);
  for (char16_t& c : path) {
    if (c == u'\\') c = u'/';
    // Backslashes become slashes before any check, so "a\\b" and "a/b" name the same file.
    if (c == 0) return std::nullopt;
  }
  if (path.empty() || path[0] == u'/') return std::nullopt;
  // A drive-letter form such as "C:x" is refused.
  if (path.size() >= 2 && path[1] == u':') return std::nullopt;
  std::string out;
  std::size_t pos = 0;
  // The loop runs through pos == size so the last part is read. Worked example: "bin\\.\\x.so"
  // gives "bin/x.so", and "a//b/" gives "a/b".
  while (pos <= path.size()) {
    std::size_t slash = path.find(u'/', pos);
    if (slash == std::u16string::npos) slash = path.size();
    const std::u16string_view part(path.data() + pos, slash - pos);
    pos = slash + 1;
    if (part.empty() || part == u".") continue;
    // A parent reference anywhere refuses the whole path rather than being resolved.
    if (part == u"..") return std::nullopt;
    if (!out.empty()) out += '/';
    out += Utf16ToUtf8(part);
  }
  if (out.empty()) return std::nullopt;
  return out;
}

std::optional<std::string> ResolveInside(const std::string& folder, const std::string& relative) {
  if (relative.empty() || relative[0] == '/') return std::nullopt;
  const auto base = RealPath(folder);
  if (!base || !IsDirectory(*base)) return std::nullopt;
  std::string walked = *base;
  std::size_t pos = 0;
  while (pos < relative.size()) {
    std::size_t slash = relative.find('/', pos);
    if (slash == std::string::npos) slash = relative.size();
    const std::string part = relative.substr(pos, slash - pos);
    pos = slash + 1;
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    walked += '/';
    walked += part;
    struct stat st;
    // lstat sees a link itself rather than its target, so each link part is checked with realpath
    // against the real base.
    if (::lstat(walked.c_str(), &st) != 0) {
      // Once a part is missing, nothing below it can exist, so the rest needs no check.
      if (errno == ENOENT) break;  // nothing further exists, so no link either
      return std::nullopt;
    }
    if (S_ISLNK(st.st_mode)) {
      const auto real = RealPath(walked);
      if (!real || !IsWithin(*real, *base)) return std::nullopt;
    }
  }
  // The result is built on the real base, not on the folder as it was given.
  return *base + "/" + relative;
}

std::string GetAppDir() { return ProgramFolder().string(); }

// Worked examples: "/a/b" gives "/a", "/a" gives "/", and "a" gives "".
std::string GetDirectoryPart(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

void CreateDirectories(const std::string& folder) {
  if (folder.empty()) return;
  for (std::size_t i = 1; i < folder.size(); ++i) {
    // Each prefix is made in turn, and mkdir errors such as an existing folder are ignored.
    // Callers check the result with IsDirectory.
    if (folder[i] == '/') ::mkdir(folder.substr(0, i).c_str(), 0755);
  }
  ::mkdir(folder.c_str(), 0755);
}

bool CheckFileExists(const std::string& path) {
  struct stat st;
  // stat follows links, so a link to a regular file counts as a file.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::string> DesktopFolder() {
  std::optional<std::string> desktop = AskXdgDesktop();
  if (!desktop) {
    const auto home = HomeFolder();
    if (!home) return std::nullopt;
    desktop = *home + "/Desktop";
  }
  // The desktop is created when missing and returned only if it is then a folder.
  CreateDirectories(*desktop);
  if (!IsDirectory(*desktop)) return std::nullopt;
  return desktop;
}

}  // namespace yul::updater

/*
 * Turns the list's PARAMS text into an argv and starts a program with posix_spawn. The child gets
 * an empty signal mask, a default SIGPIPE action and, on newer glibc, no descriptors above 2. The
 * child's pid is kept only when the start succeeds.
 */
#include "updater/launcher.h"

#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include "platform/core/text.h"

extern char** environ;

namespace yul::updater {

std::optional<std::vector<std::string>> SplitArguments(std::u16string_view params) {
  std::vector<std::string> args;
  std::u16string current;
  bool inArg = false;
  bool quoted = false;
  for (char16_t c : params) {
    // NUL cannot be carried in a C-string argument, so the whole text is refused.
    if (c == 0) return std::nullopt;
    // Worked example: `a "b c" ""` gives "a", "b c" and "". A quote marks inArg, so an empty
    // quoted pair still makes an argument.
    if (c == u'"') {
      quoted = !quoted;
      inArg = true;
    } else if (!quoted && (c == u' ' || c == u'\t')) {
      if (inArg) {
        args.push_back(Utf16ToUtf8(current));
        current.clear();
        inArg = false;
      }
    } else {
      current += c;
      inArg = true;
    }
  }
  if (inArg) args.push_back(Utf16ToUtf8(current));
  return args;
}

bool SpawnLauncher::Start(const std::string& program, const std::vector<std::string>& args) {
  std::vector<std::string> storage;
  storage.reserve(args.size() + 1);
  storage.push_back(program);
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(storage.size() + 1);
  // argv points into storage, which stays alive until posix_spawn returns.
  for (std::string& s : storage) argv.push_back(s.data());
  argv.push_back(nullptr);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none;
  sigemptyset(&none);
  // The child starts with no blocked signals, and SIGPIPE is reset to its default action even if
  // this process changed it.
  posix_spawnattr_setsigmask(&attr, &none);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  // The started program gets only the standard streams, no handle of ours.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
  pid_t pid = -1;
  // posix_spawn takes `program` as a path and does no PATH search.
  const int rc = ::posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return false;
  lastPid_ = pid;
  return true;
}

bool RegisterComponent(const std::string& /*path*/) { return true; }

}  // namespace yul::updater

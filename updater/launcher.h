#pragma once
// Starting the listed programs: an argument vector handed straight to the
// system (posix_spawn), never a command line for a shell.

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yul::updater {

// PARAMS as arguments: cut at blanks and tabs; a double quote starts or ends a
// quoted stretch in which blanks are kept, and is itself dropped ("" gives an
// empty argument); a quote left open runs to the end. Backslashes are plain
// characters. None when the text holds U+0000, which no argument can carry.
std::optional<std::vector<std::string>> SplitArguments(std::u16string_view params);

class IProcessLauncher {
 public:
  virtual ~IProcessLauncher() = default;
  // Starts `program` with argv[0] = program and then `args`; does not wait.
  virtual bool Start(const std::string& program, const std::vector<std::string>& args) = 0;
};

class SpawnLauncher final : public IProcessLauncher {
 public:
  bool Start(const std::string& program, const std::vector<std::string>& args) override;
  pid_t last_pid() const { return lastPid_; }

 private:
  pid_t lastPid_ = -1;
};

// Component registration has no meaning on this system: kept as a step that
// does nothing and succeeds.
bool RegisterComponent(const std::string& path);

}  // namespace yul::updater

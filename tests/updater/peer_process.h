/*
 * Starts the update peer script under python3 as a child process and adds small file helpers for
 * the updater and HTTP tests. PeerProcess writes its scenario JSON to a temporary file and spawns
 * the script on port 0, with pipes on its input and output. It then blocks until the child prints
 * its first line, which it reads as the chosen port. The child runs until the destructor closes
 * its input; the destructor then waits for it and deletes the scenario file. Snapshot, ReadFile
 * and WriteFile let tests compare whole folder trees before and after a run.
 */
#pragma once
// The update peer (tests/peer/updates.py) as a child process, temporary
// folders and small file helpers, for the updater and HTTP client tests.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "support/temp_dir.h"

extern char** environ;

namespace yul::test {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void WriteFile(const fs::path& path, std::string_view data) {
  // Parent folders are made first, so a path such as data/b.txt can be written into an empty tree;
  // trunc drops any older content.
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

// Every entry below `root` (folders as "name/"), with file contents and link
// targets, so a test can show that nothing else changed.
inline std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  // Errors go to ec instead of being thrown, and an iterator that fails becomes the end iterator,
  // which ends the loop.
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const fs::path rel = it->path().lexically_relative(root);
    // The link test must come before is_directory, which follows links: app/away would otherwise
    // be recorded as a folder. Recursion into the link is also turned off.
    if (it->is_symlink()) {
      out[rel.string()] = "-> " + fs::read_symlink(it->path()).string();
      it.disable_recursion_pending();
    } else if (it->is_directory()) {
      out[rel.string() + "/"] = "";
    } else {
      out[rel.string()] = ReadFile(it->path());
    }
  }
  return out;
}

inline std::string JsonQuote(std::string_view s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

// The update peer (tests/peer/updates.py) on 127.0.0.1 with an ephemeral
// port. It ends when this object closes its standard input.
class PeerProcess {
 public:
  explicit PeerProcess(const std::string& scenarioJson) {
    // The process id and the shared counter keep scenario file names apart within one test process
    // and across parallel ones.
    scenario_ = (fs::temp_directory_path() / ("yul-peer-" + std::to_string(::getpid()) + "-" +
                                              std::to_string(counter_++) + ".json"))
                    .string();
    WriteFile(scenario_, scenarioJson);
    int in[2];
    int out[2];
    // With O_CLOEXEC the original pipe ends close in the child at exec, while the dup2 copies on
    // descriptors 0 and 1 survive. When a pipe cannot be made, the object has no child and port 0.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::string script = std::string(YUL_SOURCE_DIR) + "/tests/peer/updates.py";
    std::vector<std::string> args = {"python3", script, "--port", "0", "--scenario", scenario_, "--exit-on-eof"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = ::posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    // The write end of the input pipe is kept; closing it is what ends the child, which runs with
    // --exit-on-eof.
    stdin_ = in[1];
    if (rc != 0) {
      pid_ = -1;
      ::close(out[0]);
      return;
    }
    // The first line the child writes is its port; reading stops at the newline or when the
    // child's output closes.
    std::string line;
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    // atoi gives 0 when the line holds no number, which callers check with port() > 0.
    port_ = std::atoi(line.c_str());
  }
  ~PeerProcess() {
    // Input must close before waitpid, or the child would never see end of file and the wait would
    // not return.
    if (stdin_ >= 0) ::close(stdin_);
    if (pid_ > 0) {
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    ::unlink(scenario_.c_str());
  }
  PeerProcess(const PeerProcess&) = delete;
  PeerProcess& operator=(const PeerProcess&) = delete;

  int port() const { return port_; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  static inline int counter_ = 0;
  std::string scenario_;
  pid_t pid_ = -1;
  int stdin_ = -1;
  int port_ = 0;
};

}  // namespace yul::test

// The program itself, started as a user starts it: YUL and KJCommDEC.so in a
// folder of their own with a settings file that names the test peer. The
// keys go to its windows through the X server; the test sees its windows by
// their titles and its session through the peer.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <wx/uiaction.h>

#include "tests/ui/app_test_support.h"
#include "tests/ui/screenshot.h"
#include "ui_support/pump.h"

namespace yul {
namespace {

using namespace std::chrono_literals;

std::string CommandOutput(const std::string& command) {
  FILE* p = ::popen(command.c_str(), "r");
  if (p == nullptr) return {};
  std::string out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  return out;
}

// How many shown windows of the program carry this title (its class is
// "Yul"; the toolkit's hidden leader windows have no class of that name, and
// popups made but never shown carry the program's name too).
int WindowsTitled(const std::string& title) {
  const std::string out = CommandOutput("xwininfo -root -tree 2>/dev/null");
  int count = 0;
  const std::string quoted = "\"" + title + "\": (\"YUL\" \"Yul\")";
  for (auto at = out.find(quoted); at != std::string::npos; at = out.find(quoted, at + 1)) {
    const std::size_t lineStart = out.rfind('\n', at) + 1;
    const std::string line = out.substr(lineStart, at - lineStart);
    const std::size_t id = line.find("0x");
    if (id == std::string::npos) continue;
    const std::string window = line.substr(id, line.find(' ', id) - id);
    if (CommandOutput("xwininfo -id " + window + " 2>/dev/null").find("IsViewable") != std::string::npos) ++count;
  }
  return count;
}

int Sessions(const test::PeerProcess& peer) {
  const std::string log = peer.Get("/_data/log");
  int n = 0;
  for (auto at = log.find("\"number\":"); at != std::string::npos; at = log.find("\"number\":", at + 1)) ++n;
  return n;
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  return test::PumpUntil(done, timeout);
}

class Program {
 public:
  // `extraEnv`: NAME=value entries that replace those of this process.
  explicit Program(const std::filesystem::path& folder, const std::vector<std::string>& extraEnv = {}) {
    const auto exe = folder / "YUL";
    std::filesystem::copy_file(std::filesystem::path(YUL_BIN_DIR) / "YUL", exe,
                               std::filesystem::copy_options::overwrite_existing);
    std::string path = exe.string();
    char* argv[] = {path.data(), nullptr};
    std::vector<std::string> entries = extraEnv;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry = *e;
      const std::string name = entry.substr(0, entry.find('='));
      bool replaced = false;
      for (const std::string& extra : extraEnv) replaced = replaced || extra.substr(0, extra.find('=')) == name;
      if (!replaced) entries.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& entry : entries) envp.push_back(entry.data());
    envp.push_back(nullptr);
    if (::posix_spawn(&pid_, path.c_str(), nullptr, nullptr, argv, envp.data()) != 0) pid_ = -1;
  }
  ~Program() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  bool started() const { return pid_ > 0; }
  // Waits for the program to end by itself; its exit status, or -1.
  int WaitExit(std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      test::PumpFor(50ms);
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
};

TEST(ProgramTest, RefusedSessionShowsOneBoxAndTheProgramEnds) {
  test::PeerProcess peer({"--misbehave", "refuse", "--misbehave-on", "1,2,3,4", "--stocks", "20"});
  ASSERT_TRUE(peer.ok());
  test::ScratchFolder folder;
  test::PrepareProgramFolder(folder.path(), peer.httpPort());
  Program program(folder.path());
  ASSERT_TRUE(program.started());
  wxUIActionSimulator sim;

  ASSERT_TRUE(WaitFor([] { return WindowsTitled("YUL") == 1; }, 30s)) << "no login dialog";
  test::PumpFor(1000ms);
  test::SaveScreenshot("program_login_dialog");
  sim.Text("trader7");
  sim.Char(WXK_TAB);
  sim.Text("demo");
  sim.Char(WXK_RETURN);

  ASSERT_TRUE(WaitFor([&] { return Sessions(peer) == 1; }, 30s)) << "no session";
  ASSERT_TRUE(WaitFor([] { return WindowsTitled("YUL") == 1 && WindowsTitled("뮤켄검색기") == 1; }, 30s))
      << "no frame with a box";
  // Longer than the watchdog's round: no second connection, no second box.
  test::PumpFor(12000ms);
  EXPECT_EQ(Sessions(peer), 1);
  EXPECT_EQ(WindowsTitled("YUL"), 1);
  test::SaveScreenshot("program_refusal_box");

  sim.Char(WXK_RETURN);  // OK
  EXPECT_EQ(program.WaitExit(30s), 0) << "the program ends by itself";
  const std::string cfg = test::FileBytes(folder.path() / "kjx.cfg");
  EXPECT_NE(cfg.find(test::Utf16LeBytes("<CFG>1</CFG>")), std::string::npos) << "written at the end";
  EXPECT_EQ(cfg.find(test::Utf16LeBytes("demo")), std::string::npos);
}

// A desktop whose sessions ask GTK for Wayland: the program picks the X11
// backend itself (XWayland serves it there), so its windows still open.
TEST(ProgramTest, OpensOnX11WhenTheDesktopAsksForWayland) {
  test::PeerProcess peer({"--stocks", "20"});
  ASSERT_TRUE(peer.ok());
  test::ScratchFolder folder;
  test::PrepareProgramFolder(folder.path(), peer.httpPort());
  Program program(folder.path(), {"GDK_BACKEND=wayland", "WAYLAND_DISPLAY=yul-test-no-such-display"});
  ASSERT_TRUE(program.started());
  EXPECT_TRUE(WaitFor([] { return WindowsTitled("YUL") == 1; }, 30s)) << "no login dialog";
  EXPECT_EQ(program.WaitExit(200ms), -1) << "still running";
}

}  // namespace
}  // namespace yul

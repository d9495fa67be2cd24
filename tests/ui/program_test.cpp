// The programs themselves, started as a user starts them: YUL and
// KJCommDEC.so (or BOQRun) in a folder of their own with a settings file that
// names the test peer. The keys go to their windows through the X server; the
// test sees their windows by their titles, their pixels on the screen and
// YUL's session through the peer.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <wx/uiaction.h>

#include "tests/ui/app_test_support.h"
#include "support/settled_reading.h"
#include "tests/ui/screenshot.h"
#include "ui_support/pump.h"

namespace yul {
namespace {

using namespace std::chrono_literals;

int InfoValue(const std::string& info, const std::string& key) {
  const auto at = info.find(key);
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + key.size());
}

// Where the shown windows of program `exe` with this title are on the screen
// (the toolkit's hidden leader windows carry no such class, and popups made
// but never shown carry the program's name too); none when the display
// could not be read whole.
std::optional<std::vector<wxRect>> ShownWindows(const std::string& title, const std::string& exe) {
  const std::optional<std::string> out = test::ToolOutput("xwininfo -root -tree");
  if (!out) return std::nullopt;
  std::vector<wxRect> shown;
  const std::string quoted = "\"" + title + "\": (\"" + exe + "\" ";
  for (auto at = out->find(quoted); at != std::string::npos; at = out->find(quoted, at + 1)) {
    const std::size_t lineStart = out->rfind('\n', at) + 1;
    const std::string line = out->substr(lineStart, at - lineStart);
    const std::size_t id = line.find("0x");
    if (id == std::string::npos) continue;
    const std::string window = line.substr(id, line.find(' ', id) - id);
    // A window gone since the tree was read is not shown.
    const std::string info = test::ToolOutput("xwininfo -id " + window).value_or("");
    if (info.find("IsViewable") == std::string::npos) continue;
    shown.emplace_back(InfoValue(info, "Absolute upper-left X:"), InfoValue(info, "Absolute upper-left Y:"),
                       InfoValue(info, "Width:"), InfoValue(info, "Height:"));
  }
  return shown;
}

// How many shown windows of YUL carry this title.
std::optional<int> WindowsTitled(const std::string& title) {
  const auto shown = ShownWindows(title, "YUL");
  if (!shown) return std::nullopt;
  return static_cast<int>(shown->size());
}

// A reading of the display once two of them some hundreds of milliseconds
// apart agree (a window being mapped or framed is seen on one and not the
// next), the loop running meanwhile.
template <typename T>
std::optional<T> Settled(const std::function<std::optional<T>()>& read) {
  return test::SettledReading(read, 30s, [](std::chrono::milliseconds span) { test::PumpFor(span); });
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
  explicit Program(const std::filesystem::path& folder, const std::string& name = "YUL",
                   const std::vector<std::string>& extraEnv = {}) {
    const auto exe = folder / name;
    std::filesystem::copy_file(std::filesystem::path(YUL_BIN_DIR) / name, exe,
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
  EXPECT_EQ(Settled<int>([] { return WindowsTitled("YUL"); }), 1);
  test::SaveScreenshot("program_refusal_box");

  sim.Char(WXK_RETURN);  // OK
  EXPECT_EQ(program.WaitExit(30s), 0) << "the program ends by itself";
  const std::string cfg = test::FileBytes(folder.path() / "kjx.cfg");
  EXPECT_NE(cfg.find(test::Utf16LeBytes("<CFG>1</CFG>")), std::string::npos) << "written at the end";
  EXPECT_EQ(cfg.find(test::Utf16LeBytes("demo")), std::string::npos);
}

// BOQRun's status line over its bar lies inside the bar's rectangle: no
// letter left of its left edge, none right of its right edge.
TEST(ProgramTest, UpdaterSplashStatusLineLiesInsideItsBar) {
  test::ScratchFolder folder;
  // A management server that refuses the connection: no list, so the splash
  // stays with an empty bar and says nothing more.
  test::PrepareProgramFolder(folder.path(), 1, false);
  Program program(folder.path(), "BOQRun");
  ASSERT_TRUE(program.started());
  ASSERT_TRUE(WaitFor([] { return ShownWindows("BOQRun", "BOQRun").value_or(std::vector<wxRect>{}).size() == 1; },
                      30s))
      << "no splash";
  test::PumpFor(2000ms);  // the run, a second after the splash opens
  const std::optional<std::vector<wxRect>> settled =
      Settled<std::vector<wxRect>>([] { return ShownWindows("BOQRun", "BOQRun"); });
  ASSERT_TRUE(settled) << "the windows did not settle";
  const std::vector<wxRect>& splash = *settled;
  ASSERT_EQ(splash.size(), 1u) << "a box over the splash";
  const wxImage shot = test::GrabScreenArea(splash[0]);
  test::SaveScreenshot("updater_splash", splash[0]);
  ASSERT_TRUE(shot.IsOk());

  // The bar: its top and bottom edges are the long runs of its frame colour
  // (the picture's subtitle has that colour too, in short strokes).
  const wxColour frameColour(141, 169, 196);
  wxRect bar;
  for (int y = 0; y < shot.GetHeight(); ++y) {
    for (int x = 0, run = 0; x < shot.GetWidth(); ++x) {
      run = test::PixelAt(shot, x, y) == frameColour ? run + 1 : 0;
      if (run == 100) bar.Union(wxRect(x - 99, y, 100, 1));
      if (run > 100) bar.Union(wxRect(x, y, 1, 1));
    }
  }
  ASSERT_GE(bar.width, 100) << "no bar";
  ASSERT_GE(bar.height, 10) << "no bar";
  ASSERT_GE(bar.y, 30);
  // The status line: the letters' bright pixels in the band just above the
  // bar (the picture's own lettering is higher up).
  int letters = 0;
  int left = shot.GetWidth();
  int right = -1;
  for (int y = bar.y - 30; y < bar.y; ++y) {
    for (int x = 0; x < shot.GetWidth(); ++x) {
      const wxColour c = test::PixelAt(shot, x, y);
      if (c.Red() + c.Green() + c.Blue() < 450) continue;
      ++letters;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  EXPECT_GT(letters, 150) << "no status line above the bar";
  EXPECT_GE(left, bar.GetLeft());
  EXPECT_LE(right, bar.GetRight()) << "the line runs " << right - bar.GetRight() << " px past the bar";
}

// A desktop whose sessions ask GTK for Wayland: the program picks the X11
// backend itself (XWayland serves it there), so its windows still open.
TEST(ProgramTest, OpensOnX11WhenTheDesktopAsksForWayland) {
  test::PeerProcess peer({"--stocks", "20"});
  ASSERT_TRUE(peer.ok());
  test::ScratchFolder folder;
  test::PrepareProgramFolder(folder.path(), peer.httpPort());
  Program program(folder.path(), "YUL", {"GDK_BACKEND=wayland", "WAYLAND_DISPLAY=yul-test-no-such-display"});
  ASSERT_TRUE(program.started());
  EXPECT_TRUE(WaitFor([] { return WindowsTitled("YUL") == 1; }, 30s)) << "no login dialog";
  EXPECT_EQ(program.WaitExit(200ms), -1) << "still running";
}

}  // namespace
}  // namespace yul

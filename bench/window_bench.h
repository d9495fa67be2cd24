#pragma once
// What every window benchmark shares: the toolkit started without a main
// window, the loop pumped as the window tests pump it, the UI thread's CPU
// clock, the process's resident size, a count of the paints, a frame with the
// session's data manager and posting loop behind it, and the program's run
// (display check, toolkit, ratio lines, clean end).

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "bench/bench_ratio.h"
#include "platform/ui/toolkit_setup.h"
#include "platform/ui/wx_event_loop.h"
#include "session/data_manager.h"
#include "support/temp_dir.h"

namespace yul::bench {

class WindowBenchApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

inline double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A field of a /proc/<pid>/status file in KiB ("VmRSS:", "VmHWM:"); -1 when
// the file or the field is not there.
inline long ProcStatusKb(const std::string& file, const char* key) {
  std::ifstream in(file);
  std::string line;
  const std::size_t n = std::strlen(key);
  while (std::getline(in, line)) {
    if (line.compare(0, n, key) == 0) return std::atol(line.c_str() + n);
  }
  return -1;
}

// This process's resident size now.
inline double RssMiB() { return static_cast<double>(ProcStatusKb("/proc/self/status", "VmRSS:")) / 1024.0; }

// Counts the paints while it lives, by window, with the time of the last.
class PaintCount : public wxEventFilter {
 public:
  PaintCount() { wxEvtHandler::AddFilter(this); }
  ~PaintCount() override { wxEvtHandler::RemoveFilter(this); }
  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() == wxEVT_PAINT) {
      ++byWindow[event.GetEventObject()];
      ++total;
      last = std::chrono::steady_clock::now();
    }
    return Event_Skip;
  }
  void Clear() {
    byWindow.clear();
    total = 0;
  }
  int Most() const {
    int most = 0;
    for (const auto& [w, n] : byWindow) most = std::max(most, n);
    return most;
  }
  std::map<const wxObject*, int> byWindow;
  int total = 0;
  std::chrono::steady_clock::time_point last;
};

struct QuietPump {
  double ui = 0;       // UI thread's CPU seconds
  double longest = 0;  // the longest single pass, wall seconds
};

// Handles what is pending, resting 1 ms between passes, until paints have
// come and then stopped for `quiet` (or `limit` has passed): the UI thread's
// CPU seconds from `cpuStart` to the end of the pass that handled the last
// paint (the quiet passes after it do not count), and the longest pass.
inline QuietPump PumpUntilQuiet(const PaintCount& paints, double cpuStart, std::chrono::milliseconds quiet,
                                std::chrono::milliseconds limit) {
  QuietPump q;
  const auto begun = std::chrono::steady_clock::now();
  const int paintsBefore = paints.total;
  double end = ThreadCpuSeconds();
  for (;;) {
    const int before = paints.total;
    const auto passStart = std::chrono::steady_clock::now();
    wxTheApp->Yield(true);
    const auto now = std::chrono::steady_clock::now();
    q.longest = std::max(q.longest, std::chrono::duration<double>(now - passStart).count());
    if (paints.total != before) end = ThreadCpuSeconds();
    if (paints.total > paintsBefore && now - paints.last > quiet) break;
    if (now - begun > limit) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  q.ui = end - cpuStart;
  return q;
}

// Handles what is pending, rests 1 ms, and again, for `span`.
inline void Pump(std::chrono::milliseconds span) {
  const auto until = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < until) {
    wxTheApp->Yield(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Destroys a top-level window and pumps until the toolkit has let it go.
inline void DestroyFrame(wxFrame* frame) {
  if (frame == nullptr) return;
  frame->Destroy();
  while (wxTopLevelWindows.Find(frame) != nullptr) {
    wxTheApp->Yield(true);
    wxTheApp->ProcessIdle();
  }
}

// A top-level frame at (0, 0) with the session behind it: a data manager in a
// folder of its own and the loop that windows post and time through.
struct WindowFixture {
  explicit WindowFixture(wxSize frameSize, const char* title = "bench")
      : dm(std::make_unique<CDataManager>(dir.path())), loop(std::make_unique<WxEventLoop>()) {
    frame = new wxFrame(nullptr, wxID_ANY, title, wxPoint(0, 0), frameSize);
  }
  // Ends the windows before the loop and the data manager they use.
  void End() {
    DestroyFrame(frame);
    frame = nullptr;
    loop.reset();
    dm.reset();
  }

  test::TempDir dir;
  std::unique_ptr<CDataManager> dm;
  std::unique_ptr<WxEventLoop> loop;
  wxFrame* frame = nullptr;
};

// Without a display says so: the program then succeeds without running.
inline bool HasDisplay(const char* name) {
  if (std::getenv("DISPLAY") != nullptr) return true;
  std::printf("%s: needs a display; run it under xvfb-run\n", name);
  return false;
}

// The toolkit started without a main window, in the market's time zone.
inline bool StartToolkit(int& argc, char** argv) {
  setenv("TZ", "Asia/Seoul", 1);
  PrepareToolkit();
  wxApp::SetInstance(new WindowBenchApp);
  return wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
}

inline void StopToolkit() {
  wxTheApp->OnExit();
  wxEntryCleanup();
}

// The program: without a display it says so and succeeds (the benchmarks are
// then skipped); otherwise starts the toolkit, runs the benchmarks, prints
// the ratio lines, calls `end` (windows destroyed, fixtures let go) and stops
// the toolkit.
inline int RunWindowBench(int argc, char** argv, const char* name, const std::vector<Ratio>& ratios,
                          const std::function<void()>& end = {}) {
  if (!HasDisplay(name)) return 0;
  if (!StartToolkit(argc, argv)) return 1;
  const int rc = RunWithRatios(argc, argv, ratios);
  if (end) end();
  StopToolkit();
  return rc;
}

}  // namespace yul::bench

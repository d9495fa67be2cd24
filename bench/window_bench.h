#pragma once
// What every window benchmark shares: the toolkit started without a main
// window, the loop pumped as the window tests pump it, the UI thread's CPU
// clock, a frame with the session's data manager and posting loop behind it,
// and the program's run (display check, toolkit, ratio lines, clean end).

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <wx/app.h>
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

// The program: without a display it says so and succeeds (the benchmarks are
// then skipped); otherwise starts the toolkit, runs the benchmarks, prints
// the ratio lines, calls `end` (windows destroyed, fixtures let go) and stops
// the toolkit.
inline int RunWindowBench(int argc, char** argv, const char* name, const std::vector<Ratio>& ratios,
                          const std::function<void()>& end = {}) {
  if (std::getenv("DISPLAY") == nullptr) {
    std::printf("%s: needs a display; run it under xvfb-run\n", name);
    return 0;
  }
  setenv("TZ", "Asia/Seoul", 1);
  PrepareToolkit();
  wxApp::SetInstance(new WindowBenchApp);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 1;
  const int rc = RunWithRatios(argc, argv, ratios);
  if (end) end();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return rc;
}

}  // namespace yul::bench

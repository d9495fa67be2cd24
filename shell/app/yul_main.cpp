// The program YUL: the toolkit's application object hands its start and end
// to CYULApp, which exists before the toolkit starts and after it ends.
#include <wx/app.h>
#include <wx/init.h>

#include "platform/ui/display_backend.h"
#include "shell/yul_app.h"

namespace {

// The start-up ended the program itself (a cancelled login, a missing
// decoder): the exit code is the shutdown's, not the toolkit's failure code.
bool g_startupEnded = false;
int g_exitCode = 0;

class CYULWxApp : public wxApp {
 public:
  explicit CYULWxApp(yul::CYULApp& app) : m_app(app) {}

  bool OnInit() override {
    if (m_app.InitInstance()) return true;
    // The toolkit does not call OnExit when start-up fails; the shutdown
    // still runs (the settings files are written even after a cancelled
    // login).
    g_startupEnded = true;
    g_exitCode = m_app.ExitInstance();
    return false;
  }

  int OnExit() override {
    m_app.ExitInstance();
    return wxApp::OnExit();
  }

 private:
  yul::CYULApp& m_app;
};

}  // namespace

int main(int argc, char** argv) {
  // Before the toolkit starts; XWayland serves it on a Wayland desktop.
  yul::ChooseX11Backend();
  yul::CYULApp app;
  app.PrepareProcess();
  wxApp::SetInstance(new CYULWxApp(app));
  const int rc = wxEntry(argc, argv);
  return g_startupEnded ? g_exitCode : rc;
}

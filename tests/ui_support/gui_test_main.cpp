// The main of every GUI test program: wx is started as a GUI application
// (wxEntryStart; wxInitialize would start a console one and GTK would never
// connect), the program's font rules are loaded first, then the tests run on
// the UI thread. Listing the tests needs no display; under ctest the display
// is the one ctest gave the test (ctest_display.h), and a program given none
// waits until no other window test uses its display (display_lock.h).
#include <gtest/gtest.h>

#include <cstring>

#include <wx/app.h>
#include <wx/init.h>

#include "platform/ui/toolkit_setup.h"
#include "ui_support/ctest_display.h"
#include "ui_support/display_lock.h"

namespace {

class GuiTestApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

bool OnlyListing(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--gtest_list_tests") == 0) return true;
  }
  return false;
}

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(GuiTestApp);

int main(int argc, char** argv) {
  // Asked before InitGoogleTest, which takes its own flags out of argv.
  const bool listing = OnlyListing(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  if (listing) return RUN_ALL_TESTS();

  yul::test::UseDisplayGivenByCtest();
  yul::test::LockDisplayUnlessGiven();
  yul::PrepareToolkit();
  wxApp::SetInstance(new GuiTestApp);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "gui_test_main: cannot start wx (is there a display?)\n");
    return 1;
  }
  const int rc = RUN_ALL_TESTS();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return rc;
}

// BOQRun: brings the installed files up to date from the management server's
// list and starts the programs it names. No command-line options; the
// settings are read from "kjx.cfg" beside the program.

#include <wx/app.h>
#include <wx/image.h>
#include <wx/msgdlg.h>

#include "platform/core/http_client.h"
#include "platform/ui/fonts.h"
#include "updater/app/boqrun_dlg.h"

namespace yul::updater {

class CBOQRunApp : public wxApp {
 public:
  bool OnInit() override {
    wxImage::AddHandler(new wxPNGHandler);
    // "굴림" draws as the main program draws it.
    LoadFontConfig();
    // The network library stands where the socket support stood.
    if (!CurlHttpClient().ready()) {
      wxMessageBox(wxString::FromUTF8("Windows 소켓을 초기화하지 못했습니다."), "BOQRun", wxOK);
      return false;
    }
    return true;
  }

  // The dialog is the whole program: when it ends, so does the program.
  int OnRun() override {
    CBOQRunDlg dialog;
    dialog.ShowModal();
    return 0;
  }
};

}  // namespace yul::updater

wxIMPLEMENT_APP(yul::updater::CBOQRunApp);

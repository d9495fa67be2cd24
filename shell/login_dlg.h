#pragma once
// The first window of the program: ID, password, the web login, and the
// saved-ID choice. It ends with OK only after the login page accepted the
// user; every other ending is Cancel.

#include <cstdint>
#include <string>

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/font.h>

#include "controls/bit_button.h"
#include "controls/color_edit.h"
#include "platform/core/http_client.h"
#include "session/packet.h"
#include "shell/web_login.h"

namespace yul {

class CLoginDlg : public wxDialog {
 public:
  static constexpr int kIdEdit = 131;
  static constexpr int kPasswordEdit = 132;
  static constexpr int kLoginButton = 133;
  static constexpr int kLostPasswordButton = 134;
  static constexpr int kSaveIdToggle = 135;

  struct Context {
    IHttpClient* http = nullptr;
    std::string webBase;     // the management server (login page)
    std::string memberBase;  // the member web site (lost-password page)
    Packet* cfg = nullptr;   // the login settings (ID, CHK); the data manager keeps it
  };

  // What an accepted login gives the application.
  struct Result {
    std::u16string userId;
    std::u16string serverIp;
    std::int32_t serverPort = 0;
  };

  CLoginDlg(wxWindow* parent, const Context& context);
  ~CLoginDlg() override;

  // True only when the dialog ended after an accepted login.
  bool Accepted() const { return m_bAccepted; }
  const Result& GetResult() const { return m_result; }

  // The login: reached by the login button and by Enter.
  void OnOK();

  CColorEdit& IdEdit() { return m_editId; }
  CColorEdit& PasswordEdit() { return m_editPassword; }
  CBitButton& SaveIdToggle() { return m_btnSaveId; }
  CBitButton& LoginButton() { return m_btnLogin; }
  CBitButton& LostPasswordButton() { return m_btnLostPassword; }

 private:
  void OnInitDialog();
  void OnPaint(wxPaintEvent&);
  void OnCharHook(wxKeyEvent&);
  void OnButton(wxCommandEvent&);
  void OnText(wxCommandEvent&);
  void OnClose(wxCloseEvent&);
  void OnLeftDown(wxMouseEvent&);
  void OnMotion(wxMouseEvent&);
  void OnLeftUp(wxMouseEvent&);
  void OnCaptureLost(wxMouseCaptureLostEvent&);
  void OnLostPassword();
  // Typing stops when the text fills the edit's width.
  bool FitsEdit(CColorEdit& edit, const wxString& text) const;

  CBitButton m_btnLogin;
  CColorEdit m_editId;
  CColorEdit m_editPassword;
  CBitButton m_btnSaveId;
  CBitButton m_btnLostPassword;
  wxFont m_fontEdit;
  wxBitmap m_bmpBackground;

  Context m_context;
  Result m_result;
  bool m_bAccepted = false;
  bool m_bBusy = false;  // a login exchange is running
  wxString m_lastId;     // the last text that fitted each edit
  wxString m_lastPassword;
  bool m_bMoving = false;
  wxPoint m_moveStart;
  wxPoint m_windowStart;
};

}  // namespace yul

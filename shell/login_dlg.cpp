/*
 * The login dialog builds a borderless, rounded popup with two dark edits and three bitmap
 * buttons, all placed by ComputeLoginLayout, and fills in the saved ID from the settings packet.
 * OnOK is reached by Enter or the login button. It checks both fields and sends the web login
 * through the context's HTTP client. Only when the reply is accepted does it store the result and
 * the saved-ID choice and end with OK; Escape and closing end with Cancel. OnText keeps each
 * edit's text within its width, and the mouse handlers drag the window by its surface.
 */
#include "shell/login_dlg.h"

#include <algorithm>

#include <wx/brush.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/region.h>

#include "platform/core/adapter_address.h"
#include "platform/ui/browser.h"
#include "platform/ui/fonts.h"
#include "platform/ui/gtk_style.h"
#include "platform/ui/memory_dc.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resource_images.h"
#include "platform/ui/wx_text.h"
#include "resources/resource_ids.h"
#include "session/protocol.h"
#include "shell/login_layout.h"
#include "shell/server_addresses.h"

namespace yul {

namespace {

const wxColour kBackground(56, 56, 56);
constexpr ColorRef kEditBack = Rgb(44, 44, 44);
constexpr ColorRef kEditText = Rgb(255, 255, 255);
// The character a password edit shows for each typed one.
constexpr wchar_t kMaskChar = 0x25CF;

wxRect ToWxRect(const Rect& r) { return wxRect(r.left, r.top, r.Width(), r.Height()); }

}  // namespace

// OnInitDialog is called here only after the window is created, sized and centred, because it
// reads the client size.
CLoginDlg::CLoginDlg(wxWindow* parent, const Context& context) : m_context(context) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  const wxSize size(DialogUnitsToPixelsX(LoginLayout::kWidthDu), DialogUnitsToPixelsY(LoginLayout::kHeightDu));
  // A popup without caption or border, centred on the screen.
  Create(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, size, wxBORDER_NONE | wxFRAME_SHAPED);
  // A fixed size; without a border the window is all client area (setting
  // the client size of a borderless window before it is shown collapses it
  // on this toolkit).
  SetSizeHints(size, size);
  SetBackgroundColour(kBackground);
  SetTitle(Utf8ToWx("YUL"));
  Centre(wxBOTH);
  OnInitDialog();
}

CLoginDlg::~CLoginDlg() {
  // The typed password does not outlive the dialog in our own copies.
  m_lastPassword.assign(m_lastPassword.length(), wxUniChar(' '));
  m_lastPassword.clear();
}

void CLoginDlg::OnInitDialog() {
  const wxSize client = GetClientSize();
  // OnPaint computes the same layout from the client size, so the controls and the picture agree
  // while the size stays fixed.
  const LoginLayout l = ComputeLoginLayout(client.x, client.y);
  m_bmpBackground = LoadResourceBitmap(res::IDB_LOGIN_BACKGROUND);

  // 1. The edit font.
  m_fontEdit = MakeFont("굴림", 20);

  // 2, 3. The edits: no border; the colours of the dark picture.
  m_editId.Create(this, kIdEdit, ToWxRect(l.idEdit), wxBORDER_NONE);
  m_editPassword.Create(this, kPasswordEdit, ToWxRect(l.passwordEdit), wxBORDER_NONE | wxTE_PASSWORD);
  for (CColorEdit* edit : {&m_editId, &m_editPassword}) {
    RemoveFocusFrame(*edit);  // no border means none while typing either
    edit->SetFont(m_fontEdit);
    edit->SetColors(kEditBack, kEditText);
    edit->SetSize(ToWxRect(edit == &m_editId ? l.idEdit : l.passwordEdit));
    edit->Update();
  }

  // 4. The bitmap buttons, each sized by its bitmap.
  m_btnLogin.Create("SKY", 0, wxRect(l.loginX, l.loginY, 1, 1), this, kLoginButton);
  m_btnLogin.SetBitmap(res::IDB_LOGIN_BUTTON);
  m_btnLostPassword.Create("SKY", 0, wxRect(l.lostPasswordX, l.lostPasswordY, 1, 1), this, kLostPasswordButton);
  m_btnLostPassword.SetBitmap(res::IDB_LOGIN_LOST_PASSWORD);
  m_btnSaveId.Create("SKY", 0, wxRect(l.saveIdX, l.saveIdY, 1, 1), this, kSaveIdToggle);
  m_btnSaveId.SetMode(BitButtonLogic::kToggle);
  m_btnSaveId.SetOnBitmapId(res::IDB_LOGIN_SAVE_ID_ON);
  m_btnSaveId.SetBitmap(res::IDB_LOGIN_SAVE_ID_OFF);

  // 5. The rounded outline.
  wxRegion shape;
  // One rectangle per corner row plus the middle band; the 50 by 50 ellipse gives corners of
  // 25-pixel radius.
  for (const Rect& span : RoundRectSpans(client.x, client.y, 50, 50)) shape.Union(ToWxRect(span));
  SetShape(shape);

  // 6. The saved ID.
  wxWindow* focus = &m_editId;
  // With no settings packet the ID starts empty and the focus stays on the ID edit; m_lastId is
  // set so the first overflowing edit has a text to return to.
  if (m_context.cfg != nullptr) {
    m_editId.ChangeValue(ToWx(m_context.cfg->GetValue(tag::ID, u"")));
    m_lastId = m_editId.GetValue();
    // CHK 1 marks a saved ID: the toggle is switched on to match, and the password edit takes the
    // focus since the ID is already filled.
    if (m_context.cfg->GetIntValue(tag::CHK, 0) == 1) {
      m_btnSaveId.Toggle();
      focus = &m_editPassword;
    }
  }
  focus->SetFocus();

  Bind(wxEVT_PAINT, &CLoginDlg::OnPaint, this);
  Bind(wxEVT_CHAR_HOOK, &CLoginDlg::OnCharHook, this);
  Bind(wxEVT_BUTTON, &CLoginDlg::OnButton, this);
  Bind(wxEVT_TEXT, &CLoginDlg::OnText, this);
  Bind(wxEVT_CLOSE_WINDOW, &CLoginDlg::OnClose, this);
  // Mouse events reach this handler only for presses on the dialog itself, not on its child
  // controls.
  Bind(wxEVT_LEFT_DOWN, &CLoginDlg::OnLeftDown, this);
  Bind(wxEVT_MOTION, &CLoginDlg::OnMotion, this);
  Bind(wxEVT_LEFT_UP, &CLoginDlg::OnLeftUp, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &CLoginDlg::OnCaptureLost, this);
}

void CLoginDlg::OnPaint(wxPaintEvent&) {
  wxPaintDC target(this);
  const wxSize client = GetClientSize();
  const LoginLayout l = ComputeLoginLayout(client.x, client.y);
  // The whole client area is filled with the background colour first, so a missing picture leaves
  // a plain dark window.
  CMemoryDC dc(target, wxRect(client));
  dc.SetBackground(wxBrush(kBackground));
  dc.Clear();
  if (m_bmpBackground.IsOk()) {
    wxMemoryDC picture(m_bmpBackground);
    dc.Blit(l.x0, l.y0, m_bmpBackground.GetWidth(), m_bmpBackground.GetHeight(), &picture, 0, 0);
  }
}

// The char hook sees keys before the focused edit, so Enter and Escape work from either edit;
// other keys go on to the edit through Skip.
void CLoginDlg::OnCharHook(wxKeyEvent& event) {
  switch (event.GetKeyCode()) {
    case WXK_ESCAPE:
      EndModal(wxID_CANCEL);
      return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
      OnOK();
      return;
    case WXK_TAB:
      // Only the two edits take the focus from the keyboard.
      if (FindFocus() == &m_editId) {
        m_editPassword.SetFocus();
      } else {
        m_editId.SetFocus();
      }
      return;
    default:
      event.Skip();
  }
}

void CLoginDlg::OnButton(wxCommandEvent& event) {
  switch (event.GetId()) {
    case kLoginButton:
      OnOK();
      break;
    case kLostPasswordButton:
      OnLostPassword();
      break;
    default:
      event.Skip();
  }
}

bool CLoginDlg::FitsEdit(CColorEdit& edit, const wxString& text) const {
  // The password edit draws one mask character per typed one, so its width is measured on that
  // many mask characters rather than on the hidden text.
  const wxString shown = &edit == &m_editPassword ? wxString(wxUniChar(kMaskChar), text.length()) : text;
  int width = 0, height = 0;
  edit.GetTextExtent(shown, &width, &height, nullptr, nullptr, &m_fontEdit);
  // A little room for the caret and the edit's inner margin.
  return width <= edit.GetClientSize().x - 8;
}

void CLoginDlg::OnText(wxCommandEvent& event) {
  // Text events from any other control are passed on.
  CColorEdit* edit = event.GetId() == kIdEdit ? &m_editId : event.GetId() == kPasswordEdit ? &m_editPassword : nullptr;
  if (edit == nullptr) {
    event.Skip();
    return;
  }
  wxString& last = edit == &m_editId ? m_lastId : m_lastPassword;
  const wxString now = edit->GetValue();
  if (FitsEdit(*edit, now)) {
    last = now;
    return;
  }
  // The caret moves back by the number of characters just added. For example, with last "abc" and
  // a paste giving "abXYc" with the caret at 4: 4 - 2 = 2, between "ab" and "c". The result is
  // then clamped to the restored text's length.
  const long at = edit->GetInsertionPoint() - static_cast<long>(now.length() - last.length());
  edit->ChangeValue(last);
  edit->SetInsertionPoint(std::max(0L, std::min(at, static_cast<long>(last.length()))));
}

void CLoginDlg::OnClose(wxCloseEvent&) { EndModal(wxID_CANCEL); }

void CLoginDlg::OnOK() {
  // While a login exchange runs, a further Enter or button press does nothing.
  if (m_bBusy) return;
  const std::u16string id = FromWx(m_editId.GetValue());
  // An empty ID or password only moves the focus to that edit; nothing is sent.
  if (id.empty()) {
    m_editId.SetFocus();
    return;
  }
  std::u16string password = FromWx(m_editPassword.GetValue());
  if (password.empty()) {
    m_editPassword.SetFocus();
    return;
  }
  m_bBusy = true;
  WebLoginReply reply;
  // Without an HTTP client, the default reply goes to EvaluateLoginReply as it is.
  if (m_context.http != nullptr) {
    reply = RequestWebLogin(*m_context.http, m_context.webBase, id, password, GetMacAddress());
  }
  // Only this local copy is overwritten; the edit still holds the typed password.
  password.assign(password.size(), u' ');
  const LoginOutcome outcome = EvaluateLoginReply(reply);
  m_bBusy = false;
  // A refused login shows the outcome's message and leaves the dialog open for another try.
  if (!outcome.accepted) {
    ShowMessage(outcome.message, this);
    return;
  }
  m_result.userId = id;
  m_result.serverIp = outcome.serverIp;
  m_result.serverPort = outcome.serverPort;
  if (m_context.cfg != nullptr) {
    // When the toggle is off, the stored ID is emptied and CHK becomes 0, so the next start shows
    // an empty ID edit.
    const bool save = m_btnSaveId.GetToggleState() == 1;
    m_context.cfg->SetValue(tag::ID, save ? id : std::u16string());
    m_context.cfg->SetIntValue(tag::CHK, save ? 1 : 0);
  }
  // Set only on this path, so Accepted() is false after every Cancel.
  m_bAccepted = true;
  EndModal(wxID_OK);
}

void CLoginDlg::OnLostPassword() { OpenBrowser(LostPasswordUrl(m_context.memberBase)); }

// A press on the dialog's own surface moves it, as a caption would.
void CLoginDlg::OnLeftDown(wxMouseEvent& event) {
  m_bMoving = true;
  // The drag start is kept in screen coordinates. For example, with the press at (100,100), the
  // window at (400,300) and the pointer at (130,90), OnMotion moves the window to (430,290); the
  // capture keeps motion events coming outside the window.
  m_moveStart = ClientToScreen(event.GetPosition());
  m_windowStart = GetPosition();
  CaptureMouse();
}

void CLoginDlg::OnMotion(wxMouseEvent& event) {
  if (!m_bMoving) return;
  Move(m_windowStart + (ClientToScreen(event.GetPosition()) - m_moveStart));
}

void CLoginDlg::OnLeftUp(wxMouseEvent&) {
  if (HasCapture()) ReleaseMouse();
  m_bMoving = false;
}

// Losing the capture ends the drag, so later motion no longer moves the window.
void CLoginDlg::OnCaptureLost(wxMouseCaptureLostEvent&) { m_bMoving = false; }

}  // namespace yul

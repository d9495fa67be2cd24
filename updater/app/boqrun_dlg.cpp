#include "updater/app/boqrun_dlg.h"

#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/mstream.h>

#include "platform/core/http_client.h"
#include "platform/core/text.h"
#include "platform/ui/fonts.h"
#include "updater/app/memory_dc.h"
#include "updater/launcher.h"
#include "updater/update_paths.h"
#include "updater/updater_settings.h"

namespace yul::updater {
namespace images {
extern const unsigned char splash[];
extern const std::size_t splash_size;
extern const unsigned char icon[];
extern const std::size_t icon_size;
}  // namespace images

namespace {

// The status line sits in the picture's free band just above the bar: at
// most the height of the picture's own lettering, at least a size that still
// reads, in the light tint of that lettering.
constexpr int kStatusCell = 16;
constexpr int kSmallestStatusCell = 10;
constexpr int kStatusGapAboveBar = 6;
const wxColour kStatusColour(232, 238, 245);

wxImage LoadImage(const unsigned char* data, std::size_t size) {
  wxMemoryInputStream in(data, size);
  return wxImage(in, wxBITMAP_TYPE_PNG);
}

}  // namespace

CBOQRunDlg::CBOQRunDlg()
    : wxDialog(nullptr, wxID_ANY, "BOQRun", wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxSYSTEM_MENU),
      timer_(this, kTimerId) {
  splash_ = wxBitmap(LoadImage(images::splash, images::splash_size));
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  // The bar keeps its place: without this a lone child is stretched over the
  // whole dialog.
  SetAutoLayout(true);
  SetClientSize(splash_.IsOk() ? splash_.GetSize() : wxSize(506, 250));
  // 154 x 18 dialog units at (66, 109), in the picture's pixels.
  progress_ = new CProgressBar(this, kProgressId, wxPoint(115, 163), wxSize(270, 27));
  FitStatusText();
  Centre(wxBOTH);

  Bind(wxEVT_INIT_DIALOG, &CBOQRunDlg::OnInitDialog, this);
  Bind(wxEVT_TIMER, &CBOQRunDlg::OnTimer, this, kTimerId);
  Bind(wxEVT_ERASE_BACKGROUND, &CBOQRunDlg::OnEraseBkgnd, this);
  Bind(wxEVT_PAINT, &CBOQRunDlg::OnPaint, this);
  Bind(wxEVT_CHAR_HOOK, &CBOQRunDlg::OnCharHook, this);
}

void CBOQRunDlg::FitStatusText() {
  const wxRect bar = progress_->GetRect();
  statusRect_ = wxRect(bar.x, bar.y - kStatusGapAboveBar - kStatusCell, bar.width, kStatusCell);
  statusText_ = wxString::FromUTF8(kStatusText);
  const wxFont base = MakeFont("굴림", 9);
  wxBitmap probe(1, 1);
  wxMemoryDC dc(probe);
  for (int cell = kStatusCell; cell >= kSmallestStatusCell; --cell) {
    statusFont_ = MakeFontByCellHeight(base, cell, false);
    dc.SetFont(statusFont_);
    if (dc.GetTextExtent(statusText_).x <= statusRect_.width) return;
  }
  statusText_ = wxControl::Ellipsize(statusText_, dc, wxELLIPSIZE_END, statusRect_.width);
}

void CBOQRunDlg::OnInitDialog(wxInitDialogEvent& event) {
  const wxImage iconImage = LoadImage(images::icon, images::icon_size);
  if (iconImage.IsOk()) {
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(iconImage));
    SetIcon(icon);
  }
  timer_.StartOnce(1000);
  event.Skip();
}

void CBOQRunDlg::OnTimer(wxTimerEvent& /*event*/) {
  timer_.Stop();
  RunUpdate();
}

void CBOQRunDlg::OnEraseBkgnd(wxEraseEvent& /*event*/) {
  // The paint handler covers the whole client area.
}

void CBOQRunDlg::OnPaint(wxPaintEvent& /*event*/) {
  wxPaintDC dc(this);
  const wxRect client(wxPoint(0, 0), GetClientSize());
  CMemoryDC mem(dc, &client);
  if (splash_.IsOk()) mem.DrawBitmap(splash_, 0, 0, false);
  mem.SetFont(statusFont_);
  mem.SetTextForeground(kStatusColour);
  mem.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  mem.DrawLabel(statusText_, statusRect_, wxALIGN_LEFT | wxALIGN_CENTRE_VERTICAL);
}

void CBOQRunDlg::OnCharHook(wxKeyEvent& event) {
  switch (event.GetKeyCode()) {
    case WXK_ESCAPE: EndModal(wxID_CANCEL); return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: EndModal(wxID_OK); return;
    default: event.Skip();
  }
}

void CBOQRunDlg::SetRange(int total) {
  progress_->SetRange(total);
}

void CBOQRunDlg::UpdateProgress(int done) {
  progress_->SetPos(done);
  progress_->Update();
  // Only repaints are let through while the run holds the UI thread.
  if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->YieldFor(wxEVT_CATEGORY_UI);
}

void CBOQRunDlg::RunUpdate() {
  CurlHttpClient http;
  SpawnLauncher launcher;
  const std::string appDir = GetAppDir();
  UpdaterSettings settings = ReadUpdaterSettings(appDir);
  UpdateFolders folders;
  folders.appDir = appDir;
  folders.desktop = [] { return DesktopFolder(); };
  folders.system = settings.systemDir;
  UpdateRun run(http, launcher, *this, std::move(settings), std::move(folders));
  if (run.RunUpdate()) {
    EndModal(wxID_OK);
    return;
  }
  // The splash then waits for the user; in these cases it says why first.
  const std::u16string text = NotStartedText(run.notStarted());
  if (!text.empty()) {
    const std::string utf8 = Utf16ToUtf8(text);
    wxMessageBox(wxString::FromUTF8(utf8.data(), utf8.size()), "BOQRun", wxOK, this);
  }
}

}  // namespace yul::updater

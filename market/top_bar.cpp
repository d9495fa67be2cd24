/*
 * Builds and runs the strip along the top of the main window. Create makes every control and
 * places the mode buttons, market combo and check box off screen. A one-shot start timer lays them
 * out from the right edge, presses the buttons that match the logic's faces and ticks the check
 * box. Clicks and combo or check changes go to TopBarLogic under m_lock, then the faces are
 * repainted from its state. Messages from the loop bring the chosen stock, the login reply and
 * quote notices from the order-book view. Those notices only mark the strip's band for the next
 * paint, where the quote strip is drawn.
 */
#include "market/top_bar.h"

#include <algorithm>
#include <chrono>

#include <wx/dcclient.h>

#include "controls/tab_order.h"
#include "platform/ui/fonts.h"
#include "platform/ui/memory_dc.h"
#include "platform/ui/resource_images.h"
#include "platform/ui/window_geometry.h"
#include "platform/ui/wx_text.h"
#include "resources/resource_ids.h"
#include "session/data_manager.h"
#include "session/protocol.h"
#include "session/window_messages.h"

namespace yul {

namespace {

// Below this width the strip's band would run into the mode buttons.
constexpr int kStripMinBarWidth = 790;

// Creates the button off screen at x = -65 in toggle mode, with `off` as its normal bitmap and
// `on` as its pressed one. It stays out of view until Layout moves it.
void MakeToggle(CBitButton& button, const wxString& caption, wxWindow* parent, int id, int off,
                int on) {
  button.Create(caption, 0, wxRect(-65, 0, 65, 45), parent, id);
  button.SetMode(BitButtonLogic::kToggle);
  button.SetOnBitmapId(on);
  button.SetBitmap(off);
  MoveWindowTo(button, -65, 0);
}

wxColour ToColour(const StripColour& c) { return wxColour(c.r, c.g, c.b); }

}  // namespace

bool CTopBar::Create(wxWindow* parent, int id, IEventLoop& loop, CDataManager& dataManager,
                     const IPayloadDecoder& decoder) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);  // the paint handler covers everything
  if (!wxWindow::Create(parent, id, wxDefaultPosition, wxDefaultSize,
                        wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE))
    return false;
  m_pDataManager = &dataManager;
  m_pDecoder = &decoder;
  m_registration.Attach(loop, *this);
  // The host gets the bar's own handle, so the logic's replies come back to OnMessage.
  m_pHost = std::make_unique<DataManagerTopBarHost>(dataManager, nullptr, Handle());
  m_pLogic = std::make_unique<TopBarLogic>(*m_pHost);

  m_background = LoadResourceBitmap(res::IDB_TOP_BAR_BACKGROUND);
  m_playButton.Create("PLAY", 0, wxRect(3, 7, 70, 21), this, kPlayId);
  m_playButton.SetBitmap(res::IDB_PLAY);
  // The code box gets the search and drop-down buttons. The name box gets bitmap 0, so it has
  // neither. Both notify the bar, which then receives UM_SELECT_STOCK.
  m_codeBox.CreateBox(wxRect(78, 9, 90, 18), this, kCodeBoxId, res::IDB_SEARCH_BUTTON,
                      res::IDB_COMBO_ARROW, loop, dataManager, Handle());
  m_nameBox.CreateBox(wxRect(171, 9, 90, 18), this, kNameBoxId, 0, 0, loop, dataManager, Handle());
  m_codeBox.Edit().SetFont(FontNormal());
  m_nameBox.Edit().SetFont(FontNormal());

  MakeToggle(m_skyButton, "SKY", this, kSkyId, res::IDB_MODE_SKY, res::IDB_MODE_SKY_ON);
  MakeToggle(m_boxButton, "BOX", this, kBoxId, res::IDB_MODE_BOX, res::IDB_MODE_BOX_ON);
  MakeToggle(m_socButton, "SOC", this, kSocId, res::IDB_MODE_SOC, res::IDB_MODE_SOC_ON);
  MakeToggle(m_currentButton, "SOC", this, kCurrentId, res::IDB_MODE_CURRENT,
             res::IDB_MODE_CURRENT_ON);
  MakeToggle(m_tileButton, "TILE", this, kTileId, res::IDB_TILE_VIEW_OFF, res::IDB_TILE_VIEW_ON);
  MakeToggle(m_gridButton, "GRID", this, kGridId, res::IDB_GRID_VIEW_OFF, res::IDB_GRID_VIEW_ON);

  m_marketCombo.Create(0, wxRect(-65, 0, 65, 45), this, kMarketId);
  // Three market items. The third is selected by default and its index goes to the logic with
  // every mode click and rescan.
  for (const char16_t* item : {u"전체", u"코스피", u"코스닥"}) m_marketCombo.AddString(ToWx(item));
  m_marketCombo.SetFont(FontNormal());
  m_marketCombo.SetCurSel(2);
  MoveWindowTo(m_marketCombo, -65, 0);

  m_pStrengthCheck = new wxCheckBox(this, kStrengthId, ToWx(u"매수강도적용"), wxDefaultPosition,
                                    wxSize(90, 20));
  m_pStrengthCheck->SetFont(FontNormal());
  // GTK complains when a check button gets less than its indicator and
  // text need; the bar leaves room to its right for that.
  const wxSize best = m_pStrengthCheck->GetBestSize();
  m_pStrengthCheck->SetSize(std::max(90, best.x), std::max(20, best.y));
  MoveWindowTo(*m_pStrengthCheck, -90, 0);
  // The bar's keyboard controls pass the focus on with Tab, as the search
  // boxes do.
  MoveFocusOnTabInside(*this);

  m_priceFont = MakeFontByCellHeight(FontNormal(), 18, true);
  m_smallFont = MakeFontByCellHeight(FontNormal(), 12, true);

  Bind(wxEVT_PAINT, &CTopBar::OnPaint, this);
  Bind(wxEVT_SIZE, &CTopBar::OnSize, this);
  Bind(wxEVT_BUTTON, &CTopBar::OnButton, this);
  Bind(wxEVT_CHECKBOX, &CTopBar::OnStrengthCheck, this, kStrengthId);
  Bind(wxEVT_COMBOBOX, &CTopBar::OnMarketChange, this, kMarketId);
  // The first layout and faces wait for this timer. Until it fires, the controls made by
  // MakeToggle stay at x = -65.
  m_registration.SetTimer(kStartTimer, std::chrono::milliseconds(1000));
  return true;
}

CTopBar::~CTopBar() { Detach(); }

void CTopBar::Detach() {
  m_codeBox.Detach();
  m_nameBox.Detach();
  m_registration.Detach();
}

void CTopBar::SetScanView(IScanResultsSwitch* scan) {
  if (m_pHost) m_pHost->SetScanView(scan);
}

bool CTopBar::Layout() {
  if (!IsShown()) return false;
  const int right = GetClientSize().x;
  // The run starts 527 px left of the right edge. For example, with a 1000-px bar and 65-px mode
  // buttons, they land at 473, 540, 607 and 674. After the loop x = 741, and the combo goes 3 px
  // later at 744. The check box follows at 814, TILE at 929 and GRID at 961.
  int x = right - 527;
  for (CBitButton* button : m_modeButtons) {
    MoveWindowTo(*button, x, 7);
    x += button->GetSize().x + 2;
  }
  x -= 2;  // back to the right edge of 현재뮤켄
  x += 5;
  MoveWindowTo(m_marketCombo, x, 8);
  x += 70;
  MoveWindowTo(*m_pStrengthCheck, x, 8);
  x += 115;
  MoveWindowTo(m_tileButton, x, 7);
  x += 32;
  MoveWindowTo(m_gridButton, x, 7);
  Refresh(false);
  return true;
}

void CTopBar::ApplyFaces() { ApplyFaces(m_pLogic->Faces()); }

void CTopBar::ApplyFaces(const TopBarFaces& faces) {
  for (int i = 0; i < 4; ++i) {
    // Exactly one mode button is pressed: the one whose index equals faces.mode. If the mode is
    // out of 0–3, none is pressed.
    m_modeButtons[i]->SetToggleState(static_cast<int>(faces.mode) == i ? 1 : 0);
  }
  m_tileButton.SetToggleState(faces.tile ? 1 : 0);
  // TILE and GRID are always opposite, so exactly one of them shows pressed.
  m_gridButton.SetToggleState(faces.tile ? 0 : 1);
}

void CTopBar::OnTimer(std::uint32_t timerId) {
  if (timerId != kStartTimer) return;
  // The timer fires only once. Every later layout comes from size events.
  m_registration.KillTimer(kStartTimer);
  Layout();
  // From the data manager's state, so a click in the first second keeps
  // faces that match it; with the defaults this is 현재뮤켄 and TILE.
  ApplyFaces();
  m_pStrengthCheck->SetValue(true);
}

void CTopBar::OnSize(wxSizeEvent& event) {
  event.Skip();
  Layout();
}

std::int32_t CTopBar::CheckState() const { return m_pStrengthCheck->GetValue() ? 1 : 0; }

void CTopBar::OnButton(wxCommandEvent& event) {
  switch (event.GetId()) {
    case kPlayId:
      if (m_bHasQuote && m_pHogaView != nullptr) m_pHogaView->OpenPlayer();
      return;
    case kSkyId: SetMode(3004); return;
    case kBoxId: SetMode(3005); return;
    case kSocId: SetMode(3006); return;
    case kCurrentId: SetMode(3007); return;
    case kTileId: SwitchView(0); return;
    case kGridId: SwitchView(1); return;
    // Button events the bar does not own keep travelling, which includes those bubbling up from
    // the two search boxes.
    default: event.Skip();
  }
}

void CTopBar::SetMode(std::int32_t kind) {
  CCritSecLock lock(m_lock);
  // The logic reads the market selection and check state at click time, so a mode change carries
  // the current filter.
  m_pLogic->SetMode(kind, m_marketCombo.GetCurSel(), CheckState());
  // The clicked button flipped itself; a click on the current kind leaves it
  // pressed.
  ApplyFaces();
}

void CTopBar::SwitchView(std::int32_t mode) {
  CCritSecLock lock(m_lock);
  m_pLogic->SwitchView(mode);
  ApplyFaces();
}

// The toolkit's check box has already flipped itself, once per click.
void CTopBar::OnStrengthCheck(wxCommandEvent&) { ResendScan(); }

void CTopBar::OnMarketChange(wxCommandEvent&) { ResendScan(); }

// Sends the current market index and check state (1 or 0) to the logic, whichever of the two
// controls changed.
void CTopBar::ResendScan() { m_pLogic->MarketChange(m_marketCombo.GetCurSel(), CheckState()); }

void CTopBar::OnMessage(WindowMessage& message) {
  switch (message.code) {
    case UM_SELECT_STOCK:
      // Peek leaves the packet owned by the message; the bar only reads it.
      if (const Packet* stock = message.Peek<Packet>()) SelectStock(*stock);
      return;
    case UM_PACKET_EVENT:
      // Only wParam 1 counts as the login reply. Any other packet event is ignored here.
      if (message.wParam == 1) LoginEvent();
      return;
    case UM_QUOTE_CHANGED:
      QuoteChanged(static_cast<WindowHandle>(message.wParam));
      return;
    default: return;
  }
}

void CTopBar::SelectStock(const Packet& stock) {
  // ChangeValue starts no search, so filling both boxes after a choice does not reopen either
  // popup.
  m_codeBox.ChangeValue(stock.GetValue(tag::SHCODE));
  m_nameBox.ChangeValue(stock.GetValue(tag::HNAME));
  m_pLogic->SelectStock(stock);
}

void CTopBar::LoginEvent() {
  // The code box offers recent stocks behind its drop-down button. The name box only searches.
  m_codeBox.BindLists(true, true);
  m_nameBox.BindLists(true, false);
  // The scan-result view asks for the current-price scan after every login
  // reply: the faces follow, nothing is sent from here.
  {
    CCritSecLock lock(m_lock);
    // The lock covers the faces while the view mode is read from the data manager.
    ApplyFaces(FacesFor(search_kind::kCurrent, m_pDataManager->GetViewMode()));
  }
  m_pLogic->LoginEvent();
}

void CTopBar::QuoteChanged(WindowHandle from) {
  // Notices from any window other than the book's quote window are dropped.
  if (m_pHogaView == nullptr || from != m_pHogaView->QuoteHandle()) return;
  QuoteSnapshot quote;
  // If the copy fails, the previous quote and m_bHasQuote stay as they were.
  if (!m_pHogaView->CopyQuote(quote)) return;
  m_quote = quote;
  m_bHasQuote = true;
  // Through the paint event: GTK draws a window only there (a client device
  // context draws nothing on Wayland).
  const wxRect band = StripBand();
  if (!band.IsEmpty()) RefreshRect(band, false);
}

wxRect CTopBar::StripBand() const {
  const wxSize size = GetClientSize();
  // Below 790 px, or when the SKY button sits at or left of kStripLeft, the band is empty. In that
  // case nothing is invalidated or drawn.
  if (size.x < kStripMinBarWidth) return {};
  const int left = kStripLeft;
  // The band ends one pixel before the SKY button, which Layout has already placed.
  const int right = m_skyButton.GetPosition().x - 1;
  if (right <= left) return {};
  return wxRect(left, 0, right - left, size.y);
}

void CTopBar::OnPaint(wxPaintEvent&) {
  wxPaintDC paint(this);
  CMemoryDC dc(paint);
  const wxSize size = GetClientSize();
  if (m_background.IsOk()) {
    wxMemoryDC src(const_cast<wxBitmap&>(m_background));
    dc.StretchBlit(0, 0, size.x, size.y, &src, 0, 0, m_background.GetWidth(),
                   m_background.GetHeight());
  }
  const int r = size.x;
  dc.SetPen(wxPen(wxColour(186, 157, 89)));
  // A dark line and a light line one pixel apart, 80 and 79 px from the right edge, from y = 8
  // down to 12 px above the bottom.
  dc.DrawLine(r - 80, 8, r - 80, size.y - 12);
  dc.SetPen(wxPen(wxColour(233, 217, 181)));
  dc.DrawLine(r - 79, 8, r - 79, size.y - 12);
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBrush(*wxWHITE_BRUSH);
  // White boxes with black frames one pixel larger on each side than the boxes at (78, 9, 90×18)
  // and (171, 9, 90×18), so each box gets a one-pixel border.
  dc.DrawRectangle(77, 8, 92, 20);
  dc.DrawRectangle(170, 8, 92, 20);
  PaintStrip(dc);
}

void CTopBar::PaintStrip(wxDC& dc) {
  if (!m_bHasQuote) return;
  const wxRect band = StripBand();
  if (band.IsEmpty()) return;
  // The clip keeps both the background redraw and the texts inside the band.
  wxDCClipper clip(dc, band);
  if (m_background.IsOk()) {
    wxMemoryDC src(const_cast<wxBitmap&>(m_background));
    dc.StretchBlit(band.x, band.y, band.width, band.height, &src, 0, 0, m_background.GetWidth(),
                   m_background.GetHeight());
  }
  const QuoteStripTexts t = MakeQuoteStripTexts(m_quote, m_pLogic->MasterJnilvol());
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  const wxColour sign = t.signColoured ? ToColour(t.signColour) : *wxBLACK;
  auto draw = [&](const std::u16string& text, int x, int y, const wxColour& colour) {
    const wxString s = ToWx(text);
    const wxSize extent = dc.GetTextExtent(s);
    dc.SetTextForeground(colour);
    dc.DrawText(s, x, y);
    return x + extent.x;
  };
  dc.SetFont(m_priceFont);
  // Each text starts where the previous one ended plus a gap. The price, in the larger font,
  // starts at x = 273 and y = 8. The change comes 10 px after it, and the rate, volume and ratio
  // each 12 px after the one before. The ratio is drawn only when it is non-empty.
  int x = draw(t.price, 273, 8, sign);
  dc.SetFont(m_smallFont);
  x = draw(t.change, x + 10, 11, sign);
  x = draw(t.rate, x + 12, 11, sign);
  x = draw(t.volume, x + 12, 11, ToColour(kStripVolumeColour));
  if (!t.ratio.empty()) draw(t.ratio, x + 12, 11, ToColour(kStripRatioColour));
}

}  // namespace yul

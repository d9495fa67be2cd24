#pragma once
// The strip across the top of the main window: PLAY, the code and name search
// boxes, the quote strip of the stock in the book, the four scan modes, the
// market filter, the buying-strength check box and TILE / GRID. The
// decisions live in TopBarLogic; this window places, paints and forwards.

#include <memory>

#include <wx/checkbox.h>
#include <wx/window.h>

#include "controls/bit_button.h"
#include "controls/kj_combo_box.h"
#include "market/model/data_manager_top_bar_host.h"
#include "market/model/quote_source.h"
#include "market/model/quote_strip.h"
#include "market/model/top_bar_logic.h"
#include "market/stk_wnd.h"
#include "platform/core/event_loop.h"
#include "platform/core/loop_registration.h"
#include "session/locks.h"

namespace yul {

class CDataManager;
class IHogaQuoteSource;
class IPayloadDecoder;

class CTopBar : public wxWindow, public IMessageTarget {
 public:
  static constexpr int kPlayId = 2541;
  static constexpr int kCodeBoxId = 2540;
  static constexpr int kNameBoxId = 2539;
  static constexpr int kSkyId = 2542;
  static constexpr int kBoxId = 2543;
  static constexpr int kSocId = 2544;
  static constexpr int kCurrentId = 2545;
  static constexpr int kTileId = 2546;
  static constexpr int kGridId = 2547;
  static constexpr int kStrengthId = 2548;
  static constexpr int kMarketId = 2549;
  static constexpr std::uint32_t kStartTimer = 10212;

  CTopBar() = default;
  ~CTopBar() override;
  bool Create(wxWindow* parent, int id, IEventLoop& loop, CDataManager& dataManager,
              const IPayloadDecoder& decoder);
  WindowHandle Handle() const { return m_registration.Handle(); }
  // Gives up the handle (the two boxes' too): no message or timer reaches
  // them any more. The main frame does this before the event loop or the
  // window goes.
  void Detach();

  CDataManager* DataManager() const { return m_pDataManager; }
  const IPayloadDecoder* Decoder() const { return m_pDecoder; }

  // UI-thread pointers from the main frame, when it makes the panes.
  void SetScanView(IScanResultsSwitch* scan);
  void SetHogaView(IQuoteSource* hoga) { m_pHogaView = hoga; }

  // Moves (never resizes) the controls to their places from the right edge,
  // only while the bar is shown.
  bool Layout() override;

  void OnMessage(WindowMessage& message) override;
  void OnTimer(std::uint32_t timerId) override;

  // Exactly the current kind's mode button and the view mode's switch pressed.
  void ApplyFaces();
  void ApplyFaces(const TopBarFaces& faces);

  // For tests.
  CStkWnd& CodeBox() { return m_codeBox; }
  CStkWnd& NameBox() { return m_nameBox; }
  CBitButton& ModeButton(ScanModeButton which) { return *m_modeButtons[static_cast<int>(which)]; }
  CBitButton& TileButton() { return m_tileButton; }
  CBitButton& GridButton() { return m_gridButton; }
  CBitButton& PlayButton() { return m_playButton; }
  wxCheckBox& StrengthCheck() { return *m_pStrengthCheck; }
  CKJComboBox& MarketCombo() { return m_marketCombo; }
  const TopBarLogic& Logic() const { return *m_pLogic; }
  bool HasQuote() const { return m_bHasQuote; }
  const QuoteSnapshot& Quote() const { return m_quote; }
  // The strip's band; empty when the bar is too narrow for it.
  wxRect StripBand() const;

 private:
  void OnPaint(wxPaintEvent&);
  void OnSize(wxSizeEvent&);
  void OnButton(wxCommandEvent&);
  void OnStrengthCheck(wxCommandEvent&);
  void OnMarketChange(wxCommandEvent&);
  void ResendScan();
  void SetMode(std::int32_t kind);
  void SwitchView(std::int32_t mode);
  void SelectStock(const Packet& stock);
  void LoginEvent();
  void QuoteChanged(WindowHandle from);
  void PaintStrip(wxDC& dc);
  std::int32_t CheckState() const;

  LoopRegistration m_registration;
  CDataManager* m_pDataManager = nullptr;
  const IPayloadDecoder* m_pDecoder = nullptr;
  CCriticalSection m_lock;
  wxBitmap m_background;
  CStkWnd m_codeBox;
  CStkWnd m_nameBox;
  CBitButton m_playButton;
  CBitButton m_skyButton;
  CBitButton m_boxButton;
  CBitButton m_socButton;
  CBitButton m_currentButton;
  CBitButton* m_modeButtons[4] = {&m_skyButton, &m_boxButton, &m_socButton, &m_currentButton};
  CBitButton m_tileButton;
  CBitButton m_gridButton;
  wxCheckBox* m_pStrengthCheck = nullptr;
  CKJComboBox m_marketCombo;
  IQuoteSource* m_pHogaView = nullptr;
  bool m_bHasQuote = false;
  QuoteSnapshot m_quote;
  std::unique_ptr<DataManagerTopBarHost> m_pHost;
  std::unique_ptr<TopBarLogic> m_pLogic;
  wxFont m_priceFont;
  wxFont m_smallFont;
};

}  // namespace yul

#pragma once
// The scan-result view, the top pane of the right-hand column: the current
// scan as a board of stock tiles or as a grid (the data manager's view
// mode), under a 30-pixel band with the scan time, the tile sort bar and
// "재검색"; with the current 뮤켄 scan and the past-time scan, the past-time
// picker at its right edge.
//
// It refills its display at every scan end (UM_PACKET_EVENT 3014, also
// posted by the top bar after a view-mode switch), repaints the row or tile
// of a price push (2002), and asks for the current 뮤켄 scan after every
// accepted login reply (1). It is the one place that keeps the display free
// of records the data manager is about to delete: SwitchSearchKind clears
// the grid rows and tile bindings, then switches the kind; every caller of
// CDataManager::SetSearchKind goes through it. UI thread only.

#include <cstdint>
#include <memory>
#include <string>

#include <wx/window.h>

#include "market/model/scan_results_switch.h"
#include "market/model/scan_switch.h"
#include "market/model/scan_view_layout.h"
#include "market/model/socket_scan_sender.h"
#include "platform/core/event_loop.h"
#include "platform/core/loop_registration.h"
#include "platform/ui/pane_least.h"
#include "session/locks.h"

class wxDC;

namespace yul {

class CDataManager;
class CKJListCtrl;
class CKJTile;
class CKJTime;
class CPushButton;
class IPayloadDecoder;
class Packet;

class CKJView : public wxWindow, public IMessageTarget, public IScanResultsSwitch, public IPaneLeast {
 public:
  static constexpr int kTimePanelId = 125;
  static constexpr int kTileBoardId = 126;
  static constexpr int kGridId = 127;
  static constexpr int kResearchButtonId = 128;
  static constexpr std::uint32_t kLayoutTimer = 30001;  // the first layout, 100 ms after creation

  CKJView() = default;
  ~CKJView() override;
  bool Create(wxWindow* parent, int id, IEventLoop& loop, CDataManager& dataManager,
              const IPayloadDecoder& decoder);
  WindowHandle Handle() const { return m_registration.Handle(); }
  // Gives up the handle (its children's too): no message or timer reaches
  // them any more. The main frame does this before the event loop or the
  // window goes.
  void Detach();

  CDataManager* DataManager() const { return m_pDataManager; }
  const IPayloadDecoder* Decoder() const { return m_pDecoder; }

  // ---- The scan: what the top bar and the picker call ----
  // Clears the display, then CDataManager::SetSearchKind(kind); the codes of
  // the discarded results, each followed by "|", for P_SHCODES. Send the
  // request (MakeScanRequest, market/model/scan_request.h) with
  // SendScanRequest.
  std::u16string SwitchSearchKind(std::int32_t kind) override { return m_scans->SwitchSearchKind(kind); }
  WindowHandle ScanViewHandle() const override { return Handle(); }
  // Through the data manager's socket; false when there is none (nothing is
  // sent).
  bool SendScanRequest(const Packet& request) { return m_scans->Send(request); }
  // The current scan again (button 128, and after each login reply).
  void Research() override { m_scans->Research(); }
  // The same, and the picker's request (made with the view).
  ScanSwitch& Scans() { return *m_scans; }

  // ---- The display ----
  // Shows the data manager's view mode and fills it from the current result.
  void Refresh();
  // wxWindow's repaint request, which Refresh() above would hide.
  void Refresh(bool eraseBackground, const wxRect* rect = nullptr) override {
    wxWindow::Refresh(eraseBackground, rect);
  }
  // Removes every grid row and unbinds every tile; cheap when empty.
  void ClearResults() override;
  // Places button, picker and content (only while the view is shown).
  bool Layout() override;
  // Room for the band's label and button, the picker when it is shown, and
  // the grid or the board with both their scroll bars.
  wxSize LeastPaneSize() const override;

  // UM_PACKET_EVENT 1 (login accepted), 3014 (scan end or view-mode switch)
  // and 2002 (a price push: a TileQuoteNotice in tile mode, the record's
  // address in grid mode); nothing else is acted on.
  void OnMessage(WindowMessage& message) override;
  void OnTimer(std::uint32_t timerId) override;

  // The parts, for the owner's and the tests' eyes.
  CKJTile& TileBoard() { return *m_pTileBoard; }
  CKJListCtrl& Grid() { return *m_pGrid; }
  CKJTime& TimePanel() { return *m_pTimePanel; }
  CPushButton& ResearchButton() { return *m_pResearchButton; }
  const std::u16string& TimeText() const { return m_timeText; }
  ScanViewLayout CurrentLayout() const;

 private:
  void OnScanEnd();
  void OnPricePush(const WindowMessage& message);
  void DrawTimeLabel(wxDC& dc, const ScanViewLayout& layout);
  void DrawSortBar(wxDC& dc);
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnLeftDown(wxMouseEvent& event);

  LoopRegistration m_registration;
  CDataManager* m_pDataManager = nullptr;
  const IPayloadDecoder* m_pDecoder = nullptr;
  std::unique_ptr<SocketScanSender> m_sender;
  std::unique_ptr<ScanSwitch> m_scans;

  // Child windows: the toolkit deletes them.
  CKJTime* m_pTimePanel = nullptr;
  CKJTile* m_pTileBoard = nullptr;
  CKJListCtrl* m_pGrid = nullptr;
  CPushButton* m_pResearchButton = nullptr;
  // The toolkit's least sizes of the grid and the board, measured once.
  mutable wxSize m_gridLeast;
  mutable wxSize m_tileLeast;
  std::u16string m_timeText;  // MM/DD hh:mm of the last scan answer
  CMyMutex m_viewLock;        // held for a whole Refresh
};

}  // namespace yul

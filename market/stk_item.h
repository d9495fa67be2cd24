#pragma once
// The stock tile: one scan-result record as a mini daily chart (candles,
// volume bars, the 5- and 20-day averages, lines at the capture and second
// alarm prices), the 임박 and 뮤켄 badges with the name and code, the quote
// line, the heat strip and, in search kind 3006, a header with the record's
// SOC text and registration date. While the pointer rests on it, a crosshair
// with the price under it, the candle popup and the heat value's tip show; a
// press selects the stock (UM_SELECT_STOCK to the top bar).
//
// The record is written by another thread: the tile reads it only through
// the record reader its owner gives (one copy step under the writer's lock)
// and paints that copy with no lock held. Hovering reads the last paint's
// copy, so it describes what is on screen. UI thread only.

#include <array>
#include <cstdint>
#include <string>

#include <wx/bitmap.h>
#include <wx/window.h>

#include "controls/my_line.h"
#include "controls/tip_popup.h"
#include "controls/tip_wnd.h"
#include "market/model/tile_geometry.h"
#include "market/model/tile_record_copy.h"
#include "platform/core/event_loop.h"
#include "platform/core/loop_registration.h"

class wxDC;

namespace yul {

class CDataManager;
class CKJData;
class IRecordReader;

class CSTKItem : public wxWindow, public IMessageTarget {
 public:
  static constexpr std::uint32_t kHoverTimer = 12545;    // 100 ms while the pointer is over the bound tile
  static constexpr std::uint32_t kHeatTipTimer = 12546;  // the heat tip's 1000 ms of rest
  static constexpr int kPriceLabelId = 2545;
  static constexpr int kOhlcPopupId = 2546;

  CSTKItem() = default;
  ~CSTKItem() override;
  CSTKItem(const CSTKItem&) = delete;
  CSTKItem& operator=(const CSTKItem&) = delete;

  // A tile registers with the loop itself. `dataManager` and `reader` must
  // outlive it; the reader takes the lock of the records this tile shows.
  bool Create(wxWindow* parent, int id, const wxRect& rect, IEventLoop& loop, CDataManager& dataManager,
              const IRecordReader& reader);
  WindowHandle Handle() const { return m_registration.Handle(); }
  // No message or timer reaches the tile afterwards, and the record it
  // showed (which must still exist) no longer names it; the tile shows no
  // record from then on. Called by the owner while the records exist, never
  // from the destructor.
  void Detach();

  // Binds (the record's tile becomes this one; the hover tick runs every
  // 100 ms while the pointer is over the tile) or, with null, unbinds. The
  // record shown before no longer names this tile, and the hover starts
  // afresh. The record shown before must still exist.
  void SetStock(CKJData* record);
  CKJData* GetRecord() const { return m_pRecord; }
  // Set by the tile board before it lays the tile out (search kind 3006).
  void SetHeader(bool hasHeader);
  bool HasHeader() const { return m_geometry.hasHeader; }

  // The rectangles from the client area.
  bool Layout() override;
  // A tile takes no keys: a press leaves the focus to its owner.
  bool AcceptsFocus() const override { return false; }
  const TileGeometry& Geometry() const { return m_geometry; }

  // A copy of the record, the background and the four painters, in order.
  void PaintTo(wxDC& dc);
  void DrawChart(wxDC& dc);
  void DrawHeatStrip(wxDC& dc);
  void DrawQuoteText(wxDC& dc);
  void DrawHeader(wxDC& dc);

  // From the last paint's copy.
  std::u16string PriceAtY(int x, int y) const;
  const TICK* CandleAtX(int x, int y) const;
  const TileRecordCopy& PaintedCopy() const { return m_copy; }
  const std::array<std::int32_t, 10>& HeatValues() const { return m_heatValues; }

  // A price push for the record (the scan-result view calls this for a
  // TileQuoteNotice): repaints when bound and the price changed.
  void OnQuotePush();

  // UM_PACKET_EVENT 2002 (from the order-book view) and 3024 (the record's
  // heat values changed).
  void OnMessage(WindowMessage& message) override;
  void OnTimer(std::uint32_t timerId) override;

  // The children, for the owner's and the tests' eyes.
  CMyLine& Crosshair() { return m_crosshair; }
  CTipWnd& PriceLabel() { return m_priceLabel; }
  CTipPopup& OhlcPopup() { return m_ohlcPopup; }
  CTipPopup& HeatTip() { return m_heatTip; }
  bool IsPointerInside() const { return m_pointerInside; }
  bool IsHoverTicking() const { return m_hoverTicking; }

 private:
  TileRecordCopy ReadCopy() const;
  void HoverTick();
  void StartHoverTick();
  void StopHoverTick();
  void HideHover();
  void StartAfresh();
  void ArmHeatTip();
  void ShowHeatTip();
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnPointer(wxMouseEvent& event);
  void OnPress(wxMouseEvent& event);
  void OnWheel(wxMouseEvent& event);
  void OnShow(wxShowEvent& event);
  void BindPointer(wxWindow& window);

  LoopRegistration m_registration;
  IEventLoop* m_pLoop = nullptr;
  CDataManager* m_pDataManager = nullptr;
  const IRecordReader* m_pReader = nullptr;

  CKJData* m_pRecord = nullptr;
  TileGeometry m_geometry;
  TileRecordCopy m_copy;  // the last paint's
  wxBitmap m_askHeavyBadge;
  wxBitmap m_nearBadge;
  std::array<std::int32_t, 10> m_heatValues{};
  int m_lastHeatCell = -1;
  std::u16string m_heatTipText;
  bool m_heatTipArmed = false;

  // The pointer as enter, leave and motion events of the tile and its
  // children left it: inside the tile shrunk by 3 pixels, and where.
  bool m_pointerInside = false;
  bool m_hoverTicking = false;  // timer 12545 armed
  wxPoint m_point;
  wxPoint m_lastPoint{-1, -1};

  CMyLine m_crosshair;
  CTipWnd m_priceLabel;
  CTipPopup m_ohlcPopup;
  CTipPopup m_heatTip;  // a window of its own: a child would be clipped by the tile
};

}  // namespace yul

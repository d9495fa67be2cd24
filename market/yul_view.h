#pragma once
// The ratio pane below the order book: one bar per minute of the trading day
// for the balance of the book's total asks and bids, red up from the middle
// line for more asks (ask / bid units), blue down for more bids. The day's
// points come with a 3015 message (from the order-book view's worker); while
// the market runs the pane adds a point with the first book push of each new
// minute, read through the order-book view's quote source. The points stay
// until the next 3015, a new stock's snapshot included. UI thread only.

#include <vector>

#include <wx/window.h>

#include "market/model/yul.h"
#include "platform/core/event_loop.h"
#include "platform/core/loop_registration.h"

class wxDC;

namespace yul {

class CDataManager;
class IHogaQuoteSource;
class IPayloadDecoder;

class CYULView : public wxWindow, public IMessageTarget {
 public:
  CYULView() = default;
  ~CYULView() override;
  bool Create(wxWindow* parent, int id, IEventLoop& loop, CDataManager& dataManager,
              const IPayloadDecoder& decoder);
  WindowHandle Handle() const { return m_registration.Handle(); }
  // Gives up the handle (its children's too): no message or timer reaches
  // them any more. The main frame does this before the event loop or the
  // window goes.
  void Detach();

  CDataManager* DataManager() const { return m_pDataManager; }
  const IPayloadDecoder* Decoder() const { return m_pDecoder; }

  // The order-book view whose UM_QUOTE_CHANGED adds the live minute; set by
  // the main frame once the panes exist. It must outlive the pane's handle.
  void SetQuoteSource(const IHogaQuoteSource* source) { m_pQuoteSource = source; }

  // UM_PACKET_EVENT 3015 with its packet: the day's points. UM_QUOTE_CHANGED
  // from the quote source's window: perhaps a new minute.
  void OnMessage(WindowMessage& message) override;

  // The grid, then the bars.
  void PaintAll(wxDC& dc);
  void DrawGrid(wxDC& dc);
  void DrawBars(wxDC& dc);
  // Repaints the whole pane.
  void Redraw() { Refresh(false); }

  const std::vector<YUL>& Points() const { return points; }
  const Rect& Plot() const { return plot; }
  const ratio_pane::Grid& GridState() const { return grid; }
  double PixelsPerSecond() const { return pixelsPerSecond; }

 private:
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);

  LoopRegistration m_registration;
  CDataManager* m_pDataManager = nullptr;
  const IPayloadDecoder* m_pDecoder = nullptr;
  const IHogaQuoteSource* m_pQuoteSource = nullptr;

  Rect plot;
  std::vector<YUL> points;
  ratio_pane::Grid grid;  // midY, lowerY, upperY and unitHeight of the last paint
  double pixelsPerSecond = 1.0;
};

}  // namespace yul

#pragma once
// The chart pane of the main window: a daily chart on the left and a
// one-minute chart on the right with a bar between them, both following the
// order book's stock. The order-book view tells it, by posted messages:
//   UM_PACKET_EVENT (3003, view)  a new stock; the code comes as an owned
//                                 std::u16string
//   UM_PACKET_EVENT (3011, 0)     a chart reply, an owned Packet
//   UM_QUOTE_CHANGED (view, 0)    one per price push, an owned QuoteNotice
// Its rules are ChartPaneModel's; this window lays the charts out and hands
// the messages on. It paints nothing but its background. UI thread only.

#include <wx/window.h>

#include "chart/kj_chart_wnd.h"
#include "chart/model/chart_pane_model.h"
#include "controls/my_splitter.h"
#include "platform/core/event_loop.h"
#include "platform/core/loop_registration.h"
#include "platform/ui/pane_least.h"

namespace yul {

class CDataManager;
class IPayloadDecoder;

class CChartView : public wxWindow, public IMessageTarget, public IPaneLeast {
 public:
  static constexpr int kLeftChartControl = 1010;
  static constexpr int kRightChartControl = 1011;
  static constexpr int kBarThickness = 3;

  CChartView();
  ~CChartView() override;
  bool Create(wxWindow* parent, int id, IEventLoop& loop, CDataManager& dataManager,
              const IPayloadDecoder& decoder);
  WindowHandle Handle() const { return m_registration.Handle(); }
  // Gives up the handle (its children's too): no message or timer reaches
  // them any more. The main frame does this before the event loop or the
  // window goes.
  void Detach();

  CDataManager* DataManager() const { return m_pDataManager; }
  const IPayloadDecoder* Decoder() const { return m_pDecoder; }

  CKJChartWnd& LeftChart() { return m_wndLeftChart; }
  CKJChartWnd& RightChart() { return m_wndRightChart; }
  CMySplitter& Splitter() { return m_wndSplitter; }
  const ChartPaneModel& Model() const { return m_model; }

  // The charts and the bar from the bar's ratio; nothing while the pane is
  // minimised or the bar hidden.
  bool Layout() override;
  void OnMessage(WindowMessage& message) override;
  wxSize LeastPaneSize() const override;

 private:
  void OnSize(wxSizeEvent&);
  void OnPaint(wxPaintEvent&);

  CKJChartWnd m_wndLeftChart;
  CKJChartWnd m_wndRightChart;
  CMySplitter m_wndSplitter;
  ChartPaneModel m_model;

  LoopRegistration m_registration;
  CDataManager* m_pDataManager = nullptr;
  const IPayloadDecoder* m_pDecoder = nullptr;
};

}  // namespace yul

#include "chart/chart_view.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/toplevel.h>

#include "chart/chart_colors.h"
#include "chart/model/chart_pane_layout.h"
#include "chart/pane_background.h"
#include "platform/ui/window_geometry.h"
#include "session/data_manager.h"
#include "session/protocol.h"
#include "session/window_messages.h"

namespace yul {

CChartView::CChartView() : m_model(m_wndLeftChart, m_wndRightChart) {}

bool CChartView::Create(wxWindow* parent, int id, IEventLoop& loop, CDataManager& dataManager,
                       const IPayloadDecoder& decoder) {
  if (!wxWindow::Create(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE)) return false;
  Bind(wxEVT_ERASE_BACKGROUND, &ErasePaneBackground);
  Bind(wxEVT_PAINT, &CChartView::OnPaint, this);
  Bind(wxEVT_SIZE, &CChartView::OnSize, this);
  m_pDataManager = &dataManager;
  m_pDecoder = &decoder;
  m_registration.Attach(loop, *this);

  const wxRect all(wxPoint(0, 0), GetClientSize());
  if (!m_wndLeftChart.Create(this, kLeftChartControl, all, loop, dataManager)) return false;
  m_wndLeftChart.m_nChartId = 1;
  m_wndLeftChart.SetPeriod(period::kDay);
  if (!m_wndRightChart.Create(this, kRightChartControl, all, loop, dataManager)) return false;
  m_wndRightChart.m_nChartId = 2;
  m_wndRightChart.SetPeriod(period::kMin1);
  if (!m_wndSplitter.Create(this, true, &m_wndLeftChart, &m_wndRightChart, kBarThickness, chart_color::kPaneBar))
    return false;
  Layout();
  return true;
}

CChartView::~CChartView() { Detach(); }

void CChartView::Detach() {
  m_wndLeftChart.Detach();
  m_wndRightChart.Detach();
  m_registration.Detach();
}

bool CChartView::Layout() {
  if (m_wndSplitter.GetHandle() == nullptr || !m_wndSplitter.IsShown()) return false;
  if (const auto* top = dynamic_cast<const wxTopLevelWindow*>(wxGetTopLevelParent(this));
      top != nullptr && top->IsIconized()) {
    return false;
  }
  const wxSize client = GetClientSize();
  m_wndSplitter.SetLimits(wxRect(0, 0, client.x, client.y));
  const ChartPaneLayout l = ComputeChartPaneLayout(client.x, client.y, m_wndSplitter.GetRatio(), kBarThickness);
  // A chart too narrow or too low for its children is hidden whole.
  PlacePane(m_wndLeftChart, l.left, LeastPaneSizeOf(m_wndLeftChart));
  m_wndSplitter.SetSize(l.bar.Width(), l.bar.Height());
  // Moving the bar keeps its ratio: only a drag changes it.
  m_wndSplitter.MoveBar(l.barX);
  PlacePane(m_wndRightChart, l.right, LeastPaneSizeOf(m_wndRightChart));
  return true;
}

void CChartView::OnSize(wxSizeEvent&) { Layout(); }

wxSize CChartView::LeastPaneSize() const {
  // Room for one chart beside the bar, which can be dragged to give it.
  const wxSize chart = m_wndLeftChart.LeastPaneSize();
  return {chart.x + kBarThickness, chart.y};
}

// The charts paint themselves; the background is the erase handler's.
void CChartView::OnPaint(wxPaintEvent&) { wxPaintDC dc(this); }

void CChartView::OnMessage(WindowMessage& message) {
  if (message.code == UM_SPLITTER_MOVED) {
    if (m_wndSplitter.GetHandle() == nullptr) return;
    // A bar dropped onto the right edge, or a pixel or two short of it,
    // would stand partly or wholly outside the pane, out of reach, and leave
    // the right chart less than no width: it stands at the edge instead.
    const int rightmost = std::max(0, GetClientSize().x - kBarThickness);
    if (m_wndSplitter.GetPosition().x > rightmost) m_wndSplitter.PlaceBar(rightmost);
    // A chart left too little room is hidden, not left where it was.
    PlacePane(m_wndLeftChart, m_wndSplitter.GetFirstPaneRect(), LeastPaneSizeOf(m_wndLeftChart));
    PlacePane(m_wndRightChart, m_wndSplitter.GetSecondPaneRect(), LeastPaneSizeOf(m_wndRightChart));
    return;
  }
  m_model.OnMessage(message, m_pDataManager->GetSocket(), *m_pDecoder);
}

}  // namespace yul

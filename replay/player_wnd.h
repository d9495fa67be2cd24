#pragma once
// The replay player, the replay frame's only pane: the header strip with the
// code and name search boxes and the quote header, the replay order book on
// the left, the daily and the one-minute chart on the right over the control
// bar, and the hidden load panel. It owns every child and, through its
// PlayerCore, all replay data; the rules live in the core, the window shows
// what the core asks of it (IPlayerSurface). Registered with the loop under
// the core's handle: the search boxes, the control bar and the download
// report there. UI thread only.

#include <cstdint>
#include <memory>
#include <string>

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/window.h>

#include "chart/kj_chart_wnd.h"
#include "controls/my_splitter.h"
#include "market/stk_wnd.h"
#include "platform/core/event_loop.h"
#include "platform/core/http_client.h"
#include "replay/core/player_core.h"
#include "replay/hoga20.h"
#include "replay/play_ctrl.h"
#include "replay/play_load_wnd.h"

namespace yul {

class CDataManager;
class IPayloadDecoder;

class CPlayerWnd : public wxWindow, public IMessageTarget, private IPlayerSurface {
 public:
  static constexpr int kUpperChartId = 4545;
  static constexpr int kLowerChartId = 4546;
  static constexpr int kBookId = 4547;
  static constexpr int kCodeBoxId = 4551;
  static constexpr int kNameBoxId = 4552;

  CPlayerWnd() = default;
  ~CPlayerWnd() override;
  // Builds the children; `webBase` is the WEB setting, below which the
  // replay data page lies.
  bool Create(wxWindow* parent, int id, IEventLoop& loop, CDataManager& dataManager, const IPayloadDecoder& decoder,
              IHttpClient& http, std::string webBase, DownloadSettings download = {});
  WindowHandle Handle() const { return m_core ? m_core->Handle() : kNoWindow; }
  // The frame closes: the playback tick stops and the download is
  // cancelled (both threads joined), and neither the player nor any child
  // takes a message or timer any more. Called again by the destructor.
  void Close();

  // UM_SELECT_STOCK and UM_PACKET_EVENT (from the frame, or posted by the
  // search boxes and the control bar), UM_PLAY_SEEK (the control bar's, and
  // the player's own start-of-day seek), UM_SPLITTER_MOVED, the download's
  // reports; timers 2215 and 2216 (the core's handle).
  void OnMessage(WindowMessage& message) override;
  void OnTimer(std::uint32_t timerId) override;

  PlayerCore& Core() { return *m_core; }
  CStkWnd& CodeBox() { return m_wndCodeBox; }
  CStkWnd& NameBox() { return m_wndNameBox; }
  CHoga20& Book() { return m_wndBook; }
  CKJChartWnd& UpperChart() { return m_wndUpperChart; }
  CKJChartWnd& LowerChart() { return m_wndLowerChart; }
  CMySplitter& Splitter() { return m_wndSplitter; }
  CPlayCtrl& Ctrl() { return m_wndCtrl; }
  CPlayLoadWnd& LoadWnd() { return m_wndLoad; }

  // Lays the children out (WM_SIZE's work).
  void LayoutChildren();
  // Draws the quote header from the core's quote (clipped to its box).
  void DrawQuoteHeader(wxDC& dc);

 private:
  // IPlayerSurface
  void ShowStock(std::u16string_view code, std::u16string_view name) override;
  void ResetDay() override;
  std::u16string GetYmd() const override;
  void SummaryChanged() override;
  void SetMemoText(std::u16string_view text) override;
  void SetChartCode(std::u16string_view code) override;
  std::u16string ChartPeriod(std::int32_t chartId) const override;
  void ChartRequestSent(std::int32_t chartId, const Packet& request, std::uint64_t connection) override;
  void SetChartData(std::int32_t chartId, std::u16string_view data, std::u16string_view quoteLine) override;
  void RefuseChartData(std::int32_t chartId, std::u16string_view quoteLine) override;
  void ShowLoadPanel(bool show) override;
  bool IsLoadPanelShown() const override;
  void ShowProgress(std::int32_t total, std::int32_t done) override;
  void EnablePlayer(bool enable) override;
  void RepaintHeader() override;

  void PlaceCharts();
  void OnPaint(wxPaintEvent&);
  void OnSize(wxSizeEvent&);

  std::unique_ptr<PlayerCore> m_core;
  wxBitmap m_bmpHeader;
  wxFont m_fontLarge;
  wxFont m_fontSmall;
  CPlayLoadWnd m_wndLoad;
  CStkWnd m_wndCodeBox;
  CStkWnd m_wndNameBox;
  CMySplitter m_wndSplitter;
  CHoga20 m_wndBook;
  CKJChartWnd m_wndUpperChart;
  CKJChartWnd m_wndLowerChart;
  CPlayCtrl m_wndCtrl;
};

}  // namespace yul

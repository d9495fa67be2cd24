#pragma once
// What the player's rules (PlayerCore) do to the player's windows: the two
// search boxes, the control bar, the book's memo, the two charts, the load
// panel and the player itself. The player window implements it; tests put a
// recorder in its place. UI thread only.

#include <cstdint>
#include <string>
#include <string_view>

namespace yul {

class Packet;

class IPlayerSurface {
 public:
  virtual ~IPlayerSurface() = default;
  // The code box shows `code`, the name box `name`.
  virtual void ShowStock(std::u16string_view code, std::u16string_view name) = 0;
  // The control bar's slider to 0 and its day combo to its first entry.
  virtual void ResetDay() = 0;
  // The control bar's day YYYYMMDD: the combo's text, or the business date
  // when it is empty.
  virtual std::u16string GetYmd() const = 0;
  // The day's summary was replaced: the control bar redraws its strip.
  virtual void SummaryChanged() = 0;
  virtual void SetMemoText(std::u16string_view text) = 0;
  // Both charts show this stock from now on.
  virtual void SetChartCode(std::u16string_view code) = 0;
  // The period a chart shows now ("D", "m1", ...).
  virtual std::u16string ChartPeriod(std::int32_t chartId) const = 0;
  // A chart's request went out over session connection `connection`: the
  // chart waits for its reply.
  virtual void ChartRequestSent(std::int32_t chartId, const Packet& request, std::uint64_t connection) = 0;
  virtual void SetChartData(std::int32_t chartId, std::u16string_view data, std::u16string_view quoteLine) = 0;
  // A chart reply refused past its bound, with its quote line: the chart's
  // answer all the same.
  virtual void RefuseChartData(std::int32_t chartId, std::u16string_view quoteLine) = 0;
  // The load panel, centred on the player when shown.
  virtual void ShowLoadPanel(bool show) = 0;
  virtual bool IsLoadPanelShown() const = 0;
  // The panel's progress: blocks read against the total; total -1: reading
  // has finished.
  virtual void ShowProgress(std::int32_t total, std::int32_t done) = 0;
  virtual void EnablePlayer(bool enable) = 0;
  // The quote header is to be drawn again from the player's quote.
  virtual void RepaintHeader() = 0;
};

}  // namespace yul

/*
 * A player surface whose overrides do nothing or return fixed values, so the player's core can run
 * in the replay benchmarks with no windows; calls into it leave no trace and change no later
 * answer.
 */
#pragma once
// A player surface that shows nothing: the replay benchmarks measure the
// player's core without its windows.

#include <cstdint>
#include <string>
#include <string_view>

#include "replay/core/player_surface.h"

namespace yul::bench {

class NullPlayerSurface final : public IPlayerSurface {
 public:
  void ShowStock(std::u16string_view, std::u16string_view) override {}
  void ResetDay() override {}
  // Day and chart period are constants, so every run gets the same answers whatever the core asks.
  std::u16string GetYmd() const override { return u"20240104"; }
  void SummaryChanged() override {}
  void SetMemoText(std::u16string_view) override {}
  void SetChartCode(std::u16string_view) override {}
  std::u16string ChartPeriod(std::int32_t) const override { return u"D"; }
  void ChartRequestSent(std::int32_t, const Packet&, std::uint64_t) override {}
  void SetChartData(std::int32_t, std::u16string_view, std::u16string_view) override {}
  void RefuseChartData(std::int32_t, std::u16string_view) override {}
  void ShowLoadPanel(bool) override {}
  // The load panel reads as hidden even after ShowLoadPanel(true).
  bool IsLoadPanelShown() const override { return false; }
  void ShowProgress(std::int32_t, std::int32_t) override {}
  void EnablePlayer(bool) override {}
  void RepaintHeader() override {}
};

}  // namespace yul::bench

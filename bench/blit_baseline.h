#pragma once
// The baseline of the paint benchmarks: copying a finished picture of the
// window's size onto a target, the least a repaint can cost.

#include <benchmark/benchmark.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

namespace yul::bench {

inline void BlitLoop(benchmark::State& state, wxBitmap& target, wxBitmap& picture, const wxSize& size) {
  wxMemoryDC to(target);
  wxMemoryDC from(picture);
  for (auto _ : state) {
    to.Blit(0, 0, size.x, size.y, &from, 0, 0);
    benchmark::ClobberMemory();
  }
}

}  // namespace yul::bench

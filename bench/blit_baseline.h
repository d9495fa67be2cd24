#pragma once
// The baseline of the paint benchmarks: copying a finished picture of the
// window's size onto a target, the least a repaint can cost; and the loop
// that times a paint onto the same target.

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

// `paint(dc)` onto `target`, once per iteration.
template <typename Paint>
void PaintLoop(benchmark::State& state, wxBitmap& target, Paint&& paint) {
  wxMemoryDC dc(target);
  for (auto _ : state) {
    paint(static_cast<wxDC&>(dc));
    benchmark::ClobberMemory();
  }
}

// A window's finished picture and a target of its client size, for a
// window that paints any part of itself with PaintTo(dc, rect).
struct WindowPictures {
  template <typename Window>
  void Take(Window& window) {
    client = window.GetClientSize();
    target = wxBitmap(client.x, client.y, 24);
    picture = wxBitmap(client.x, client.y, 24);
    wxMemoryDC dc(picture);
    window.PaintTo(dc, wxRect(client));
  }
  void Blit(benchmark::State& state) { BlitLoop(state, target, picture, client); }

  wxSize client;
  wxBitmap target;
  wxBitmap picture;
};

}  // namespace yul::bench

#pragma once
// The download's progress panel: a hidden 300 x 60 child of the player,
// centred on it and shown while a day's first chunk downloads. It paints from
// the last progress it was told (DrawProgress); the transfer itself runs on
// the player's download thread, so the panel keeps painting meanwhile. UI
// thread only.

#include <cstdint>

#include <wx/window.h>

#include "platform/core/event_loop.h"
#include "platform/core/loop_registration.h"

namespace yul {

class CPlayLoadWnd : public wxWindow, public IMessageTarget {
 public:
  static constexpr int kId = 4553;
  static constexpr std::uint32_t kFirstDrawTimer = 1050;  // 100 ms after creation, once

  CPlayLoadWnd() = default;
  ~CPlayLoadWnd() override;
  // Hidden at (0, 0), 300 x 60.
  bool Create(wxWindow* parent, IEventLoop& loop);
  WindowHandle Handle() const { return m_registration.Handle(); }
  void Detach() { m_registration.Detach(); }

  // The progress to show: blocks read against the total; total -1 once
  // reading has finished. Drawn at once while the panel is shown.
  void DrawProgress(std::int32_t total, std::int32_t done);
  std::int32_t Total() const { return m_nTotal; }
  std::int32_t Done() const { return m_nDone; }

  void OnMessage(WindowMessage&) override {}
  void OnTimer(std::uint32_t timerId) override;

 private:
  void OnPaint(wxPaintEvent&);

  LoopRegistration m_registration;
  std::int32_t m_nTotal = 0;
  std::int32_t m_nDone = 0;
};

}  // namespace yul

/*
 * Fills the erasing window's whole client area with the pane background colour, through the
 * event's DC or, when it carries none, a client DC held in the optional until return.
 */
#include "chart/pane_background.h"

#include <optional>

#include <wx/brush.h>
#include <wx/dcclient.h>
#include <wx/pen.h>
#include <wx/window.h>

#include "chart/chart_colors.h"
#include "platform/ui/wx_color.h"

namespace yul {

void ErasePaneBackground(wxEraseEvent& event) {
  auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
  if (window == nullptr) return;
  wxDC* dc = event.GetDC();
  std::optional<wxClientDC> own;
  if (dc == nullptr) {
    own.emplace(window);
    dc = &*own;
  }
  dc->SetPen(*wxTRANSPARENT_PEN);
  dc->SetBrush(wxBrush(ToWxColour(chart_color::kPaneBack)));
  dc->DrawRectangle(wxPoint(0, 0), window->GetClientSize());
}

}  // namespace yul

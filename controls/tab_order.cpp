#include "controls/tab_order.h"

#include <algorithm>
#include <vector>

#include <wx/checkbox.h>
#include <wx/event.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include "controls/kj_combo_base.h"

namespace yul {
namespace {

bool IsKeyboardControl(const wxWindow& window) {
  // A multi-line text (a memo) takes Tab as text: no stop, or the walk
  // would end in it.
  if (const auto* text = dynamic_cast<const wxTextCtrl*>(&window)) return text->IsEditable() && !text->IsMultiLine();
  return dynamic_cast<const wxCheckBox*>(&window) != nullptr || dynamic_cast<const wxSlider*>(&window) != nullptr ||
         dynamic_cast<const CKJComboBase*>(&window) != nullptr;
}

// Every window below `parent` in creation order, `from` included wherever
// it stands; hidden or disabled windows hide their children too, and a
// top-level window (a popup) is a walk of its own.
void Collect(const wxWindow& parent, const wxWindow& from, std::vector<wxWindow*>& out) {
  for (wxWindow* child : parent.GetChildren()) {
    if (child->IsTopLevel()) continue;
    if (child == &from) {
      out.push_back(child);
      continue;
    }
    if (!child->IsShown() || !child->IsEnabled()) continue;
    if (IsTabStop(*child)) out.push_back(child);
    Collect(*child, from, out);
  }
}

}  // namespace

bool IsTabStop(const wxWindow& window) {
  return !window.IsTopLevel() && IsKeyboardControl(window) && window.CanAcceptFocusFromKeyboard();
}

wxWindow* FindNextTabStop(wxWindow& within, const wxWindow& from, bool backward) {
  std::vector<wxWindow*> order;
  Collect(within, from, order);
  const auto at = std::find(order.begin(), order.end(), &from);
  if (at == order.end()) {
    // `from` lies outside `within`: the walk starts at an end.
    if (order.empty()) return nullptr;
    return backward ? order.back() : order.front();
  }
  const std::size_t n = order.size();
  if (n < 2) return nullptr;
  const std::size_t i = static_cast<std::size_t>(at - order.begin());
  return order[backward ? (i + n - 1) % n : (i + 1) % n];
}

void MoveFocusOnTab(wxWindow& control, wxWindow& within) {
  control.Bind(wxEVT_KEY_DOWN, [&control, &within](wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    if ((code != WXK_TAB && code != WXK_NUMPAD_TAB) || event.ControlDown() || event.AltDown()) {
      event.Skip();
      return;
    }
    if (wxWindow* next = FindNextTabStop(within, control, event.ShiftDown())) next->SetFocus();
  });
}

namespace {

void BindTabInside(wxWindow& parent, wxWindow& within) {
  for (wxWindow* child : parent.GetChildren()) {
    if (child->IsTopLevel()) continue;
    if (IsKeyboardControl(*child) && dynamic_cast<wxTextCtrl*>(child) == nullptr) MoveFocusOnTab(*child, within);
    BindTabInside(*child, within);
  }
}

}  // namespace

void MoveFocusOnTabInside(wxWindow& within) { BindTabInside(within, within); }

}  // namespace yul

#pragma once
// A pane that knows the least size at which its children are drawn apart.
// Its owner hides it whole below that size (PlacePane), rather than let the
// children be drawn over each other in a strip.

#include <wx/gdicmn.h>
#include <wx/window.h>

#include "platform/core/size.h"

namespace yul {

class IPaneLeast {
 public:
  virtual wxSize LeastPaneSize() const = 0;

 protected:
  ~IPaneLeast() = default;
};

// A pixel for a pane that says nothing of its children.
inline wxSize LeastPaneSizeOf(const wxWindow& pane) {
  const auto* least = dynamic_cast<const IPaneLeast*>(&pane);
  return least != nullptr ? least->LeastPaneSize() : wxSize(1, 1);
}

inline wxSize ToWxSize(const Size& s) { return {s.width, s.height}; }

}  // namespace yul

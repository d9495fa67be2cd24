#pragma once
// The updater's own off-screen device context: made on the stack over the
// target of one paint, drawn into with the target's coordinates, and copied
// to the target in one block when it ends.

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/gdicmn.h>

namespace yul::updater {

class CMemoryDC : public wxMemoryDC {
 public:
  // Without a rectangle the target's clipping box is covered. Without
  // copyBackground the picture starts as the target's background colour.
  CMemoryDC(wxDC& target, const wxRect* rect = nullptr, bool copyBackground = false);
  ~CMemoryDC() override;
  CMemoryDC(const CMemoryDC&) = delete;
  CMemoryDC& operator=(const CMemoryDC&) = delete;

 private:
  wxDC& target_;
  wxRect rect_;
  wxBitmap bitmap_;
};

}  // namespace yul::updater

#pragma once
// The off-screen context every custom-drawn window paints through: made on
// the stack over the paint handler's context, drawn into with the target's
// own logical coordinates, and copied to the target in one block transfer
// when it goes out of scope.

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/gdicmn.h>

namespace yul {

class CMemoryDC : public wxMemoryDC {
 public:
  // Covers the target's clip box (its whole area when it has none).
  explicit CMemoryDC(wxDC& target, bool copyBackground = false);
  CMemoryDC(wxDC& target, const wxRect& rect, bool copyBackground = false);
  ~CMemoryDC() override;
  CMemoryDC(const CMemoryDC&) = delete;
  CMemoryDC& operator=(const CMemoryDC&) = delete;

  // The covered rectangle, in the target's logical coordinates.
  const wxRect& GetRect() const { return m_rect; }

 private:
  void Init(bool copyBackground);

  wxBitmap m_bitmap;
  wxDC* m_pDC;
  wxRect m_rect;
  bool m_bValid = false;  // false for an empty rectangle: nothing to copy
};

}  // namespace yul

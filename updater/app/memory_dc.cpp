/*
 * Double-buffers drawing. The constructor picks the covered rectangle, makes a bitmap of that size
 * and maps target coordinates onto it. The destructor copies the bitmap back in one blit, so the
 * object must end before the DC it wraps.
 */
#include "updater/app/memory_dc.h"

#include <wx/brush.h>

namespace yul::updater {

CMemoryDC::CMemoryDC(wxDC& target, const wxRect* rect, bool copyBackground) : wxMemoryDC(&target), target_(target) {
  if (rect != nullptr) {
    rect_ = *rect;
  } else {
    // When no clipping box is set, the box is empty and the whole target is covered instead.
    target.GetClippingBox(rect_);
    if (rect_.IsEmpty()) rect_ = wxRect(wxPoint(0, 0), target.GetSize());
  }
  // An empty rectangle still gets a 1×1 bitmap, so a bitmap is always selected.
  bitmap_.Create(rect_.width > 0 ? rect_.width : 1, rect_.height > 0 ? rect_.height : 1, target);
  SelectObject(bitmap_);
  // Drawing uses the target's coordinates: the rectangle's corner maps onto
  // the bitmap's origin.
  SetDeviceOrigin(-rect_.x, -rect_.y);
  if (copyBackground) {
    Blit(rect_.x, rect_.y, rect_.width, rect_.height, &target, rect_.x, rect_.y);
  } else {
    SetBackground(target.GetBackground().IsOk() ? target.GetBackground() : *wxWHITE_BRUSH);
    Clear();
  }
}

CMemoryDC::~CMemoryDC() {
  target_.Blit(rect_.x, rect_.y, rect_.width, rect_.height, this, rect_.x, rect_.y);
  // The bitmap is deselected only after the copy back has read from it.
  SelectObject(wxNullBitmap);
}

}  // namespace yul::updater

#pragma once
// A borderless frame with the caption bar across its top and a body below
// it inside the rim, as the main frame has (a frame with one child would
// stretch it over the rim).

#include <algorithm>

#include "controls/borderless_frame.h"
#include "controls/my_title_bar.h"

namespace yul::test {

class CaptionFrame : public CBorderlessFrame {
 public:
  CMyTitleBar* bar = nullptr;
  wxWindow* body = nullptr;

 protected:
  void LayoutContent(const wxRect& content) override {
    if (bar != nullptr) bar->SetSize(0, 0, GetClientSize().x, CMyTitleBar::kDefaultHeight);
    if (body != nullptr)
      body->SetSize(content.x, CMyTitleBar::kDefaultHeight, content.width,
                    std::max(0, content.GetBottom() + 1 - CMyTitleBar::kDefaultHeight));
  }
};

}  // namespace yul::test

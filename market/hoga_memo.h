#pragma once
// The memo of both order books: a multi-line text with a vertical scroll
// bar on a pale yellow background. Its text is set as plain text: no markup
// is read and no change event is sent. UI thread only.

#include <string>
#include <string_view>

#include <wx/textctrl.h>

namespace yul {

class CHogaMemo : public wxTextCtrl {
 public:
  bool Create(wxWindow* parent, int id, const wxRect& rect, const wxFont& font);

  void SetMemoText(std::u16string_view text);
  std::u16string GetMemoText() const;
};

}  // namespace yul

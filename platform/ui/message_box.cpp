#include "platform/ui/message_box.h"

#include <wx/msgdlg.h>

#include "platform/ui/wx_text.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"

namespace yul {

void ShowMessage(std::u16string_view text, wxWindow* parent) {
  wxMessageBox(ToWx(text), ToWx(res::String(res::IDS_APP_TITLE)), wxOK, parent);
}

void ShowMessage(int stringId, wxWindow* parent) { ShowMessage(res::String(stringId), parent); }

}  // namespace yul

#include "platform/ui/input_mode.h"

namespace yul {

void SwitchToHangulInput(wxWindow& /*window*/) {}

}  // namespace yul

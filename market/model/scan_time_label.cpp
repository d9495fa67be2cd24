#include "market/model/scan_time_label.h"

#include "platform/core/text_slice.h"
#include "session/protocol.h"

namespace yul {

std::u16string ScanTimeLabel(std::u16string_view stamp) {
  // Shorter, the slice and the inserts below give a stray "/ :".
  if (stamp.size() < 12) return {};
  std::u16string text(Mid(stamp, 4, 8));  // MMDDhhmm
  Insert(text, 2, u"/");
  Insert(text, 5, u" ");
  Insert(text, 8, u":");
  return text;
}

std::u16string ScanTimeLabel(std::int32_t searchKind, std::u16string_view dt, std::u16string_view htime) {
  return ScanTimeLabel(searchKind == search_kind::kPastTime ? htime : dt);
}

}  // namespace yul

#pragma once
// The scan time in the band of the scan-result view.

#include <cstdint>
#include <string>
#include <string_view>

namespace yul {

// MM/DD hh:mm of a YYYYMMDDhhmm... stamp; empty for a stamp shorter than 12
// characters (a view switch may come before any scan answer).
std::u16string ScanTimeLabel(std::u16string_view stamp);

// The label of a scan answer: the requested moment HTIME in the past-time
// scan, the answer's DT otherwise.
std::u16string ScanTimeLabel(std::int32_t searchKind, std::u16string_view dt, std::u16string_view htime);

}  // namespace yul

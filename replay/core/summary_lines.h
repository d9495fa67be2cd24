#pragma once
// The day's per-minute summary of the replay: the DATA of a GBN 3001 reply
// of TYPE "TOT", one point per line STAMP^TOTALASK^TOTALBID (the fields cut
// at "^", a leading "^" shifting nothing). The point's time is the stamp
// read from its ninth character on (HHMMSS); a stamp of eight characters or
// fewer gives 0. Lines are cut and trimmed as the chunk's lines are.

#include <string_view>
#include <vector>

#include "market/model/yul.h"

namespace yul {

// Appends the points in line order; returns how many.
std::size_t ReadSummaryLines(std::u16string_view text, std::vector<YUL>& out);

}  // namespace yul

#pragma once
// The time budgets both event loops keep (the program's UI loop over wx and
// the headless loop). Each loop's header says which of them it uses and
// what it gives with them.

#include <chrono>

namespace yul::loop_bounds {

// A drain of the posted messages ends after the posts that were waiting
// when it began, or once this has passed after its first handler.
inline constexpr std::chrono::milliseconds kDrainBudget{5};
// Posts that have waited this long since the last drain ended, and a
// readable socket that has had no turn for this long, are owed a turn.
inline constexpr std::chrono::milliseconds kOverdue{10};
// A readable socket waits at most this long for posts that come faster
// than they are handled.
inline constexpr std::chrono::milliseconds kSocketLongest{30};
// The UI loop only: once the timers and the drains have kept the toolkit's
// own work (painting, input, its deferred calls) waiting this long, they
// hold back until it has had its turn...
inline constexpr std::chrono::milliseconds kYieldAfter{10};
// ...for this long at most.
inline constexpr std::chrono::milliseconds kHoldLongest{20};

}  // namespace yul::loop_bounds

#pragma once
// Row and column sizes of the static splitter window (CMySplitterWnd). No
// toolkit here.

#include <algorithm>
#include <vector>

namespace yul {

struct TrackInfo {
  int ideal = 0;
  int min = 0;
};

// Sizes of the tracks (columns or rows) in `total` pixels with `gap` pixels
// between neighbours: every track but the last gets its ideal size (at least
// its minimum), the last takes the rest. When the rest is below the last
// track's minimum, the earlier tracks give way, the nearest first, down to
// their own minimums; no track is ever negative.
inline std::vector<int> LayoutTracks(int total, const std::vector<TrackInfo>& tracks, int gap) {
  const int n = static_cast<int>(tracks.size());
  std::vector<int> sizes(n, 0);
  if (n == 0) return sizes;
  int room = std::max(0, total - gap * (n - 1));
  int used = 0;
  for (int i = 0; i + 1 < n; ++i) {
    sizes[i] = std::max(tracks[i].ideal, tracks[i].min);
    used += sizes[i];
  }
  int last = room - used;
  for (int i = n - 2; i >= 0 && last < tracks[n - 1].min; --i) {
    const int give = std::min(sizes[i] - std::min(sizes[i], tracks[i].min), tracks[n - 1].min - last);
    sizes[i] -= give;
    last += give;
  }
  // Still too small for every minimum: earlier tracks shrink further, so the
  // sum never exceeds the room.
  for (int i = n - 2; i >= 0 && last < 0; --i) {
    const int give = std::min(sizes[i], -last);
    sizes[i] -= give;
    last += give;
  }
  sizes[n - 1] = std::max(0, last);
  return sizes;
}

// Dragging the bar after track i gives track i `requested` pixels and takes
// them from track i + 1; both keep their minimums (when the two cannot, they
// share the room in proportion to their minimums).
inline int ClampTrackDrag(const std::vector<int>& sizes, const std::vector<TrackInfo>& tracks, int i, int requested) {
  const int both = sizes[i] + sizes[i + 1];
  const int minA = std::max(0, tracks[i].min), minB = std::max(0, tracks[i + 1].min);
  if (minA + minB > both) return minA + minB > 0 ? both * minA / (minA + minB) : both / 2;
  return std::clamp(requested, minA, both - minB);
}

}  // namespace yul

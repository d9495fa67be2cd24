/*
 * Builds, reads and updates the grid's column packets, supplies the default columns for each
 * search kind, and turns the columns' IORDER values into a display order.
 */
#include "market/model/grid_column.h"

#include <algorithm>
#include <memory>

#include "session/protocol.h"

namespace yul {

Packet MakeGridColumn(std::u16string_view title, int width, int align, int fixed, int order) {
  Packet p(gbn::kLocal);
  p.AddValue(tag::TXT, title);
  p.AddIntValue(tag::WIDTH, width);
  p.AddIntValue(tag::ALIGN, align);
  p.AddIntValue(tag::FIXED, fixed);
  p.AddIntValue(tag::IORDER, order);
  return p;
}

GridColumnSpec ReadGridColumn(const Packet& column) {
  GridColumnSpec spec;
  spec.title = column.GetValue(tag::TXT);
  // A missing WIDTH reads as 0; for example, 5000 becomes 2000 and -3 becomes 0.
  spec.width = std::clamp(column.GetIntValue(tag::WIDTH, 0), 0, kMaxGridColumnWidth);
  const std::int32_t align = column.GetIntValue(tag::ALIGN, 0);
  spec.align = align >= 0 && align <= 2 ? align : 0;
  spec.fixed = column.GetIntValue(tag::FIXED, 0) == 1;
  spec.order = column.GetIntValue(tag::IORDER, 0);
  return spec;
}

PacketList DefaultGridColumns(std::int32_t kind) {
  PacketList columns;
  // A kind of 0 or below gets no columns at all.
  if (kind <= 0) return columns;
  const bool current = kind == search_kind::kCurrent || kind == search_kind::kPastTime;
  const bool news = kind == search_kind::kNews;
  struct Default {
    std::u16string_view title;
    int width;
    int fixed;
    bool present;
  };
  const Default table[] = {
      {u"종목코드", 60, 0, true},
      {u"종목명", 100, 0, true},
      {u"임박", 35, 1, !current},
      {u"뮤켄", 35, 1, true},
      {u"현재가", 80, 0, true},
      {u"재료일자", 80, 0, news},
      {u"포착가", 80, 0, !news && !current},
      {u"등락률", 80, 0, true},
      {u"대비", 60, 0, true},
      {u"거래량", 80, 0, true},
      {u"매수강도", 80, 0, true},
  };
  // Rows whose present flag is false are skipped, so IORDER runs 0..n-1 over the columns that are
  // made, with no gaps.
  for (const Default& d : table) {
    if (!d.present) continue;
    const int order = static_cast<int>(columns.size());
    columns.push_back(std::make_unique<Packet>(MakeGridColumn(d.title, d.width, 2, d.fixed, order)));
  }
  return columns;
}

std::vector<int> DisplayOrderFromIorder(const std::vector<int>& iorder) {
  const int n = static_cast<int>(iorder.size());
  std::vector<int> order(n, -1);
  bool permutation = true;
  for (int column = 0; column < n && permutation; ++column) {
    // For example, {2, 0, 1} gives the order {1, 2, 0}, while {1, -1, 0} maps both column 0 and
    // column 1 to position 1 and falls back to index order.
    const int position = iorder[column] < 0 ? column : iorder[column];
    // A position past the end, or one already taken, stops the scan; a position is never negative
    // because negative values become the column's own index.
    if (position >= n || order[position] >= 0) {
      permutation = false;
    } else {
      order[position] = column;
    }
  }
  if (!permutation) {
    for (int i = 0; i < n; ++i) order[i] = i;
  }
  return order;
}

std::vector<int> DisplayOrderOf(const PacketList& columns) {
  std::vector<int> iorder;
  iorder.reserve(columns.size());
  for (const auto& column : columns) iorder.push_back(ReadGridColumn(*column).order);
  return DisplayOrderFromIorder(iorder);
}

void StoreGridLayout(PacketList& columns, std::span<const int> widths, std::span<const int> positions) {
  // The loop stops at the shortest of the three lists.
  for (std::size_t i = 0; i < columns.size() && i < widths.size() && i < positions.size(); ++i) {
    columns[i]->SetIntValue(tag::WIDTH, widths[i]);
    columns[i]->SetIntValue(tag::IORDER, positions[i]);
  }
}

}  // namespace yul

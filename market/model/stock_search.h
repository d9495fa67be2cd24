#pragma once
// The stock search of a search box: the walk over the data manager's name
// list for the text in the box, and the rows of the drop-down's recent
// stocks. A box searches only once its owner has bound the lists.
//
// The name list and its entries change under the data manager's worker, so
// the walk holds the dispatch mutex while it copies the matching rows'
// texts, and a chosen master entry is read again under it. Recent rows hold
// copies of their entries: the recent list may drop an entry (and free it
// later) while a popup still shows it. UI thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/window_message.h"
#include "session/packet.h"

namespace yul {

class CDataManager;

// One row of the popup list.
struct StockRow {
  const Packet* master = nullptr;     // a master entry: read it under the dispatch mutex
  std::shared_ptr<const Packet> own;  // a recent entry's copy, the row's own
  std::u16string name;                // HNAME as listed
  std::u16string code;                // SHCODE as listed
};

// A row's stock as read at the moment it is chosen.
struct StockChoice {
  std::u16string name;
  std::u16string code;
  WindowMessage message;  // UM_SELECT_STOCK owning a copy of the entry
};

class StockSearch {
 public:
  explicit StockSearch(const CDataManager& dataManager) : m_dm(dataManager) {}

  // The owner's binding: search the name list; offer the recent list.
  void BindStockList(bool on) { m_bStockList = on; }
  void BindRecentList(bool on) { m_bRecentList = on; }
  bool IsStockListBound() const { return m_bStockList; }
  bool IsRecentListBound() const { return m_bRecentList; }

  struct Result {
    std::vector<StockRow> rows;      // the matching names, in list order
    const Packet* chosen = nullptr;  // a six-character text that is a code: its entry, and no rows
  };
  // Every entry whose name starts with `text` (ASCII letters folded on both
  // sides); the whole list is walked, since a list filled before the first
  // login reply or holding a renamed entry is not in name order. A text of
  // six characters that equals an entry's code exactly chooses that entry.
  // Nothing while the name list is not bound.
  Result Search(std::u16string_view text) const;
  // The same into `rows`, emptied first (a popup's rows keep their capacity
  // from fill to fill); returns the chosen entry, `rows` then empty.
  const Packet* Search(std::u16string_view text, std::vector<StockRow>& rows) const;

  // The recent stocks, newest first, each row holding a copy of its entry;
  // nothing while the recent list is not bound.
  std::vector<StockRow> RecentRows() const;

  // The row's stock now: a master entry is read under the dispatch mutex.
  StockChoice Read(const StockRow& row) const;

 private:
  const CDataManager& m_dm;
  bool m_bStockList = false;
  bool m_bRecentList = false;
};

}  // namespace yul

/*
 * Searches the data manager's name list under its dispatch mutex, turns the recent stocks into
 * rows that own copies of their entries, and reads a chosen row back into a name, a code and a
 * selection message.
 */
#include "market/model/stock_search.h"

#include "session/ascii_case.h"
#include "session/data_manager.h"
#include "session/protocol.h"
#include "session/select_stock_message.h"

namespace yul {

namespace {

constexpr std::size_t kCodeLength = 6;

StockChoice ReadEntry(const Packet& entry) {
  return {entry.GetValue(tag::HNAME), entry.GetValue(tag::SHCODE), MakeSelectStockMessage(entry)};
}

}  // namespace

StockSearch::Result StockSearch::Search(std::u16string_view text) const {
  Result result;
  result.chosen = Search(text, result.rows);
  return result;
}

const Packet* StockSearch::Search(std::u16string_view text, std::vector<StockRow>& rows) const {
  // Rows are emptied even when the list is unbound, so a caller never sees an earlier search's
  // rows.
  rows.clear();
  if (!m_bStockList) return nullptr;
  // Only a text of exactly six characters is compared with codes; a shorter or longer text can
  // only match names.
  const bool maybeCode = text.size() == kCodeLength;
  CMyLock lock(m_dm.DispatchMutex());
  for (const Packet* entry : m_dm.StockNamesLocked()) {
    const std::u16string_view code = entry->ViewValue(tag::SHCODE);
    if (maybeCode && code == text) {
      // A code match drops the name matches gathered so far, so the caller gets the entry and no
      // rows.
      rows.clear();
      return entry;
    }
    const std::u16string_view name = entry->ViewValue(tag::HNAME);
    // The name and code are copied while the mutex is held; the row keeps only the bare master
    // pointer besides them.
    if (name.size() >= text.size() && EqualsIgnoringAsciiCase(name.substr(0, text.size()), text)) {
      StockRow& row = rows.emplace_back();
      row.master = entry;
      row.name.assign(name);
      row.code.assign(code);
    }
  }
  return nullptr;
}

std::vector<StockRow> StockSearch::RecentRows() const {
  std::vector<StockRow> rows;
  if (!m_bRecentList) return rows;
  const PacketList& recent = m_dm.RecentStocks();
  rows.reserve(recent.size());
  // Walking backwards puts the list's last entry, the newest, first.
  for (auto it = recent.rbegin(); it != recent.rend(); ++it) {
    // Null entries are skipped; every other entry is copied, so the row keeps its data after the
    // recent list drops the original.
    if (!*it) continue;
    auto own = std::make_shared<const Packet>(**it);
    rows.push_back({nullptr, own, own->GetValue(tag::HNAME), own->GetValue(tag::SHCODE)});
  }
  return rows;
}

StockChoice StockSearch::Read(const StockRow& row) const {
  // A row's own copy is read without the lock; only a master entry, which the worker changes, is
  // read under the mutex.
  if (row.own) return ReadEntry(*row.own);
  // A row with neither pointer gives an empty choice, and its empty name makes SelectStock choose
  // nothing.
  if (row.master == nullptr) return {};
  CMyLock lock(m_dm.DispatchMutex());
  return ReadEntry(*row.master);
}

}  // namespace yul

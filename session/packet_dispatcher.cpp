/*
 * Routes each received packet by its GBN code to one handler. Each handler reads values from the
 * packet, writes into the data manager's containers through its mutex-held accessors, and posts
 * window messages. A stock master is split in two steps: PrepareMaster decodes, parses and sorts
 * without touching session data, and FileMaster inserts the entries into the master. Both run
 * through the Prepare/Dispatch pair or, together, through OnStockMaster. Price pushes, scan
 * results and alarm updates share the scan-result and alarm maps, which are keyed by stock code. A
 * packet with an unlisted code is only marked with an ERR element.
 */
#include "session/packet_dispatcher.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/text_number.h"
#include "session/ascii_case.h"
#include "session/alm_prc_data.h"
#include "session/cpkt.h"
#include "session/data_manager.h"
#include "session/input_bounds.h"
#include "session/kj_data.h"
#include "session/protocol.h"
#include "session/window_messages.h"

namespace yul {

namespace {

// Out-of-range indexes yield an empty view, so lines with fewer fields than expected still parse.
std::u16string_view Field(const std::vector<std::u16string_view>& fields, std::size_t i) {
  return FieldAt(fields, i);
}

// A new group packet (code 3009) with its four values in the given order.
std::unique_ptr<Packet> NewGroup(std::u16string_view seq, std::int32_t srt, std::u16string_view grp,
                                 std::u16string_view codes, bool seqFirst) {
  // Login lines carry SEQ first and group-list lines SRT first. The element order in the text
  // follows the caller; GRP and SHCODES always come last.
  auto g = std::make_unique<Packet>(gbn::kGroupUpdate);
  if (seqFirst) {
    g->AddValue(tag::SEQ, seq);
    g->AddIntValue(tag::SRT, srt);
  } else {
    g->AddIntValue(tag::SRT, srt);
    g->AddValue(tag::SEQ, seq);
  }
  g->AddValue(tag::GRP, grp);
  g->AddValue(tag::SHCODES, codes);
  return g;
}

}  // namespace

CPacketDispatcher::CPacketDispatcher(CDataManager& manager, const IPayloadDecoder& decoder)
    : dm_(manager), decoder_(decoder) {}

void CPacketDispatcher::PostEvent(WindowHandle target, std::uintptr_t wParam, std::intptr_t lParam) {
  dm_.Post(target, WindowMessage(UM_PACKET_EVENT, wParam, lParam));
}

void CPacketDispatcher::Dispatch(Packet& packet) {
  // A packet without GBN reads as 0.
  const std::int32_t code = packet.GetIntValue(tag::GBN, 0);
  switch (code) {
    case gbn::kLogin:
      OnLogin(packet);
      return;
    case gbn::kServerEvent:
      OnServerEvent(packet);
      return;
    case gbn::kRealTime:
      OnRealTime(packet);
      return;
    case gbn::kStockMaster:
      OnStockMaster(packet);
      return;
    case gbn::kScanRising:
    case gbn::kScanBox:
    case gbn::kScanNews:
    case gbn::kScanCurrent:
    case gbn::kResult3008:
    case gbn::kGroupUpdate:
    case gbn::kAlarmUpdate:
    case gbn::kScanPastTime:
    case gbn::kResult3020:
      OnScanResult(code, packet);
      return;
    case gbn::kBusinessDates:
      OnBusinessDates(packet);
      return;
    case gbn::kScanEnd:
      OnScanEnd(packet);
      return;
    case gbn::kGroupList:
      OnGroupList(packet);
      return;
    case gbn::kYulYmdUpdate:
      OnYulYmd(packet);
      return;
    default:
      // Only the packet itself is changed here; the worker owns it afterwards.
      packet.AddValue(tag::ERR, kUnknownCodeMark);
      return;
  }
}

void CPacketDispatcher::OnLogin(const Packet& p) {
  // A refused login posts to the main window with lParam 0 and changes no session data.
  if (!EqualsIgnoringAsciiCase(p.ViewValue(tag::RTN), kLoginAccepted)) {
    PostEvent(dm_.MainWindow(), gbn::kLogin, 0);
    return;
  }
  dm_.SetServerDateTime(p.ViewValue(tag::DT));

  auto& state = dm_.MarketStateLocked();
  // Each line is "market|state"; assignment overwrites any earlier state for that market.
  for (auto line : SplitLines(p.ViewValue(tag::JIF))) {
    const auto f = SplitFields(line);
    state[ToInt32(Field(f, 0))] = ToInt32(Field(f, 1));
  }

  const std::u16string_view groups = p.ViewValue(tag::MYS);
  auto& groupList = dm_.StockGroupsLocked();
  // The list is cleared only when MYS is longer than 5 chars. A shorter value keeps the existing
  // groups and appends whatever lines it has.
  if (groups.size() > 5) groupList.clear();
  for (auto line : SplitLines(groups)) {
    const auto f = SplitFields(line);
    groupList.push_back(NewGroup(Field(f, 0), ToInt32(Field(f, 1)), Field(f, 2), Field(f, 3), true));
  }

  auto& alarms = dm_.AlarmPricesLocked();
  for (auto line : SplitLines(p.ViewValue(tag::ALM))) {
    auto entry = std::make_shared<CAlmPrcData>();
    // A fresh entry is parsed only to learn the stock code the line belongs to.
    entry->ParseLine(line);
    auto it = alarms.find(entry->SHCODE);
    if (it != alarms.end()) {
      it->second->ParseLine(line);  // the fired flags stay as they are
    } else {
      // The key is copied out before the entry is moved, so the call does not depend on argument
      // evaluation order.
      std::u16string key = entry->SHCODE;
      alarms.emplace(std::move(key), std::move(entry));
    }
  }

  auto& closing = dm_.ClosingListLocked();
  for (auto line : SplitLines(p.ViewValue(tag::JONGA))) {
    const auto f = SplitFields(line);
    // Closing entries are appended and never cleared here, so each accepted login adds its lines.
    auto c = std::make_unique<Packet>(gbn::kResult3020);
    c->AddValue(tag::SHCODE, Field(f, 0));
    c->AddIntValue(tag::SRT, ToInt32(Field(f, 1)));
    c->AddValue(tag::DT, Field(f, 2));
    closing.push_back(std::move(c));
  }

  const std::u16string_view encodedMemo = p.ViewValue(tag::MEMO);
  if (!encodedMemo.empty()) {
    // When decoding fails, memo is the empty kNone: the loop sees one empty entry, breaks, and
    // leaves the memos unchanged.
    const std::optional<std::u16string> decoded = decoder_.DecodeWithin(encodedMemo, bounds::kMaxMemoChars);
    if (!decoded) bounds::NoteBeyond(bounds::Kind::kMemo);  // the memos stay as they were
    static const std::u16string kNone;
    const std::u16string& memo = decoded ? *decoded : kNone;
    auto& memos = dm_.MemosLocked();
    // Entries are separated by the exact text "$@$"; a lone "$" or "@" is
    // part of a memo.
    std::size_t at = 0;
    // `<=` lets the empty tail after a final separator be visited. For example,
    // "123456abc$@$654321" sets "123456"->"abc" and "654321"->"". An entry shorter than 6 chars
    // becomes the key with an empty memo.
    while (at <= memo.size()) {
      std::size_t end = memo.find(kMemoSeparator, at);
      if (end == std::u16string::npos) end = memo.size();
      const std::u16string_view entry(memo.data() + at, end - at);
      if (!entry.empty()) {
        const std::size_t cut = std::min<std::size_t>(6, entry.size());
        memos[std::u16string(entry.substr(0, cut))] = std::u16string(entry.substr(cut));
      }
      if (end == memo.size()) break;
      at = end + kMemoSeparator.size();
    }
  }

  // The flag is read once before it is cleared, so both windows get the same value.
  const std::intptr_t first = dm_.IsFirstLogin() ? 1 : 0;
  PostEvent(dm_.TopBar(), gbn::kLogin, first);
  PostEvent(dm_.KJView(), gbn::kLogin, first);
  dm_.ClearFirstLogin();
}

void CPacketDispatcher::OnServerEvent(const Packet& p) {
  // Only the minute event updates the scan timestamp and server time; other events change nothing.
  if (p.ViewValue(tag::EVT) != kEventMinute) return;
  dm_.SetScanTimeStamp(p.ViewValue(tag::DT));
  dm_.SetServerDateTime(p.ViewValue(tag::SVRTIME));
}

void CPacketDispatcher::OnRealTime(const Packet& p) {
  const std::u16string_view res = p.ViewValue(tag::RES);
  // JIF and JISU are compared exactly, but CPRC ignoring ASCII case.
  if (res == res::JIF) {
    const auto f = SplitFields(p.ViewValue(tag::DATA));
    dm_.MarketStateLocked()[ToInt32(Field(f, 0))] = ToInt32(Field(f, 1));
    return;
  }
  if (res == res::JISU) {
    auto& indices = dm_.IndexSnapshotsLocked();
    const std::u16string_view upcode = p.ViewValue(tag::UPCODE);
    auto it = indices.find(upcode);
    if (it != indices.end()) {
      // The stored snapshot object is kept and its text replaced, so anything holding it sees the
      // new text. SetText applies the percent rule.
      it->second->SetText(p.GetText());
    } else {
      auto snapshot = std::make_unique<Packet>(gbn::kRealTime);
      snapshot->SetText(p.GetText());
      indices.emplace(std::u16string(upcode), std::move(snapshot));
    }
    return;
  }
  // Any other resource is ignored.
  if (!EqualsIgnoringAsciiCase(res, res::CPRC)) return;

  const std::u16string_view code = p.ViewValue(tag::STKCD);
  auto& results = dm_.ScanResultsLocked();
  auto rec = results.find(code);
  if (rec != results.end()) {
    // The held master and the current business date and server time form the context the record's
    // update reads.
    const DispatchHeldMaster<CDataManager> master(dm_);
    const RecordContext ctx{&master, dm_.GetBusinessDate(), dm_.GetServerTime()};
    CKJData& record = *rec->second;
    record.UpdateQuote(p, ctx);
    if (dm_.GetViewMode() == 0) {
      // Whether the tile exists and is visible is a window question: the
      // scan-result view answers it on the UI thread.
      const WindowHandle tile = record.tile.load();
      if (tile != kNoWindow) {
        dm_.Post(dm_.KJView(), WindowMessage(UM_PACKET_EVENT, gbn::kRealTime, 0)
                                   .With(std::make_unique<TileQuoteNotice>(TileQuoteNotice{tile})));
      }
    } else {
      PostEvent(dm_.KJView(), gbn::kRealTime, reinterpret_cast<std::intptr_t>(&record));
    }
  }
  // The alarm check runs on every CPRC push, whether or not the stock is in the scan results.
  auto& alarms = dm_.AlarmPricesLocked();
  auto alarm = alarms.find(code);
  if (alarm != alarms.end()) {
    if (auto notice = alarm->second->CheckPrice(p)) {
      // The notice's ownership moves into the message.
      dm_.Post(dm_.HogaView(), WindowMessage(UM_ALARM_HIT, 0, 0).With(std::move(notice)));
    }
  }
}

// A master packet's lines made into entries, in arrival order, and the
// order by name in which the new ones are to be filed.
struct CPacketDispatcher::PreparedMaster final : IPreparedPacket {
  struct Line {
    std::unique_ptr<Packet> entry;
    std::u16string code;
    std::u16string name;  // HNAME when the line was read: the entry is filed under it
  };
  std::vector<Line> lines;
  std::vector<std::uint32_t> byName;  // indexes into lines; equal names in arrival order
};

bool CPacketDispatcher::Prepares(const Packet& packet) const {
  return packet.GetIntValue(tag::GBN, 0) == gbn::kStockMaster;
}

std::unique_ptr<IPreparedPacket> CPacketDispatcher::Prepare(const Packet& packet) {
  // For any other code the worker gets nullptr; the two-argument Dispatch then falls back to
  // ordinary routing.
  if (packet.GetIntValue(tag::GBN, 0) != gbn::kStockMaster) return nullptr;
  return PrepareMaster(packet);
}

void CPacketDispatcher::Dispatch(Packet& packet, std::unique_ptr<IPreparedPacket> prepared) {
  // dynamic_cast of a null pointer yields null, so unprepared packets also take the plain path.
  if (auto* master = dynamic_cast<PreparedMaster*>(prepared.get())) {
    FileMaster(*master);
    return;
  }
  Dispatch(packet);
}

std::unique_ptr<CPacketDispatcher::PreparedMaster> CPacketDispatcher::PrepareMaster(const Packet& p) const {
  auto prepared = std::make_unique<PreparedMaster>();
  // A payload decoding to more than kMaxMasterChars is refused. The prepared result then has no
  // lines, and filing it inserts nothing.
  const std::optional<std::u16string> lines = decoder_.DecodeWithin(p.ViewValue(tag::DATA), bounds::kMaxMasterChars);
  if (!lines) {
    bounds::NoteBeyond(bounds::Kind::kMaster);  // refused whole: the master stays as it was
  } else {
    // Each line is read into one reused packet; only a line that names a
    // stock becomes an entry (one that names none has no place in the master).
    Packet line(gbn::kStockMaster);
    std::size_t at = 0;
    while (at < lines->size()) {
      // `<` on the size means a trailing newline adds no empty line.
      std::size_t end = lines->find(u'\n', at);
      if (end == std::u16string::npos) end = lines->size();
      const std::u16string_view text(lines->data() + at, end - at);
      at = end + 1;
      if (text.empty()) continue;
      // SetText reuses the line packet's storage and applies the percent rule.
      line.SetText(text);
      if (line.ViewValue(tag::SHCODE).empty()) continue;
      // The cap is checked before adding and counts only lines with a code, so at most
      // kMaxMasterEntries entries are made.
      if (prepared->lines.size() == bounds::kMaxMasterEntries) {
        // No master holds more: what follows could only be cut again.
        bounds::NoteBeyond(bounds::Kind::kMaster);
        break;
      }
      // The moved-from line must be given a fresh packet before the next SetText reuses it.
      auto entry = std::make_unique<Packet>(std::move(line));
      line = Packet(gbn::kStockMaster);
      std::u16string code = entry->GetValue(tag::SHCODE);
      std::u16string name = entry->GetValue(tag::HNAME);
      prepared->lines.push_back({std::move(entry), std::move(code), std::move(name)});
    }
    auto& order = prepared->byName;
    order.resize(prepared->lines.size());
    // An identity order followed by a stable sort keeps equal names in arrival order. For example,
    // names "B","A","B" give byName [1,0,2].
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
      return CompareStockNames(prepared->lines[a].name, prepared->lines[b].name) < 0;
    });
  }
  // The hook runs even when decoding was refused.
  if (masterBuilt_) masterBuilt_();
  return prepared;
}

void CPacketDispatcher::FileMaster(PreparedMaster& prepared) {
  auto& master = dm_.StockMasterLocked();
  // Only lines inserted by this call are marked. If two lines share a code, the first is inserted
  // and the second replaces its text, so only the first is marked.
  std::vector<char> isNew(prepared.lines.size(), 0);
  std::size_t cut = 0;
  for (std::size_t i = 0; i < prepared.lines.size(); ++i) {
    PreparedMaster::Line& line = prepared.lines[i];
    auto it = master.find(line.code);
    if (it != master.end()) {
      // The stored object stays, so windows that hold it see the new text.
      dm_.ReplaceMasterText(*it->second, line.entry->GetText());
      continue;
    }
    // The cap counts the whole master, not this packet; skipped lines are counted and noted once.
    if (master.size() >= bounds::kMaxMasterEntries) {
      ++cut;
      continue;
    }
    isNew[i] = 1;
    master.emplace(line.code, std::move(line.entry));
  }
  if (cut > 0) bounds::NoteBeyond(bounds::Kind::kMaster, cut);
  std::vector<CDataManager::NamedStock> arrival;
  std::vector<CDataManager::NamedStock> byName;
  for (std::size_t i = 0; i < prepared.lines.size(); ++i) {
    // line.entry was moved into the map, so the pointer is looked up there; the name field is
    // still intact.
    if (isNew[i]) arrival.push_back({master.find(prepared.lines[i].code)->second.get(), prepared.lines[i].name});
  }
  byName.reserve(arrival.size());
  // Walking the sorted indexes and keeping only new ones gives the same stocks as `arrival`,
  // ordered by name.
  for (std::uint32_t i : prepared.byName) {
    if (isNew[i]) byName.push_back({master.find(prepared.lines[i].code)->second.get(), prepared.lines[i].name});
  }
  dm_.InsertStocksSorted(arrival, byName);
}

// The direct path runs both steps under the mutex.
void CPacketDispatcher::OnStockMaster(const Packet& p) {
  std::unique_ptr<PreparedMaster> prepared = PrepareMaster(p);
  FileMaster(*prepared);
}

void CPacketDispatcher::OnScanResult(std::int32_t code, const Packet& p) {
  // A scan result is recorded only for the current search kind and only when its text contains the
  // CPKT tag.
  if (code == dm_.GetSearchKind() && p.Contains(tag::CPKT)) {
    const std::u16string_view stock = p.ViewValue(tag::SHCODE);
    if (!stock.empty()) {
      const DispatchHeldMaster<CDataManager> master(dm_);
      const RecordContext ctx{&master, dm_.GetBusinessDate(), dm_.GetServerTime()};
      auto& results = dm_.ScanResultsLocked();
      auto it = results.find(stock);
      CKJData* record = nullptr;
      if (it != results.end()) {
        record = it->second.get();
        // A known stock's record is updated in place. Past the cap, record stays null and no memo
        // is set.
        record->Update(p, ctx);
      } else if (results.size() >= bounds::kMaxScanRecords) {
        // More stocks than a whole market: the rest of the scan is cut.
        bounds::NoteBeyond(bounds::Kind::kScanRecords);
      } else {
        auto made = std::make_shared<CKJData>(p, ctx);
        record = made.get();
        results.emplace(std::u16string(stock), std::move(made));
      }
      if (record != nullptr) {
        auto& memos = dm_.MemosLocked();
        auto memo = memos.find(stock);
        // The memo is reassigned on every result, cleared when the stock has none.
        record->memo = memo != memos.end() ? memo->second : std::u16string();
      }
    }
  }

  if (code == gbn::kGroupUpdate && p.Contains(tag::SHCODES)) {
    const std::int32_t seq = p.GetIntValue(tag::SEQ, 0);
    for (auto& group : dm_.StockGroupsLocked()) {
      const std::int32_t groupSeq = group->GetIntValue(tag::SEQ, 0);
      // A group with SEQ 0 matches any update.
      if (groupSeq != 0 && groupSeq != seq) continue;
      // The whole group text becomes the packet's text, GBN included, and one notice is posted per
      // matching group.
      group->SetText(p.GetText());
      // No pause here: the notice follows the data at once, and nothing
      // waits on the dispatch mutex meanwhile.
      PostEvent(dm_.TopBar(), gbn::kScanEnd, gbn::kGroupUpdate);
    }
  }

  // Only updates with a positive SEQ apply, and only to stocks already in the alarm map.
  if (code == gbn::kAlarmUpdate && p.GetIntValue(tag::SEQ, 0) > 0) {
    auto& alarms = dm_.AlarmPricesLocked();
    auto it = alarms.find(p.ViewValue(tag::SHCODE));
    if (it == alarms.end()) return;
    it->second->UpdateFromPacket(p);
    PostEvent(dm_.TopBar(), gbn::kScanEnd, gbn::kAlarmUpdate);
  }
}

void CPacketDispatcher::OnBusinessDates(const Packet& p) {
  auto& dates = dm_.BusinessDatesLocked();
  dates.clear();
  // Each line is cut to its first 8 chars; the first line becomes the business date.
  for (auto line : SplitLines(p.ViewValue(tag::DATA))) dates.emplace_back(line.substr(0, 8));
  if (!dates.empty()) dm_.SetBusinessDate(ToInt32(dates.front()));
}

void CPacketDispatcher::OnScanEnd(const Packet& p) {
  const std::int32_t end = p.GetIntValue(tag::END, 0);
  dm_.SetScanTimeStamp(p.ViewValue(tag::DT));
  PostEvent(dm_.KJView(), gbn::kScanEnd, end);
}

void CPacketDispatcher::OnGroupList(const Packet& p) {
  // Only the list for group updates (IDX 3009) is taken; others are ignored.
  if (p.GetIntValue(tag::IDX, 0) != gbn::kGroupUpdate) return;
  auto& groups = dm_.StockGroupsLocked();
  groups.clear();
  for (auto line : SplitLines(p.ViewValue(tag::DATA))) {
    const auto f = SplitFields(line);
    // Here field 0 is SRT and field 1 is SEQ, the reverse of the login lines.
    groups.push_back(NewGroup(Field(f, 1), ToInt32(Field(f, 0)), Field(f, 2), Field(f, 3), false));
  }
  PostEvent(dm_.KJView(), gbn::kGroupList, gbn::kGroupUpdate);
}

void CPacketDispatcher::OnYulYmd(const Packet& p) {
  auto& results = dm_.ScanResultsLocked();
  for (auto line : SplitLines(p.ViewValue(tag::DATA))) {
    const auto f = SplitFields(line);
    const std::u16string_view code = Field(f, 0);
    // Lines without a code, or for stocks not in the scan results, are skipped.
    if (code.empty()) continue;
    auto it = results.find(code);
    if (it == results.end()) continue;
    it->second->SetYulYmd(Field(f, 1));
    const WindowHandle tile = it->second->tile.load();
    // The notice goes to the record's own tile, and only when it has one.
    if (tile != kNoWindow) PostEvent(tile, gbn::kYulYmdUpdate, 0);
  }
}

}  // namespace yul

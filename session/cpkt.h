#pragma once
// One quote or trade tick of a stock, read from the server's quote line: 26
// fields separated by one character ("|" live, "^" in recorded replay data),
// plus the book totals BTOT and STOT of the same packet.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "session/packet.h"

namespace yul {

// Where a record finds a stock's master entry when a packet carries no quote
// line. The entry returned must stay unchanged for the call that was given
// the source: the dispatcher answers from the stock master under the
// dispatch mutex it already holds; a caller on another thread answers from a
// copy it took before entering any lock of its own, because the dispatch
// mutex comes before every view lock.
class StockMasterSource {
 public:
  // The master entry of `code`, or null when the master has none.
  virtual const Packet* FindMaster(std::u16string_view code) const = 0;

 protected:
  StockMasterSource() = default;
  StockMasterSource(const StockMasterSource&) = default;
  StockMasterSource& operator=(const StockMasterSource&) = default;
  ~StockMasterSource() = default;
};

// A source holding one entry copied ahead (or none): what a thread outside
// the dispatcher hands to a record.
class MasterEntryCopy final : public StockMasterSource {
 public:
  MasterEntryCopy() = default;
  MasterEntryCopy(std::u16string code, std::optional<Packet> entry)
      : code_(std::move(code)), entry_(std::move(entry)) {}
  const Packet* FindMaster(std::u16string_view code) const override {
    return entry_ && code == code_ ? &*entry_ : nullptr;
  }

 private:
  std::u16string code_;
  std::optional<Packet> entry_;
};

// The stock master of a data manager whose dispatch mutex the caller holds
// (the dispatcher): any `Manager` with FindMasterEntryLocked(code).
template <typename Manager>
class DispatchHeldMaster final : public StockMasterSource {
 public:
  explicit DispatchHeldMaster(const Manager& manager) : manager_(manager) {}
  const Packet* FindMaster(std::u16string_view code) const override {
    return manager_.FindMasterEntryLocked(code);
  }

 private:
  const Manager& manager_;
};

class CPKT {
 public:
  CPKT() = default;
  // `code` from STKCD, then ParsePacket.
  CPKT(const Packet& packet, const StockMasterSource* master);
  CPKT(const CPKT&) = default;
  CPKT& operator=(const CPKT&) = default;
  virtual ~CPKT() = default;

  // ParseLine of DATA with "|", then the totals from BTOT and STOT (commas
  // allowed, 0 when absent), whether or not the line parsed. Returns what
  // ParseLine returns.
  virtual bool ParsePacket(const Packet& packet, const StockMasterSource* master);

  // A line of at least 26 fields fills the record and makes it valid; a
  // shorter one only clears `valid`. An empty line takes the stock master's
  // KPRC for this record's `code` (nothing changes when `master` is null or
  // has no entry). Returns true only when a complete line was read: the
  // quote then carries a price of its own.
  bool ParseLine(std::u16string_view line, char16_t separator, const StockMasterSource* master);

  // Every field but `code`.
  void Copy(const CPKT& other);

  std::int32_t valid = 0;
  std::u16string code;  // never taken from the line
  std::int32_t time = 0;  // HHMMSS
  std::int32_t sign = 0;  // 1 upper limit, 2 up, 3 unchanged, 4 lower limit, 5 down
  std::int32_t change = 0;
  double rate = 0;
  std::int32_t price = 0;
  std::u16string text5;
  std::int32_t open = 0;
  std::u16string text7;
  std::int32_t high = 0;
  std::u16string text9;
  std::int32_t low = 0;
  std::u16string side;  // "+" buy side
  std::int32_t tickVolume = 0;
  std::int32_t dayVolume = 0;
  std::int32_t value14 = 0;
  std::int32_t sellVolume = 0;
  std::int32_t value16 = 0;
  std::int32_t buyVolume = 0;
  std::int32_t value18 = 0;
  double value19 = 0;
  std::int32_t value20 = 0;
  std::int32_t bestAsk = 0;
  std::int32_t bestBid = 0;
  std::u16string text23;
  std::int32_t value24 = 0;
  std::u16string lineCode;
  std::int32_t totalBid = 0;
  std::int32_t totalAsk = 0;
};

}  // namespace yul

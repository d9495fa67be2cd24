#pragma once
// What of an order-book picture needs repainting: each of the 20 bid and 20
// ask rows, the footer, the day-price cells, the master values, the grid, or
// everything. An owner ORs changes in under its lock on its own thread and
// asks the UI thread for a repaint; the UI thread takes the set out under the
// same lock and refreshes what it names.

#include <cstdint>

namespace yul {

class HogaChanges {
 public:
  static constexpr int kRows = 20;

  static HogaChanges Everything() {
    HogaChanges c;
    c.AddEverything();
    return c;
  }

  void AddBidRow(int index) { Set(BidBit(index)); }
  void AddAskRow(int index) { Set(AskBit(index)); }
  void AddAllRows() { bits_ |= kAllRows; }
  void AddFooter() { bits_ |= kFooter; }
  void AddDayPrices() { bits_ |= kDayPrices; }
  void AddMasterValues() { bits_ |= kMasterValues; }
  void AddGrid() { bits_ |= kGrid; }
  void AddEverything() { bits_ |= kEverything; }

  bool BidRow(int index) const { return All() || Has(BidBit(index)); }
  bool AskRow(int index) const { return All() || Has(AskBit(index)); }
  bool Footer() const { return All() || (bits_ & kFooter) != 0; }
  bool DayPrices() const { return All() || (bits_ & kDayPrices) != 0; }
  bool MasterValues() const { return All() || (bits_ & kMasterValues) != 0; }
  bool Grid() const { return All() || (bits_ & kGrid) != 0; }
  bool IsEverything() const { return All(); }
  bool Empty() const { return bits_ == 0; }

  // The set as it stands, leaving this one empty (the UI thread's swap).
  HogaChanges Take() {
    HogaChanges out = *this;
    bits_ = 0;
    return out;
  }

  HogaChanges& operator|=(const HogaChanges& other) {
    bits_ |= other.bits_;
    return *this;
  }
  friend bool operator==(const HogaChanges&, const HogaChanges&) = default;

  // Bits 0..19 bid rows, 20..39 ask rows, then footer, day prices, master
  // values, grid, everything.
  std::uint64_t Bits() const { return bits_; }

 private:
  static constexpr std::uint64_t kAllRows = (std::uint64_t{1} << 40) - 1;
  static constexpr std::uint64_t kFooter = std::uint64_t{1} << 40;
  static constexpr std::uint64_t kDayPrices = std::uint64_t{1} << 41;
  static constexpr std::uint64_t kMasterValues = std::uint64_t{1} << 42;
  static constexpr std::uint64_t kGrid = std::uint64_t{1} << 43;
  static constexpr std::uint64_t kEverything = std::uint64_t{1} << 44;

  static std::uint64_t BidBit(int index) {
    return index >= 0 && index < kRows ? std::uint64_t{1} << index : 0;
  }
  static std::uint64_t AskBit(int index) {
    return index >= 0 && index < kRows ? std::uint64_t{1} << (kRows + index) : 0;
  }
  void Set(std::uint64_t bit) { bits_ |= bit; }
  bool Has(std::uint64_t bit) const { return bit != 0 && (bits_ & bit) != 0; }
  bool All() const { return (bits_ & kEverything) != 0; }

  std::uint64_t bits_ = 0;
};

}  // namespace yul

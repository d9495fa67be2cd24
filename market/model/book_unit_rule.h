#pragma once
// The price step between two book levels of a stock: 5 for an ETF, else the
// exchange's tick for the price and market. The market and ETF values come
// from the last stock master seen; until one is seen both read 0.

#include <cstdint>

namespace yul {

class Packet;

class BookUnitRule {
 public:
  // `master` may be null (the code is not in the master): the values of the
  // last master seen stay.
  void SetMaster(const Packet* master);

  std::int32_t UnitAt(std::int32_t price) const;
  std::int32_t Market() const { return market_; }
  std::int32_t EtfKind() const { return etf_; }

 private:
  std::int32_t market_ = 0;
  std::int32_t etf_ = 0;
};

}  // namespace yul

#pragma once
// Everything the order-book painters read, as one plain value. Both owners
// (the live view and the replay book) fill it under their lock and paint
// from their copy, so painting never sees a half-applied update.

#include <array>
#include <cstdint>
#include <string>

#include "market/model/hoga.h"
#include "market/model/hoga_time.h"

namespace yul {

class CPKT;
class Packet;

struct HogaPaintState {
  static constexpr int kLevels = 20;

  std::array<HOGA, kLevels> bid{};  // index 0 the best (highest) bid
  std::array<HOGA, kLevels> ask{};  // index 0 the best (lowest) ask
  std::int32_t m_maxQty = 0;
  std::int32_t m_basePrice = 0;  // "KPRC" of the master
  std::u16string m_today;        // YYYYMMDD, or empty (the replay book)

  // Of the owner's current quote.
  std::int32_t open = 0;
  std::int32_t high = 0;
  std::int32_t low = 0;
  std::int32_t totalAsk = 0;
  std::int32_t totalBid = 0;

  std::u16string m_code;
  HogaTime m_time;  // HHMMSS of the latest book line
  std::int32_t m_bidTotalChange = 0;
  std::int32_t m_askTotalChange = 0;

  // Copied from the stock master.
  bool hasMaster = false;
  std::u16string masterCode;  // "SHCODE"
  std::int32_t kprc = 0;
  std::int32_t upperLimit = 0;  // "UPLMTPRICE"
  std::int32_t lowerLimit = 0;  // "DNLMTPRICE"
  std::u16string per;
  std::u16string pbr;
  std::u16string roe;

  // The quote's day prices and book totals.
  void SetQuote(const CPKT& quote);
  // The master's values; null: no master (its cells stay empty).
  void SetMaster(const Packet* master);
};

}  // namespace yul

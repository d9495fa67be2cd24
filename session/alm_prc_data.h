#pragma once
// One alarm entry of a stock: two target prices that each fire once per run
// when a live price push hits them exactly.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "session/cpkt.h"
#include "session/packet.h"

namespace yul {

class CAlmPrcData {
 public:
  CAlmPrcData() = default;
  CAlmPrcData(const CAlmPrcData&) = delete;
  CAlmPrcData& operator=(const CAlmPrcData&) = delete;

  // IDX|SHCODE|DT|PRC|DT1|PRC1 (a leading "|" shifts nothing); missing fields
  // read as empty or 0. The fired flags and the quote stay.
  void ParseLine(std::u16string_view line);
  // An alarm update (code 3010) of the same stock: IDX from SEQ (0 when
  // absent), DT, PRC, DT1, PRC1 where present. The fired flags stay.
  void UpdateFromPacket(const Packet& packet);
  // Applies a price push (2002 "CPRC") to the entry's quote and returns the
  // notice <IDX>3010</IDX><SHCODE/><PRC/> (code 0) of the first target not yet
  // fired that the price equals, or null. One push fires at most one target,
  // and only a push whose own quote line carries a price above 0 fires.
  std::unique_ptr<Packet> CheckPrice(const Packet& push);

  std::int32_t IDX = 0;
  std::u16string SHCODE;
  std::u16string DT;
  std::int32_t PRC = 0;
  std::u16string DT1;
  std::int32_t PRC1 = 0;
  std::int32_t firstFired = 0;
  std::int32_t secondFired = 0;
  std::unique_ptr<CPKT> quote;  // the last push applied
};

}  // namespace yul

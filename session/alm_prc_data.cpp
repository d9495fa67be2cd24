#include "session/alm_prc_data.h"

#include "platform/core/text_number.h"
#include "session/protocol.h"

namespace yul {
namespace {

std::unique_ptr<Packet> Notice(const std::u16string& code, std::int32_t price) {
  auto notice = std::make_unique<Packet>(gbn::kLocal);
  notice->AddIntValue(tag::IDX, gbn::kAlarmUpdate);
  notice->AddValue(tag::SHCODE, code);
  notice->AddIntValue(tag::PRC, price);
  return notice;
}

}  // namespace

void CAlmPrcData::ParseLine(std::u16string_view line) {
  const auto f = SplitFields(line);
  IDX = ToInt32(FieldAt(f, 0));
  SHCODE.assign(FieldAt(f, 1));
  DT.assign(FieldAt(f, 2));
  PRC = ToInt32(FieldAt(f, 3));
  DT1.assign(FieldAt(f, 4));
  PRC1 = ToInt32(FieldAt(f, 5));
}

void CAlmPrcData::UpdateFromPacket(const Packet& packet) {
  if (packet.GetValue(tag::SHCODE) != SHCODE) return;
  IDX = packet.GetIntValue(tag::SEQ, 0);
  DT = packet.GetValue(tag::DT, DT);
  PRC = packet.GetIntValue(tag::PRC, PRC);
  DT1 = packet.GetValue(tag::DT1, DT1);
  PRC1 = packet.GetIntValue(tag::PRC1, PRC1);
}

std::unique_ptr<Packet> CAlmPrcData::CheckPrice(const Packet& push) {
  if (firstFired && secondFired) return nullptr;
  // No master fallback here: a push without a line must not fire, and the
  // entry's quote is read by nothing else.
  if (!quote) {
    quote = std::make_unique<CPKT>();
    quote->code = push.GetValue(tag::STKCD);
  }
  const bool carriesPrice = quote->ParsePacket(push, nullptr);
  // A short, empty or malformed line reads as zeros or keeps the last
  // price: neither is a price reached now.
  if (!carriesPrice || quote->price <= 0) return nullptr;
  if (!firstFired && quote->price == PRC) {
    firstFired = 1;
    return Notice(SHCODE, PRC);
  }
  if (!secondFired && quote->price == PRC1) {
    secondFired = 1;
    return Notice(SHCODE, PRC1);
  }
  return nullptr;
}

}  // namespace yul

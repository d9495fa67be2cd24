#include "session/cpkt.h"

#include <array>
#include <cmath>

#include "platform/core/text_number.h"
#include "session/protocol.h"

namespace yul {
namespace {

constexpr std::size_t kLineFields = 26;
constexpr std::int32_t kPreOpenTime = 80000;
constexpr std::int32_t kSignUnchanged = 3;

// A fraction the lenient reader turned into inf or nan ("1e999", "nan") is
// no rate: read it as 0 like any other malformed number.
double ToFiniteDouble(std::u16string_view text) {
  // The usual "[-]digits[.digits]" of at most 15 digits is read here: an
  // exact integer divided by an exact power of ten is correctly rounded, so
  // the result equals the full reader's. Anything else goes to that reader.
  static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == u'-';
  if (negative) i = 1;
  std::int64_t mantissa = 0;
  int digits = 0;
  int decimals = -1;  // digits after the point; -1 before one is seen
  for (; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= u'0' && c <= u'9') {
      mantissa = mantissa * 10 + (c - u'0');
      if (++digits > 15) break;
      if (decimals >= 0) ++decimals;
    } else if (c == u'.' && decimals < 0 && digits > 0) {
      decimals = 0;
    } else {
      break;
    }
  }
  if (i == text.size() && digits > 0 && decimals != 0) {
    const double v = static_cast<double>(mantissa) / kTens[decimals < 0 ? 0 : decimals];
    return negative ? -v : v;
  }
  const double v = ToDouble(text);
  return std::isfinite(v) ? v : 0.0;
}

// The values of DATA, BTOT and STOT found in one pass over the packet's text,
// by the rules of Packet::ViewValue: the first opening tag, the first closing
// tag anywhere in the text, "" when the closing tag comes first.
struct PushValues {
  std::u16string_view data;
  bool btotFound = false;
  std::u16string_view btot;
  bool stotFound = false;
  std::u16string_view stot;
};

std::u16string TagText(std::u16string_view name, bool closing) {
  std::u16string t = closing ? u"</" : u"<";
  t += name;
  t += u'>';
  return t;
}

PushValues ReadPushValues(std::u16string_view text) {
  static const std::u16string kTags[6] = {TagText(tag::DATA, false), TagText(tag::DATA, true),
                                          TagText(tag::BTOT, false), TagText(tag::BTOT, true),
                                          TagText(tag::STOT, false), TagText(tag::STOT, true)};
  constexpr std::size_t npos = std::u16string_view::npos;
  std::size_t at[6] = {npos, npos, npos, npos, npos, npos};
  int missing = 6;
  // Every occurrence of a tag text starts with "<": visiting each "<" once
  // finds the first occurrence of all six.
  for (std::size_t i = text.find(u'<'); i != npos && missing > 0; i = text.find(u'<', i + 1)) {
    const std::u16string_view rest = text.substr(i);
    // Most tags are none of the six: tell by the first letter of the name.
    const std::size_t nameAt = rest.size() > 1 && rest[1] == u'/' ? 2 : 1;
    if (rest.size() <= nameAt) break;
    const char16_t first = rest[nameAt];
    if (first != kTags[0][1] && first != kTags[2][1] && first != kTags[4][1]) continue;
    for (int k = 0; k < 6; ++k) {
      if (at[k] == npos && rest.starts_with(kTags[k])) {
        at[k] = i;
        --missing;
      }
    }
  }
  const auto value = [&](int k, bool* found) -> std::u16string_view {
    *found = at[k] != npos && at[k + 1] != npos;
    if (!*found) return {};
    const std::size_t start = at[k] + kTags[k].size();
    if (at[k + 1] < start) return {};
    return text.substr(start, at[k + 1] - start);
  };
  PushValues v;
  bool dataFound = false;
  v.data = value(0, &dataFound);
  v.btot = value(2, &v.btotFound);
  v.stot = value(4, &v.stotFound);
  return v;
}

// Packet::GetIntValue with default 0 on a value already found.
std::int32_t IntValue(bool found, std::u16string_view value) {
  return found ? ToInt32IgnoringCommas(value) : 0;
}

}  // namespace

CPKT::CPKT(const Packet& packet, const StockMasterSource* master) {
  code = packet.GetValue(tag::STKCD);
  ParsePacket(packet, master);
}

bool CPKT::ParsePacket(const Packet& packet, const StockMasterSource* master) {
  // Every price push passes here: its three values are found in one pass.
  const PushValues v = ReadPushValues(packet.GetText());
  const bool read = ParseLine(v.data, u'|', master);
  totalBid = IntValue(v.btotFound, v.btot);
  totalAsk = IntValue(v.stotFound, v.stot);
  return read;
}

bool CPKT::ParseLine(std::u16string_view line, char16_t separator, const StockMasterSource* master) {
  if (line.empty()) {
    const Packet* entry = master ? master->FindMaster(code) : nullptr;
    if (entry == nullptr) return false;
    valid = 1;
    time = kPreOpenTime;
    sign = kSignUnchanged;
    change = 0;
    rate = 0;
    price = entry->GetIntValue(tag::KPRC, 0);
    open = high = low = 0;
    text5.clear();
    text7.clear();
    text9.clear();
    side.clear();
    text23.clear();
    tickVolume = dayVolume = value14 = sellVolume = value16 = buyVolume = value18 = 0;
    value19 = 0.0;
    value20 = 0;
    bestAsk = bestBid = price;
    value24 = 0;
    lineCode = code;
    return false;
  }

  // Split into the first 26 fields without building a list; the rest of the
  // line is ignored.
  if (line.front() == separator) line.remove_prefix(1);
  std::array<std::u16string_view, kLineFields> f;
  std::size_t count = 0;
  std::size_t pos = 0;
  while (count < kLineFields) {
    const std::size_t at = line.find(separator, pos);
    if (at == std::u16string_view::npos) {
      f[count++] = line.substr(pos);
      break;
    }
    f[count++] = line.substr(pos, at - pos);
    pos = at + 1;
  }
  valid = 0;
  if (count < kLineFields) return false;

  time = ToInt32(f[0]);
  sign = ToInt32(f[1]);
  change = ToInt32(f[2]);
  rate = ToFiniteDouble(f[3]);
  price = ToInt32(f[4]);
  text5.assign(f[5]);
  open = ToInt32(f[6]);
  text7.assign(f[7]);
  high = ToInt32(f[8]);
  text9.assign(f[9]);
  low = ToInt32(f[10]);
  side.assign(f[11]);
  tickVolume = ToInt32(f[12]);
  dayVolume = ToInt32(f[13]);
  value14 = ToInt32(f[14]);
  sellVolume = ToInt32(f[15]);
  value16 = ToInt32(f[16]);
  buyVolume = ToInt32(f[17]);
  value18 = ToInt32(f[18]);
  value19 = ToFiniteDouble(f[19]);
  value20 = ToInt32(f[20]);
  bestAsk = ToInt32(f[21]);
  bestBid = ToInt32(f[22]);
  text23.assign(f[23]);
  value24 = ToInt32(f[24]);
  lineCode.assign(f[25]);
  valid = 1;
  return true;
}

void CPKT::Copy(const CPKT& other) {
  if (this == &other) return;
  std::u16string own = std::move(code);
  *this = other;
  code = std::move(own);
}

}  // namespace yul

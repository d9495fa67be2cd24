// Packet::GetValue of five tags against finding the same tags with
// u16string_view::find and copying the value.
#include <array>
#include <string>
#include <string_view>

#include "bench/bench_ratio.h"
#include "session/packet.h"

namespace {

// A function-local static, built on the first call, so packet construction never falls inside a
// timed loop and both push benchmarks read one object.
const yul::Packet& PricePush() {
  static const yul::Packet p(
      u"<PKT><GBN>2002</GBN><RES>CPRC</RES><STKCD>005930</STKCD><DATA>093001|2|500|0.71|71200|"
      u"71300|71100|70800|1234567|88000000|</DATA><BTOT>123456</BTOT><STOT>234567</STOT></PKT>");
  return p;
}

// Longer than the push, with CPKT, DAY50 and other tags around the five that are read, so each
// find walks over more text.
const yul::Packet& ScanResult() {
  static const yul::Packet p(
      u"<PKT><GBN>3004</GBN><SHCODE>035720</SHCODE><HNAME>카카오게임즈</HNAME><MARKET>2</MARKET>"
      u"<CPKT>093001|2|500|0.71|45200|45300|45100|44800|1234567|88000000|</CPKT><DT>20261215093000</DT>"
      u"<PRC>45200</PRC><YUL_YMD>20261214</YUL_YMD><REGDT>20261201</REGDT><ST_YMD>20261101</ST_YMD>"
      u"<ED_YMD>20261215</ED_YMD><SOC>1</SOC><DAY50>20261215|45000|45500|44800|45200|1234567</DAY50>"
      u"<BTOT>1000</BTOT><STOT>2000</STOT></PKT>");
  return p;
}

// Each set names five tags that occur once in their packet; BTOT is in both.
constexpr std::array<std::u16string_view, 5> kPushTags = {u"RES", u"STKCD", u"DATA", u"BTOT", u"STOT"};
constexpr std::array<std::u16string_view, 5> kResultTags = {u"SHCODE", u"HNAME", u"CPKT", u"DT", u"BTOT"};

// Takes the text between the first open tag and the first close tag, the close searched from the
// text's start; a missing tag or a close before the open gives an empty string. For RES in the
// push, the open is at 20, start is 25, the close at 29, so the value is four characters.
std::u16string BaselineValue(std::u16string_view text, std::u16string_view open, std::u16string_view close) {
  const auto a = text.find(open);
  if (a == std::u16string_view::npos) return {};
  const auto start = a + open.size();
  const auto b = text.find(close);
  if (b == std::u16string_view::npos || b < start) return {};
  return std::u16string(text.substr(start, b - start));
}

template <std::size_t N>
void RunBaseline(benchmark::State& state, const yul::Packet& p, const std::array<std::u16string_view, N>& tags) {
  // Tag texts made once, outside the loop: the baseline does only the finds.
  std::array<std::u16string, N> opens, closes;
  for (std::size_t i = 0; i < N; ++i) {
    opens[i].append(u"<").append(tags[i]).append(u">");
    closes[i].append(u"</").append(tags[i]).append(u">");
  }
  for (auto _ : state) {
    for (std::size_t i = 0; i < N; ++i) {
      // Every lookup scans from the packet text's beginning and copies its value into a new
      // string.
      auto v = BaselineValue(p.GetText(), opens[i], closes[i]);
      benchmark::DoNotOptimize(v);
    }
  }
}

template <std::size_t N>
void RunGetValue(benchmark::State& state, const yul::Packet& p, const std::array<std::u16string_view, N>& tags) {
  for (auto _ : state) {
    for (auto t : tags) {
      // DoNotOptimize keeps each returned value in use, so the lookup is not dropped as dead code.
      auto v = p.GetValue(t);
      benchmark::DoNotOptimize(v);
    }
  }
}

// Each pair runs on the same packet and tag set, so only the way the values are found differs.
void BM_PushBaseline(benchmark::State& s) { RunBaseline(s, PricePush(), kPushTags); }
void BM_PushGetValue(benchmark::State& s) { RunGetValue(s, PricePush(), kPushTags); }
void BM_ResultBaseline(benchmark::State& s) { RunBaseline(s, ScanResult(), kResultTags); }
void BM_ResultGetValue(benchmark::State& s) { RunGetValue(s, ScanResult(), kResultTags); }
BENCHMARK(BM_PushBaseline);
BENCHMARK(BM_PushGetValue);
BENCHMARK(BM_ResultBaseline);
BENCHMARK(BM_ResultGetValue);

}  // namespace

// Each entry names a GetValue benchmark, the baseline it is set against, and 0.8 as the ratio
// figure for that pair.
int main(int argc, char** argv) {
  return yul::bench::RunWithRatios(argc, argv,
                                   {{"GetValue x5 on a 2002 price push", "BM_PushGetValue", "BM_PushBaseline", 0.8},
                                    {"GetValue x5 on a 3004 scan result", "BM_ResultGetValue", "BM_ResultBaseline", 0.8}});
}

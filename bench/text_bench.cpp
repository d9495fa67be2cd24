// UTF-8 -> UTF-16 decoding of typical packets against memcpy of the same bytes.
#include <cstring>
#include <string>

#include "bench/bench_ratio.h"
#include "platform/core/text.h"

namespace {

// Builds about 4 MiB of packet text once and times its UTF-8 to UTF-16 decoding against a plain
// memcpy of the same bytes, both reporting throughput over the input's byte count. TypicalStream
// repeats four push packets and then one result packet, whose Hangul name adds multibyte
// sequences, until the size is reached. It then cuts the stream to exactly `bytes`, so the last
// packet may end partway through. main prints the decoding-to-copy ratio line.
std::string TypicalStream(std::size_t bytes) {
  const std::string push =
      "<PKT><GBN>2002</GBN><RES>CPRC</RES><STKCD>005930</STKCD><DATA>093001|2|500|0.71|71200|"
      "71300|71100|70800|1234567|88000000|</DATA><BTOT>123456</BTOT><STOT>234567</STOT></PKT>";
  const std::string result =
      "<PKT><GBN>3004</GBN><SHCODE>035720</SHCODE><HNAME>카카오게임즈</HNAME><MARKET>2</MARKET>"
      "<DT>20261215093000</DT><PRC>45200</PRC></PKT>";
  std::string s;
  while (s.size() < bytes) {
    for (int i = 0; i < 4; ++i) s += push;
    s += result;
  }
  s.resize(bytes);
  return s;
}

const std::string& Input() {
  // 4 << 20 is 4,194,304 bytes, built on first use and shared by both benchmarks.
  static const std::string input = TypicalStream(4 << 20);
  return input;
}

void BM_MemcpyBaseline(benchmark::State& state) {
  const std::string& in = Input();
  std::string out(in.size(), '\0');
  for (auto _ : state) {
    std::memcpy(out.data(), in.data(), in.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}
BENCHMARK(BM_MemcpyBaseline);

void BM_Utf8ToUtf16(benchmark::State& state) {
  const std::string& in = Input();
  std::u16string out;
  // Valid UTF-8 never yields more UTF-16 units than bytes: a 4-byte sequence gives 2 units. So
  // this capacity is enough for the decoded output.
  out.reserve(in.size());
  for (auto _ : state) {
    // clear keeps the capacity, so each iteration times the decoding and not a reallocation.
    out.clear();
    yul::AppendUtf8ToUtf16(in, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}
BENCHMARK(BM_Utf8ToUtf16);

}  // namespace

int main(int argc, char** argv) {
  return yul::bench::RunWithRatios(
      argc, argv, {{"utf8->utf16 decoding vs memcpy (4 MiB)", "BM_Utf8ToUtf16", "BM_MemcpyBaseline", 0.1}});
}

// A scan-result record refreshed from a 2002 price push (quote parse, record
// update and today's candle) against parsing the same quote line into a plain
// array of integers.
#include <array>
#include <string>
#include <string_view>

#include "bench/bench_ratio.h"
#include "platform/core/text_number.h"
#include "session/kj_data.h"
#include "session/protocol.h"

namespace {

constexpr std::int64_t kAt10 = 1706662800;  // 2024-01-31 10:00 in Seoul

std::u16string Line(std::int32_t price) {
  return u"093001|2|500|0.71|" + yul::IntToText(price) +
         u"|0|70800|0|71500|0|70700|+|10|1234567|0|3000|0|4500|0|1.25|0|71300|71200|0|0|005930";
}

yul::Packet Push(std::int32_t price) {
  return yul::Packet(u"<PKT><GBN>2002</GBN><RES>CPRC</RES><STKCD>005930</STKCD><DATA>" + Line(price) +
                     u"</DATA><BTOT>123,456</BTOT><STOT>234,567</STOT></PKT>");
}

yul::Packet Result() {
  std::u16string day50;
  for (int i = 0; i < 50; ++i) {
    day50 += yul::IntToText(20240131 - i) + u"|70000|71000|69000|70500|" + yul::IntToText(1000000 + i) + u"\n";
  }
  return yul::Packet(u"<PKT><GBN>3007</GBN><SHCODE>005930</SHCODE><HNAME>삼성전자</HNAME><MARKET>1</MARKET>"
                     u"<PRC>70000</PRC><CPKT>" + Line(71000) + u"</CPKT><DAY50>" + day50 +
                     u"</DAY50><BTOT>1</BTOT><STOT>2</STOT></PKT>");
}

void BM_ParseLineBaseline(benchmark::State& state) {
  const std::u16string line = Line(71200);
  std::array<std::int32_t, 26> values{};
  for (auto _ : state) {
    std::u16string_view rest(line);
    for (std::size_t i = 0; i < values.size(); ++i) {
      const std::size_t at = rest.find(u'|');
      values[i] = yul::ToInt32(rest.substr(0, at));
      rest = at == std::u16string_view::npos ? std::u16string_view{} : rest.substr(at + 1);
    }
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ParseLineBaseline);

void BM_KJDataRefresh(benchmark::State& state) {
  setenv("TZ", "Asia/Seoul", 1);
  tzset();
  const yul::RecordContext context{nullptr, 20240131, kAt10};
  yul::CKJData record(Result(), context);
  // As a tile leaves it: ranges computed over the shown window.
  record.series->CalcRange(record.series->WindowEnd(), record.series->WindowStart());
  // Two prices in turn, so every push changes the record.
  const yul::Packet pushes[2] = {Push(71200), Push(71300)};
  std::size_t n = 0;
  for (auto _ : state) {
    record.UpdateQuote(pushes[n++ & 1], context);
    benchmark::DoNotOptimize(record.priceChanged);
  }
}
BENCHMARK(BM_KJDataRefresh);

}  // namespace

int main(int argc, char** argv) {
  return yul::bench::RunWithRatios(
      argc, argv, {{"CKJData refresh from a 2002 push vs line to ints", "BM_KJDataRefresh", "BM_ParseLineBaseline", 0.3}});
}

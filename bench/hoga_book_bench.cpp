// One order-book push on the peer fixture's book lines (parse, history,
// clearing, both fills and the changed set) against splitting the same lines
// into integers with ToInt32.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_ratio.h"
#include "market/model/hoga_book.h"
#include "market_model/book_fixture.h"
#include "platform/core/text_number.h"
#include "session/cpkt.h"
#include "session/protocol.h"

namespace {

// Loads the book fixture once and keeps the DATA field of each push as its own string, so the
// timed loops only read lines that are already in memory.
struct Lines {
  yul::test::BookFixture fixture = yul::test::LoadBookFixture();
  std::vector<std::u16string> data;
  Lines() {
    for (const yul::Packet& p : fixture.pushes) data.emplace_back(p.ViewValue(yul::tag::DATA));
  }
};

// This is a function-local static, so the fixture is loaded on the first call and shared by both
// benchmarks, outside any timed loop.
const Lines& Get() {
  static const Lines lines;
  return lines;
}

void BM_LineToIntsBaseline(benchmark::State& state) {
  const Lines& l = Get();
  // There are 44 fields per line. Once a line runs out, rest stays empty and each remaining field
  // is read from an empty view.
  std::array<std::int32_t, 44> values{};
  std::size_t n = 0;
  for (auto _ : state) {
    std::u16string_view rest(l.data[n++ % l.data.size()]);
    for (std::size_t i = 0; i < values.size(); ++i) {
      const std::size_t at = rest.find(u'|');
      values[i] = yul::ToInt32(rest.substr(0, at));
      rest = at == std::u16string_view::npos ? std::u16string_view{} : rest.substr(at + 1);
    }
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LineToIntsBaseline);

void BM_HogaPush(benchmark::State& state) {
  const Lines& l = Get();
  yul::HogaBook book;
  book.SetMaster(&l.fixture.master);
  yul::CPKT quote;
  // The quote comes from the snapshot's CPKT field, split on '|'. The master and the snapshot are
  // both set before any push line is applied.
  quote.ParseLine(l.fixture.snapshot.ViewValue(yul::tag::CPKT), u'|', nullptr);
  book.ApplySnapshot(l.fixture.snapshot, quote);
  std::size_t n = 0;
  for (auto _ : state) {
    // Every iteration applies its line to the same book, so the book's history carries over from
    // one iteration to the next.
    const yul::HogaChanges changes = book.ApplyPushLine(l.data[n++ % l.data.size()], quote);
    benchmark::DoNotOptimize(changes);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_HogaPush);

}  // namespace

int main(int argc, char** argv) {
  return yul::bench::RunWithRatios(
      argc, argv, {{"HOGA push (parse, history, fills, changes) vs line to ints", "BM_HogaPush", "BM_LineToIntsBaseline", 0.5}});
}

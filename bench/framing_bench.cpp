// The receive framing on a recorded stream of typical packets in 4096-byte
// reads (as the socket feeds it: PushAndCut), against a memchr scan for NUL
// over the same bytes: cutting the packets, and cutting them with each
// Packet's text made (and freed). The same with each packet refilled from a
// spent one through the recycler (and returned), against new packets. And one
// 8 MiB packet in 4096-byte reads against the same packet in one read.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "session/packet_recycler.h"
#include "session/receive_queue.h"

namespace {

constexpr std::size_t kRead = 4096;

// Appends every piece; plain appends keep the optimiser's string warnings quiet.
template <typename... T>
void Put(std::string& out, const T&... pieces) {
  (out.append(pieces), ...);
}
std::string N(unsigned v) { return std::to_string(v); }

std::string QuoteLine(std::mt19937& rng, const std::string& code) {
  const unsigned price = 1000 + rng() % 90000;
  std::string s;
  Put(s, "093001|2|", N(rng() % 900), "|0.71|", N(price), "||", N(price - 100), "||", N(price + 300), "||",
      N(price - 300), "|+|", N(rng() % 500), "|1234567|0|88000|0|77000|0|0.0|0|", N(price + 50), "|", N(price),
      "||0|", code);
  return s;
}

// A stream as the server sends it: mostly price pushes, order-book pushes,
// index pushes and now and then a scan result with its daily candles.
const std::string& RecordedStream() {
  static const std::string stream = [] {
    std::mt19937 rng(42);
    std::string out;
    const char* names[] = {"삼성전자", "현대차", "카카오게임즈", "셀트리온", "KODEX 200"};
    while (out.size() < (8u << 20)) {
      const std::string code = N(100000 + rng() % 900000);
      const unsigned kind = rng() % 20;
      if (kind < 13) {
        Put(out, "<PKT><GBN>2002</GBN><RES>CPRC</RES><STKCD>", code, "</STKCD><DATA>", QuoteLine(rng, code),
            "</DATA><BTOT>123456</BTOT><STOT>234567</STOT></PKT>");
      } else if (kind < 17) {
        Put(out, "<PKT><GBN>2002</GBN><RES>HOGA</RES><STKCD>", code, "</STKCD><DATA>093001");
        for (int k = 0; k < 40; ++k) Put(out, "|", N(50000 + rng() % 1000));
        Put(out, "|1000|2000|0</DATA></PKT>");
      } else if (kind < 19) {
        Put(out, "<PKT><GBN>2002</GBN><RES>JISU</RES><UPCODE>001</UPCODE><DATA>093001|2650.12</DATA></PKT>");
      } else {
        Put(out, "<PKT><GBN>3007</GBN><SHCODE>", code, "</SHCODE><HNAME>", std::string(names[rng() % 5]),
            "</HNAME><MARKET>1</MARKET><CPKT>", QuoteLine(rng, code), "</CPKT><DT>20240105093000</DT><DAY50>");
        for (unsigned d = 0; d < 50; ++d) Put(out, "2024010", N(d % 10), "|50000|50500|49500|50100|123456\n");
        Put(out, "</DAY50><BTOT>1000</BTOT><STOT>2000</STOT></PKT>");
      }
      out.push_back('\0');
    }
    return out;
  }();
  return stream;
}

const std::string& BigPacket() {
  static const std::string p = [] {
    std::string s = "<PKT><GBN>3002</GBN><DATA>";
    s.append(8u << 20, 'A');
    s.append("</DATA></PKT>");
    s.push_back('\0');
    return s;
  }();
  return p;
}

void BM_StreamMemchr(benchmark::State& state) {
  const std::string& s = RecordedStream();
  for (auto _ : state) {
    std::size_t nuls = 0;
    for (std::size_t at = 0; at < s.size(); at += kRead) {
      const char* p = s.data() + at;
      const char* end = s.data() + std::min(s.size(), at + kRead);
      while (p < end && (p = static_cast<const char*>(std::memchr(p, 0, static_cast<std::size_t>(end - p))))) {
        ++nuls;
        ++p;
      }
    }
    benchmark::DoNotOptimize(nuls);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.size()));
}

void BM_StreamCut(benchmark::State& state) {
  const std::string& s = RecordedStream();
  yul::CMyQueue q;
  for (auto _ : state) {
    q.Clear();
    std::size_t bytes = 0;
    for (std::size_t at = 0; at < s.size(); at += kRead) {
      q.PushAndCut(s.data() + at, std::min(kRead, s.size() - at), [&bytes](std::string_view b) { bytes += b.size(); });
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.size()));
}

void BM_StreamPop(benchmark::State& state) {
  const std::string& s = RecordedStream();
  yul::CMyQueue q;
  std::vector<std::unique_ptr<yul::Packet>> popped;
  for (auto _ : state) {
    q.Clear();
    std::size_t chars = 0;
    for (std::size_t at = 0; at < s.size(); at += kRead) {
      popped.clear();
      q.PushAndPopAll(s.data() + at, std::min(kRead, s.size() - at), popped);
      for (const auto& p : popped) chars += p->GetText().size();
    }
    benchmark::DoNotOptimize(chars);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.size()));
}

// As BM_StreamPop, with the packets made through the recycler and handed
// back once read, as the worker hands them back.
void BM_StreamPopRecycled(benchmark::State& state) {
  const std::string& s = RecordedStream();
  yul::CMyQueue q;
  yul::PacketRecycler recycler;
  yul::PacketRecycler::Returner returner(recycler);
  std::vector<std::unique_ptr<yul::Packet>> popped;
  for (auto _ : state) {
    q.Clear();
    std::size_t chars = 0;
    for (std::size_t at = 0; at < s.size(); at += kRead) {
      popped.clear();
      q.PushAndPopAll(s.data() + at, std::min(kRead, s.size() - at), popped, recycler);
      for (auto& p : popped) {
        chars += p->GetText().size();
        returner.Return(std::move(p));
      }
    }
    benchmark::DoNotOptimize(chars);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.size()));
}

void BigPacketIn(benchmark::State& state, std::size_t read) {
  const std::string& s = BigPacket();
  yul::CMyQueue q;
  for (auto _ : state) {
    q.Clear();
    std::size_t packets = 0;
    std::string_view v;
    // Push and Cut in both runs, so both copy the bytes into the buffer and
    // the comparison is of the scans alone.
    for (std::size_t at = 0; at < s.size(); at += read) {
      q.Push(s.data() + at, std::min(read, s.size() - at));
      while (q.Cut(v)) ++packets;
    }
    benchmark::DoNotOptimize(packets);
  }
}
void BM_BigPacketReads(benchmark::State& state) { BigPacketIn(state, kRead); }
void BM_BigPacketOneRead(benchmark::State& state) { BigPacketIn(state, BigPacket().size()); }

BENCHMARK(BM_StreamMemchr)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamCut)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamPop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamPopRecycled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BigPacketReads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BigPacketOneRead)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return yul::bench::RunWithRatios(
      argc, argv,
      {{"framing: cut packets vs memchr scan", "BM_StreamCut", "BM_StreamMemchr", 0.3},
       {"framing: cut + Packet text vs memchr scan", "BM_StreamPop", "BM_StreamMemchr", 0.1},
       {"framing: cut + recycled Packet vs new Packet", "BM_StreamPopRecycled", "BM_StreamPop", 1.0},
       {"framing: 8 MiB packet, 4096-byte reads vs one read", "BM_BigPacketReads", "BM_BigPacketOneRead", 2.0, false}});
}

// Storing a recorded chunk of 5,000 book records (and 2,500 trades) in the
// replay player: the time its lock (m_cs, which the 10 ms playback tick
// waits on) is held against the whole store, parsing included. The chunk is
// parsed outside the lock and only moved in under it.
#include <chrono>
#include <string>

#include "bench/bench_ratio.h"
#include "bench/null_player_surface.h"
#include "platform/core/headless_loop.h"
#include "platform/core/text_number.h"
#include "replay/core/player_core.h"
#include "replay/core/replay_chunk.h"
#include "session/data_manager.h"
#include "session/payload_decoder.h"
#include "support/identity_decoder.h"
#include "support/temp_dir.h"

namespace {

constexpr int kRecords = 5000;
constexpr int kTicks = 2500;

// A chunk as the replay data page sends it: records every 5 seconds from
// 08:00:00 with 20 asks and 20 bids each, trades every 3 seconds.
yul::Packet MakeChunk() {
  using yul::IntToText;
  std::u16string data;
  for (int i = 0; i < kRecords; ++i) {
    const int s = 8 * 3600 + 5 * i;
    const std::u16string t = IntToText(s / 3600 * 10000 + s / 60 % 60 * 100 + s % 60);
    const int price = 10000 + 50 * (i % 40);
    data += IntToText(i) + u"^" + t + u"^0^H^" + IntToText(price + 50) + u"^123456^" + IntToText(price) + u"^234567^";
    for (int k = 0; k < 20; ++k) {
      data += (k ? u"," : u"") + t + u"|" + IntToText(price + 50 * (k + 1)) + u"|" + IntToText(100 + 37 * k) + u"|0";
    }
    for (int k = 0; k < 20; ++k) data += u"," + t + u"|" + IntToText(price - 50 * k) + u"|0|" + IntToText(200 + 41 * k);
    data += u"\r\n";
  }
  std::u16string cdata;
  for (int i = 0; i < kTicks; ++i) {
    const int s = 9 * 3600 + 3 * i;
    const std::u16string t = IntToText(s / 3600 * 10000 + s / 60 % 60 * 100 + s % 60);
    cdata += t + u"^2^500^0.71^71200^^70800^^71500^^70700^+^10^1234567^0^3000^0^4500^0^19.5^0^71300^71200^^0^005930\r\n";
  }
  return yul::Packet(u"<PKT><GBN>3001</GBN><TYPE>HOGA</TYPE><IX>0</IX><ZIP>NO</ZIP><DATA>" + data + u"</DATA><CDATA>" +
                     cdata + u"</CDATA></PKT>");
}

struct Player {
  yul::test::TempDir dir;
  yul::HeadlessLoop loop;
  yul::CDataManager dm{dir.path()};
  yul::test::IdentityDecoder decoder;
  yul::CurlHttpClient http;
  yul::bench::NullPlayerSurface surface;
  yul::PlayerCore core{loop, dm, decoder, http, "http://127.0.0.1/", surface};
  yul::Packet chunk = MakeChunk();

  // Empties the stores as the player does (their byte count with them), so
  // each iteration stores into an empty day.
  void Clear() { core.Playback().Engine().ClearStores(); }
};

Player& Get() {
  static Player p;
  return p;
}

using Clock = std::chrono::steady_clock;

// The whole store: parsing the reply's lines and moving them in.
void BM_StoreWhole(benchmark::State& state) {
  Player& p = Get();
  for (auto _ : state) {
    const auto start = Clock::now();
    const bool stored = p.core.StoreChunk(yul::ReadReplayChunk(p.chunk, p.decoder));
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    p.Clear();
    // A refused store takes no time: the figure would be of nothing.
    if (!stored) {
      state.SkipWithError("the chunk was not stored");
      break;
    }
  }
}
BENCHMARK(BM_StoreWhole)->UseManualTime()->Unit(benchmark::kMillisecond);

// Only what happens under m_cs.
void BM_StoreLockHeld(benchmark::State& state) {
  Player& p = Get();
  for (auto _ : state) {
    yul::ReplayChunk chunk = yul::ReadReplayChunk(p.chunk, p.decoder);
    const auto start = Clock::now();
    const bool stored = p.core.StoreChunk(std::move(chunk));
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    p.Clear();
    if (!stored) {
      state.SkipWithError("the chunk was not stored");
      break;
    }
  }
}
BENCHMARK(BM_StoreLockHeld)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return yul::bench::RunWithRatios(
      argc, argv, {{"replay: m_cs held vs whole store of 5000 records", "BM_StoreLockHeld/manual_time",
                    "BM_StoreWhole/manual_time", 0.1, false}});
}

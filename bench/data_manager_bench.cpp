// Packets per second through the data manager: pushed onto the receive
// queue, taken by the worker, handed to a dispatcher under the dispatch mutex
// and parked on the done queue; against the same dispatcher called in a
// tight loop on the same packets. Both free the packets they handled.
//
// In two forms: packets built before the timed part on a thread that has
// ended, and packets built by the pushing thread during the run as the socket
// builds them: cut from the received bytes in 4096-byte reads and pushed one
// read at a time, either new packets or refilled through the data manager's
// recycler. The second form is where the threads meet in the allocator: the
// pushing thread allocates while the worker frees.
#include <semaphore>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_ratio.h"
#include "platform/core/text.h"
#include "platform/core/text_number.h"
#include "session/data_manager.h"
#include "session/protocol.h"
#include "session/receive_queue.h"

namespace {

constexpr int kBatch = 20000;

// Records what it got, as a test dispatcher does, and says when a whole
// batch is through.
class RecordingDispatcher final : public yul::IPacketDispatcher {
 public:
  struct Entry {
    std::int32_t code;
    std::u16string res;
    std::u16string stock;
  };
  void Expect(int count) {
    entries_.clear();
    entries_.reserve(static_cast<std::size_t>(count));
    expected_ = count;
  }
  void Dispatch(yul::Packet& packet) override {
    entries_.push_back({packet.Gbn(), packet.GetValue(yul::tag::RES), packet.GetValue(yul::tag::STKCD)});
    if (static_cast<int>(entries_.size()) == expected_) done_.release();
  }
  void Wait() { done_.acquire(); }

 private:
  std::vector<Entry> entries_;
  int expected_ = 0;
  std::binary_semaphore done_{0};
};

std::vector<std::unique_ptr<yul::Packet>> BuildBatch() {
  std::vector<std::unique_ptr<yul::Packet>> batch;
  batch.reserve(kBatch);
  for (int i = 0; i < kBatch; ++i) {
    const std::u16string code = yul::IntToText(100000 + i % 500);
    batch.push_back(std::make_unique<yul::Packet>(
        u"<PKT><GBN>2002</GBN><RES>CPRC</RES><STKCD>" + code +
        u"</STKCD><DATA>093001|2|500|0.71|71200|71300|71100|70800|1234567|88000000|</DATA>"
        u"<BTOT>123456</BTOT><STOT>234567</STOT></PKT>"));
  }
  return batch;
}

// Both runs get packets built on a thread of their own, as the socket's
// thread builds them in the program: the dispatching thread never finds them
// warm in its own cache, so neither run is favoured by where they were made.
std::vector<std::unique_ptr<yul::Packet>> MakeBatch() {
  std::vector<std::unique_ptr<yul::Packet>> batch;
  std::thread([&batch] { batch = BuildBatch(); }).join();
  return batch;
}

// The same pushes as the server sends them: UTF-8 and a NUL each.
const std::string& WireStream() {
  static const std::string wire = [] {
    std::string out;
    for (const auto& p : BuildBatch()) out += yul::Utf16ToUtf8(p->GetText()) + '\0';
    return out;
  }();
  return wire;
}
constexpr std::size_t kRead = 4096;

std::filesystem::path BenchFolder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "yul-dm-bench-XXXXXX").string();
    return std::filesystem::path(::mkdtemp(pattern.data()));
  }();
  return folder;
}

void BM_ThroughWorker(benchmark::State& state) {
  yul::CDataManager dm(BenchFolder());
  auto owned = std::make_unique<RecordingDispatcher>();
  RecordingDispatcher* recorder = owned.get();
  dm.SetDispatcher(std::move(owned));
  dm.StartWorker();
  for (auto _ : state) {
    state.PauseTiming();
    auto batch = MakeBatch();
    recorder->Expect(kBatch);
    state.ResumeTiming();
    for (auto& p : batch) dm.PushReceived(std::move(p));
    recorder->Wait();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_TightLoop(benchmark::State& state) {
  RecordingDispatcher recorder;
  for (auto _ : state) {
    state.PauseTiming();
    auto batch = MakeBatch();
    recorder.Expect(kBatch);
    state.ResumeTiming();
    for (auto& p : batch) recorder.Dispatch(*p);
    recorder.Wait();
    batch.clear();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}

// Built while pushing: `recycled` refills spent packets, else each is new.
void ThroughWorkerBuilding(benchmark::State& state, bool recycled) {
  const std::string& wire = WireStream();
  yul::CDataManager dm(BenchFolder());
  auto owned = std::make_unique<RecordingDispatcher>();
  RecordingDispatcher* recorder = owned.get();
  dm.SetDispatcher(std::move(owned));
  dm.StartWorker();
  yul::CMyQueue q;
  std::vector<std::unique_ptr<yul::Packet>> read;
  for (auto _ : state) {
    state.PauseTiming();
    recorder->Expect(kBatch);
    state.ResumeTiming();
    for (std::size_t at = 0; at < wire.size(); at += kRead) {
      const std::size_t n = std::min(kRead, wire.size() - at);
      if (recycled) {
        q.PushAndPopAll(wire.data() + at, n, read, dm.Recycler());
      } else {
        q.PushAndPopAll(wire.data() + at, n, read);
      }
      dm.PushReceived(read);
    }
    recorder->Wait();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
void BM_ThroughWorkerBuildingNew(benchmark::State& state) { ThroughWorkerBuilding(state, false); }
void BM_ThroughWorkerBuildingRecycled(benchmark::State& state) { ThroughWorkerBuilding(state, true); }

void BM_TightLoopBuilding(benchmark::State& state) {
  const std::string& wire = WireStream();
  RecordingDispatcher recorder;
  yul::CMyQueue q;
  std::vector<std::unique_ptr<yul::Packet>> read;
  for (auto _ : state) {
    state.PauseTiming();
    recorder.Expect(kBatch);
    state.ResumeTiming();
    for (std::size_t at = 0; at < wire.size(); at += kRead) {
      q.PushAndPopAll(wire.data() + at, std::min(kRead, wire.size() - at), read);
      for (const auto& p : read) recorder.Dispatch(*p);
      read.clear();
    }
    recorder.Wait();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}

BENCHMARK(BM_ThroughWorker)->UseRealTime()->MinTime(1.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TightLoop)->UseRealTime()->MinTime(1.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThroughWorkerBuildingNew)->UseRealTime()->MinTime(1.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThroughWorkerBuildingRecycled)->UseRealTime()->MinTime(1.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TightLoopBuilding)->UseRealTime()->MinTime(1.0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const int rc = yul::bench::RunWithRatios(argc, argv,
                                           {{"2002 pushes: push -> worker -> dispatcher vs tight loop",
                                             "BM_ThroughWorker/min_time:1.000/real_time",
                                             "BM_TightLoop/min_time:1.000/real_time", 0.5},
                                            {"2002 pushes built while pushing, new packets",
                                             "BM_ThroughWorkerBuildingNew/min_time:1.000/real_time",
                                             "BM_TightLoopBuilding/min_time:1.000/real_time", 0.5},
                                            {"2002 pushes built while pushing, recycled",
                                             "BM_ThroughWorkerBuildingRecycled/min_time:1.000/real_time",
                                             "BM_TightLoopBuilding/min_time:1.000/real_time", 0.5}});
  std::error_code ec;
  std::filesystem::remove_all(BenchFolder(), ec);
  return rc;
}

// The download of a day's first chunk against the local test peer's replay
// data page, on a headless loop: what is sent, what comes back, and every
// way it can fail.

#include "replay/core/replay_download.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/core/headless_loop.h"
#include "platform/core/page_url.h"
#include "replay/core/player_core.h"
#include "replay/core/replay_chunk.h"
#include "replay_core/replay_fixture.h"
#include "session/protocol.h"
#include "session/wire_test_support.h"
#include "support/message_recorder.h"

namespace yul {
namespace {

using namespace std::chrono_literals;
// How long Wait runs the loop for a result before it gives up and returns null.
constexpr auto kLimit = 20s;

// Blocks are 1023 bytes. An announced 10230 bytes gives a total of 10: 1023 bytes read give 1
// done, 10229 give 9, yet the whole 10230 give 8. With no usable length the total is 1000: 999
// blocks read give 999, exactly 1000 give 998 and 1001 give 999. A length beyond the int32 range
// in blocks caps the total at 2147483647.
TEST(DownloadUnits, BlocksOfTheAnnouncedLengthOr1000) {
  struct Case {
    std::size_t bytes;
    std::int64_t announced;
    DownloadProgress want;
  };
  for (const Case& c : {Case{0, -1, {1000, 0}}, Case{0, 0, {1000, 0}}, Case{5000, 0, {1000, 4}},
                        Case{1022, 10230, {10, 0}}, Case{1023, 10230, {10, 1}}, Case{10229, 10230, {10, 9}},
                        Case{10230, 10230, {10, 8}}, Case{500, 500, {1, 0}}, Case{1023 * 999, -1, {1000, 999}},
                        Case{1023 * 1000, -1, {1000, 998}}, Case{1023 * 1001, -1, {1000, 999}},
                        Case{std::size_t{5} << 30, std::int64_t{1} << 50, {2147483647, 5248005}}}) {
    EXPECT_EQ(ProgressUnits(c.bytes, c.announced), c.want) << c.bytes << " of " << c.announced;
  }
}

// MakeFirstChunkRequest supplies the market, the date and htime 080000. The form keeps its fields
// in the order shcode, market, ymd, htime and writes each value exactly as given, '&' and '='
// included.
TEST(DownloadForm, ValuesGoInUnchangedAndInOrder) {
  Packet request = PlayerCore::MakeFirstChunkRequest(u"00&59=30", u"1", u"20240104");
  EXPECT_EQ(ReplayDataForm(request), "shcode=00&59=30&market=1&ymd=20240104&htime=080000");
  // A packet with only a code still writes all four fields, with the missing ones empty, and the
  // Korean code goes out as its UTF-8 bytes.
  Packet korean(gbn::kReplayData);
  korean.AddValue(tag::SHCODE, u"가");
  EXPECT_EQ(ReplayDataForm(korean), "shcode=\xEA\xB0\x80&market=&ymd=&htime=");
}

class ReplayDownloadTest : public ::testing::Test {
 protected:
  // Every test needs the peer process up, and it registers the recorder as the window that results
  // and progress are posted to.
  void SetUp() override {
    ASSERT_TRUE(peer_.ok());
    window_ = loop_.Register(&got_);
  }
  void TearDown() override { loop_.Unregister(window_); }

  std::string Url() const { return PageUrl("http://127.0.0.1:" + std::to_string(peer_.httpPort()), kReplayDataPage); }
  void Mode(const std::string& mode) { ASSERT_EQ(peer_.Get("/_replay/mode?set=" + mode), mode); }
  Packet Request(std::u16string_view ymd = u"20240104") const {
    return PlayerCore::MakeFirstChunkRequest(test::FixtureMaster().ViewValue(tag::SHCODE), u"1", ymd);
  }
  // The result of transfer `number`, once it is posted.
  DownloadResult* Wait(std::uint64_t number) {
    DownloadResult* found = nullptr;
    // Runs the loop until a result message whose wParam is the transfer number has been recorded.
    // Each pass rescans every recorded message, and Wait returns null if kLimit passes first.
    loop_.RunUntil(
        [&] {
          for (std::size_t i = 0; i < got_.Count(); ++i) {
            const auto& g = got_.got[i];
            if (g.code == ReplayDownload::kResultMessage && g.wParam == number) found = g.Payload<DownloadResult>();
          }
          return found != nullptr;
        },
        kLimit);
    return found;
  }

  test::PeerProcess peer_{std::vector<std::string>{"--date", "20240105"}};
  HeadlessLoop loop_;
  test::MessageRecorder got_;
  WindowHandle window_ = kNoWindow;
  CurlHttpClient http_;
  // The 1 s value is the low-speed time that ends the stall case quickly; the cancel test raises
  // it to 60 s.
  DownloadSettings settings_{std::chrono::milliseconds(2000), std::chrono::milliseconds(20000), 1,
                             std::chrono::seconds(1), std::size_t{64} << 20};
};

TEST_F(ReplayDownloadTest, AChunkWithItsProgress) {
  ReplayDownload download(http_, loop_, settings_);
  const std::uint64_t n = download.Start(Request(), Url(), window_);
  DownloadResult* r = Wait(n);
  ASSERT_NE(r, nullptr);
  ASSERT_NE(r->packet, nullptr) << static_cast<int>(r->error);
  EXPECT_TRUE(download.IsCurrent(n));
  test::IdentityDecoder decoder;
  const ReplayChunk chunk = ReadReplayChunk(*r->packet, decoder);
  // The page's own count of what it answered.
  const std::string log = peer_.Get("/_replay/log");
  // The peer logs the records and ticks it answered and the form body it received, so the counts
  // read back from the chunk and the sent form can be matched against that log.
  EXPECT_NE(log.find("\"records\": " + std::to_string(chunk.lines)), std::string::npos) << log.substr(0, 300);
  EXPECT_NE(log.find("\"ticks\": " + std::to_string(chunk.ticks.size())), std::string::npos);
  EXPECT_NE(log.find("\"body\": \"shcode=496677&market=1&ymd=20240104&htime=080000\""), std::string::npos) << log;
  EXPECT_GT(chunk.lines, 1000);
  EXPECT_EQ(chunk.records.front().time, 80000);
  EXPECT_EQ(r->packet->ViewValue(tag::IX), u"0");
  // Progress was told, measured against the announced length.
  EXPECT_GE(got_.Count(ReplayDownload::kProgressMessage), 1u);
  const DownloadProgress p = download.LatestProgress();
  const std::size_t bytes = Utf16ToUtf8(r->packet->GetText()).size();
  // The test takes the packet text's UTF-8 size as the announced length, so the total is that size
  // in 1023-byte blocks rounded up (2047 bytes give 3). Done may end up two below the total, as
  // the 10230-byte case above shows.
  EXPECT_EQ(p.total, static_cast<std::int32_t>((bytes + 1022) / 1023));
  EXPECT_GE(p.done, p.total - 2);
}

TEST_F(ReplayDownloadTest, FailuresGiveNoPacket) {
  struct Case {
    const char* mode;
    HttpError error;
  };
  // Each failure still reaches the window as a result with no packet. A 404 carries no transport
  // error but does carry its status; a stall ends as a timeout, a cut body as a transport error,
  // and an oversized one as too large.
  for (const Case& c : {Case{"404", HttpError::kNone}, Case{"stall", HttpError::kTimeout},
                        Case{"cut", HttpError::kTransport}, Case{"oversized", HttpError::kTooLarge}}) {
    Mode(c.mode);
    got_.Clear();
    ReplayDownload download(http_, loop_, settings_);
    const auto start = std::chrono::steady_clock::now();
    DownloadResult* r = Wait(download.Start(Request(), Url(), window_));
    ASSERT_NE(r, nullptr) << c.mode;
    EXPECT_EQ(r->packet, nullptr) << c.mode;
    EXPECT_EQ(r->error, c.error) << c.mode;
    if (std::string(c.mode) == "404") {
      EXPECT_EQ(r->status, 404);
    }
    // The stall ends by the low-speed limit (1 s here), not by the server.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 15s) << c.mode;
  }
  got_.Clear();
  ReplayDownload download(http_, loop_, settings_);
  // Port 1 on the loopback refuses the connection, and that also reports a transport error.
  DownloadResult* refused = Wait(download.Start(Request(), "http://127.0.0.1:1/kj2_hoga_data.aspx", window_));
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(refused->packet, nullptr);
  EXPECT_EQ(refused->error, HttpError::kTransport);
}

TEST_F(ReplayDownloadTest, UnusualButWholeReplies) {
  // No length: the close ends the body, measured against 1000 blocks.
  Mode("no-length");
  {
    got_.Clear();
    ReplayDownload download(http_, loop_, settings_);
    DownloadResult* r = Wait(download.Start(Request(), Url(), window_));
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->packet, nullptr);
    EXPECT_EQ(download.LatestProgress().total, 1000);
    EXPECT_NE(r->packet->ViewValue(tag::CDATA).size(), 0u);
  }
  // "%" of the text becomes "％".
  Mode("percent");
  {
    got_.Clear();
    ReplayDownload download(http_, loop_, settings_);
    DownloadResult* r = Wait(download.Start(Request(), Url(), window_));
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->packet, nullptr);
    EXPECT_EQ(r->packet->GetText().find(u'%'), std::u16string::npos);
    EXPECT_NE(r->packet->GetText().find(u"^％^"), std::u16string::npos);
  }
  // A character across the first 1023-byte block decodes whole.
  Mode("split");
  {
    got_.Clear();
    ReplayDownload download(http_, loop_, settings_);
    DownloadResult* r = Wait(download.Start(Request(), Url(), window_));
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->packet, nullptr);
    const std::u16string note = r->packet->GetValue(u"NOTE");
    ASSERT_GE(note.size(), 3u);
    EXPECT_EQ(note.substr(note.size() - 3), u"가나다");
  }
}

TEST_F(ReplayDownloadTest, ACancelOrANewStartDropsTheOldTransferPromptly) {
  Mode("stall");
  // The low-speed time is raised to 60 s so the stalled transfer cannot end by itself; only the
  // cancel from the second Start can end it within the 5 s checked below.
  DownloadSettings slowLimit = settings_;
  slowLimit.lowSpeedTime = std::chrono::seconds(60);
  ReplayDownload download(http_, loop_, slowLimit);
  const std::uint64_t first = download.Start(Request(), Url(), window_);
  // Running the loop for 300 ms gets the first transfer under way before it is replaced.
  loop_.RunUntil([] { return false; }, 300ms);
  const auto start = std::chrono::steady_clock::now();
  Mode("normal");
  const std::uint64_t second = download.Start(Request(), Url(), window_);
  // A new Start makes the older number stale at once. The old transfer still posts its own result,
  // marked cancelled and without a packet.
  EXPECT_FALSE(download.IsCurrent(first));
  DownloadResult* old = Wait(first);
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old->packet, nullptr);
  EXPECT_EQ(old->error, HttpError::kCancelled);
  DownloadResult* fresh = Wait(second);
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh->packet, nullptr);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);

  Mode("stall");
  const std::uint64_t third = download.Start(Request(), Url(), window_);
  loop_.RunUntil([] { return false; }, 300ms);
  const auto stopAt = std::chrono::steady_clock::now();
  download.Stop();  // the frame closes: joined at once, not after the stall
  EXPECT_LT(std::chrono::steady_clock::now() - stopAt, 5s);
  // After Stop the stalled transfer is no longer current and no transfer is running.
  EXPECT_FALSE(download.IsCurrent(third));
  EXPECT_FALSE(download.IsRunning());
}

}  // namespace
}  // namespace yul

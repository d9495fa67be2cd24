/*
 * Exercises CurlHttpClient against one local peer process whose JSON route table gives each path a
 * fixed reply, an echo of the request, a delay, a stall, a cut-off transfer or a body without a
 * length. Each test builds an HttpRequest through Get, sends it with Request or Download, and
 * checks the HttpResult's status, body, error kind and detail. Request counts any HTTP status as a
 * reply. Download also writes to a file descriptor, so its cases check how much the file holds
 * after each outcome. The peer is shared by every test, so it is created before the first and
 * deleted after the last.
 */
#include "platform/core/http_client.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "updater/peer_process.h"

namespace yul {
namespace {

using test::PeerProcess;
using test::ReadFile;
using test::TempDir;

// One peer for the whole suite, with plain routes for every case.
class HttpClientTest : public ::testing::Test {
 protected:
  // Runs once before the first test. Worked sizes: /big repeats 10 bytes 100000 times for
  // 1,000,000 bytes; /cut would give 1000 bytes but stops after 500; /unannounced gives 50,000
  // bytes with no length header.
  static void SetUpTestSuite() {
    peer_ = new PeerProcess(R"({"routes": {
      "/echo": {"echo": true},
      "/text": {"body": "hello 안녕"},
      "/missing": {"status": 404, "body": "no such page"},
      "/big": {"body": "0123456789", "repeat": 100000},
      "/cut": {"body": "0123456789", "repeat": 100, "cut_after": 500},
      "/slow": {"body": "late", "delay": 3},
      "/stall": {"body": "late", "stall": 30},
      "/unannounced": {"body": "0123456789", "repeat": 5000, "no_length": true},
      "/moved": {"status": 302, "headers": {"Location": "http://127.0.0.1:1/elsewhere"}, "body": "moved"}
    }})");
  }
  static void TearDownTestSuite() {
    delete peer_;
    peer_ = nullptr;
  }
  // The path is appended to base() unchanged, with no separator added, so callers pass "echo"
  // while the route keys read "/echo".
  static HttpRequest Get(const std::string& path) {
    HttpRequest r;
    r.url = peer_->base() + path;
    return r;
  }
  // Static so every test reaches the one peer; http_ is a fresh client per test.
  static PeerProcess* peer_;
  CurlHttpClient http_;
};

PeerProcess* HttpClientTest::peer_ = nullptr;

TEST_F(HttpClientTest, RequestCarriesMethodAgentHeadersAndBody) {
  // A positive port shows the peer actually started before any request is made.
  ASSERT_GT(peer_->port(), 0);
  HttpRequest post = Get("echo");
  post.method = "POST";
  post.headers = {"Content-Type: application/x-www-form-urlencoded", "X-Test: 1"};
  post.body = "id=a%20b&pwd=demo";
  const HttpResult r = http_.Request(post);
  ASSERT_TRUE(r.ok()) << r.detail;
  EXPECT_EQ(r.status, 200);
  EXPECT_NE(r.body.find("\"method\": \"POST\""), std::string::npos) << r.body;
  // No User-Agent is set on the request, so this value comes from the client's own default.
  EXPECT_NE(r.body.find("\"User-Agent\": \"KJ SESSION\""), std::string::npos) << r.body;
  EXPECT_NE(r.body.find("\"X-Test\": \"1\""), std::string::npos) << r.body;
  EXPECT_NE(r.body.find("\"body\": \"id=a%20b&pwd=demo\""), std::string::npos) << r.body;
  // The echoed request must not contain an Expect header anywhere.
  EXPECT_EQ(r.body.find("Expect"), std::string::npos) << r.body;

  const HttpResult get = http_.Request(Get("text"));
  EXPECT_TRUE(get.ok());
  // The UTF-8 bytes of the body come back unchanged in the std::string.
  EXPECT_EQ(get.body, "hello 안녕");
}

// A 404 and a 302 both count as ok(). The 302's Location points at port 1 on loopback, so the body
// "moved" arriving shows the redirect was not followed.
TEST_F(HttpClientTest, AnyStatusIsAReplyButRedirectsAreNotFollowed) {
  const HttpResult missing = http_.Request(Get("missing"));
  EXPECT_TRUE(missing.ok());
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(missing.body, "no such page");
  const HttpResult moved = http_.Request(Get("moved"));
  EXPECT_TRUE(moved.ok());
  EXPECT_EQ(moved.status, 302);
  EXPECT_EQ(moved.body, "moved");
}

// Each failing request must map to exactly one HttpError and carry a non-empty detail naming what
// went wrong.
TEST_F(HttpClientTest, FailuresAreNamed) {
  struct Case {
    const char* name;
    HttpRequest request;
    HttpError error;
  };
  HttpRequest capped = Get("big");
  // 4096 bytes against the 1,000,000-byte reply of /big.
  capped.maxReplySize = 4096;
  HttpRequest slow = Get("slow");
  slow.totalTimeout = std::chrono::milliseconds(300);
  // Port 1 on loopback, which the case expects to refuse the connection and end in kTransport.
  HttpRequest refused;
  refused.url = "http://127.0.0.1:1/";
  HttpRequest file;
  file.url = "file:///etc/passwd";
  HttpRequest header = Get("echo");
  // A CR LF smuggled into the URL must be rejected as kBadRequest instead of reaching the server
  // as an extra header line.
  header.url += "\r\nX-Injected: 1";
  const std::vector<Case> cases = {
      {"size cap", capped, HttpError::kTooLarge},
      {"cut transfer", Get("cut"), HttpError::kTransport},
      {"total time", slow, HttpError::kTimeout},
      {"refused", refused, HttpError::kTransport},
      {"other scheme", file, HttpError::kBadRequest},
      {"line break in URL", header, HttpError::kBadRequest},
  };
  for (const Case& c : cases) {
    const HttpResult r = http_.Request(c.request);
    EXPECT_EQ(r.error, c.error) << c.name << ": " << r.detail;
    EXPECT_FALSE(r.detail.empty()) << c.name;
  }
  // The same route without a cap succeeds with all 1,000,000 bytes, so the capped case failed only
  // because of its cap.
  const HttpResult whole = http_.Request(Get("big"));
  EXPECT_TRUE(whole.ok());
  EXPECT_EQ(whole.body.size(), 1000000u);
}

// The callback receives the bytes so far and the announced length, which is -1 when the reply
// gives none. The counts must never go down, and the last call must report the whole body.
TEST_F(HttpClientTest, ProgressSeesTheBytesAndTheAnnouncedLength) {
  struct Case {
    const char* path;
    std::size_t size;
    std::int64_t announced;
  };
  for (const Case& c : {Case{"big", 1000000, 1000000}, Case{"unannounced", 50000, -1}}) {
    std::vector<std::pair<std::size_t, std::int64_t>> calls;
    HttpRequest r = Get(c.path);
    r.progress = [&calls](std::size_t bytes, std::int64_t announced) {
      calls.emplace_back(bytes, announced);
      // Returning true lets the transfer continue.
      return true;
    };
    const HttpResult result = http_.Request(r);
    ASSERT_TRUE(result.ok()) << c.path << ": " << result.detail;
    EXPECT_EQ(result.body.size(), c.size) << c.path;
    ASSERT_FALSE(calls.empty()) << c.path;
    for (std::size_t i = 1; i < calls.size(); ++i) EXPECT_LE(calls[i - 1].first, calls[i].first) << c.path;
    EXPECT_EQ(calls.back().first, c.size) << c.path;
    EXPECT_EQ(calls.back().second, c.announced) << c.path;
  }
}

// A stalled server is left by the low-speed limit or by the caller's
// cancel, long before it would answer (30 s).
TEST_F(HttpClientTest, AStallEndsByTheLowSpeedLimitOrACancel) {
  HttpRequest slow = Get("stall");
  // At least 1 byte per second over 1 second, so the 30 s stall ends as kTimeout well inside the
  // 10 s bound.
  slow.lowSpeedLimit = 1;
  slow.lowSpeedTime = std::chrono::seconds(1);
  auto start = std::chrono::steady_clock::now();
  HttpResult r = http_.Request(slow);
  EXPECT_EQ(r.error, HttpError::kTimeout) << r.detail;
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));

  HttpRequest cancelled = Get("stall");
  start = std::chrono::steady_clock::now();
  const auto cancelAt = start + std::chrono::milliseconds(300);
  // Returns false once 300 ms have passed. Because the stalled route sends nothing, cancelling
  // this early needs the callback to be called even while no bytes arrive.
  cancelled.progress = [cancelAt](std::size_t, std::int64_t) { return std::chrono::steady_clock::now() < cancelAt; };
  r = http_.Request(cancelled);
  EXPECT_EQ(r.error, HttpError::kCancelled) << r.detail;
  EXPECT_EQ(r.detail, "cancelled");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// Only a successful 200 leaves a whole body in the file. Every failure case gives an upper bound
// on the bytes the file may hold instead.
TEST_F(HttpClientTest, DownloadWritesOnlyAComplete200Body) {
  TempDir dir;
  struct Case {
    const char* name;
    HttpRequest request;
    HttpError error;
    std::size_t written;  // bytes the file may hold afterwards (upper bound)
  };
  HttpRequest capped = Get("big");
  // With a cap of 1000, no more than 1000 bytes may reach the file.
  capped.maxReplySize = 1000;
  const std::vector<Case> cases = {
      {"whole", Get("big"), HttpError::kNone, 1000000},
      {"404", Get("missing"), HttpError::kStatus, 0},
      {"302", Get("moved"), HttpError::kStatus, 0},
      {"cut", Get("cut"), HttpError::kTransport, 500},
      {"cap", capped, HttpError::kTooLarge, 1000},
  };
  for (const Case& c : cases) {
    const auto path = dir.path() / c.name;
    // O_TRUNC gives each case, named after its file, an empty start.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const HttpResult r = http_.Download(c.request, fd);
    ::close(fd);
    EXPECT_EQ(r.error, c.error) << c.name << ": " << r.detail;
    const std::string content = ReadFile(path);
    if (c.error == HttpError::kNone) {
      EXPECT_EQ(content.size(), c.written) << c.name;
    } else {
      EXPECT_LE(content.size(), c.written) << c.name;
    }
  }
  // A file that cannot take the bytes.
  const int readOnly = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  // /dev/null opened read-only cannot take the bytes, so the download ends as kWrite; a descriptor
  // of -1 does the same.
  EXPECT_EQ(http_.Download(Get("text"), readOnly).error, HttpError::kWrite);
  ::close(readOnly);
  EXPECT_EQ(http_.Download(Get("text"), -1).error, HttpError::kWrite);
}

}  // namespace
}  // namespace yul

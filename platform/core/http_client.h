#pragma once
// Blocking HTTP exchanges (web login, replay data, the updater's list and
// archives). Callers hold an IHttpClient so tests can swap the transport;
// CurlHttpClient is the real one. Every exchange is bounded: connect time,
// total time and reply size. Redirects are not followed, and only http and
// https are spoken, so a reply cannot send a caller to another host or scheme.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace yul {

struct HttpRequest {
  std::string method = "GET";  // "GET", "POST", or any other verb
  std::string url;
  std::vector<std::string> headers;  // "Name: value"
  std::string body;                  // sent when not empty (or when the method is POST)
  std::string userAgent = "KJ SESSION";
  std::chrono::milliseconds connectTimeout{10000};
  std::chrono::milliseconds totalTimeout{60000};
  std::size_t maxReplySize = 16u << 20;  // bytes of body; more fails the exchange
  // Called on the exchange's thread as the body arrives, and about once a
  // second while nothing does: the body bytes so far and the length the
  // reply announced (-1 while none is known). Returning false cancels the
  // exchange (kCancelled).
  std::function<bool(std::size_t bytes, std::int64_t announced)> progress;
  // A transfer slower than lowSpeedLimit bytes per second for lowSpeedTime
  // is abandoned (kTimeout); 0 for either: no such limit.
  long lowSpeedLimit = 0;
  std::chrono::seconds lowSpeedTime{0};
};

enum class HttpError {
  kNone,        // a complete reply arrived (Request: any status; Download: status 200)
  kBadRequest,  // the URL or method could not be used (malformed, other scheme)
  kTransport,   // no connection, reset, or the body ended before its announced length
  kTimeout,     // connect or total time ran out, or the transfer fell below the low speed
  kTooLarge,    // the body passed maxReplySize
  kStatus,      // Download only: a status other than 200 (nothing was written)
  kWrite,       // Download only: the file could not be written
  kCancelled,   // the progress callback asked to stop
};

struct HttpResult {
  HttpError error = HttpError::kNone;
  long status = 0;     // the reply's status when one arrived
  std::string body;    // Request only; what arrived (complete only when error is kNone)
  std::string detail;  // a readable reason when error is not kNone
  std::size_t bytes = 0;  // body bytes received (Download: written)

  bool ok() const { return error == HttpError::kNone; }
};

class IHttpClient {
 public:
  virtual ~IHttpClient() = default;
  // The whole reply body in memory. Any status counts as a reply; the caller
  // judges it.
  virtual HttpResult Request(const HttpRequest& request) = 0;
  // Streams the body of a 200 reply to `fd` (written from its current
  // position, not closed). Fails on another status (writing nothing), on a
  // broken or timed-out transfer, on a write error and past the size cap.
  virtual HttpResult Download(const HttpRequest& request, int fd) = 0;
};

class CurlHttpClient final : public IHttpClient {
 public:
  CurlHttpClient();
  HttpResult Request(const HttpRequest& request) override;
  HttpResult Download(const HttpRequest& request, int fd) override;
  // false when the library could not be set up; every exchange then fails.
  bool ready() const { return ready_; }

 private:
  bool ready_ = false;
};

}  // namespace yul

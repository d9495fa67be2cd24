#pragma once
// Blocking HTTP exchanges (web login, replay data, the updater's list and
// archives). Callers hold an IHttpClient so tests can swap the transport;
// CurlHttpClient is the real one. Every exchange is bounded: connect time,
// total time and reply size. Redirects are not followed, and only http and
// https are spoken, so a reply cannot send a caller to another host or scheme.

#include <chrono>
#include <cstddef>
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
};

enum class HttpError {
  kNone,        // a complete reply arrived (Request: any status; Download: status 200)
  kBadRequest,  // the URL or method could not be used (malformed, other scheme)
  kTransport,   // no connection, reset, or the body ended before its announced length
  kTimeout,     // connect or total time ran out
  kTooLarge,    // the body passed maxReplySize
  kStatus,      // Download only: a status other than 200 (nothing was written)
  kWrite,       // Download only: the file could not be written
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

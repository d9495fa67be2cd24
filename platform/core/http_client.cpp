/*
 * Runs one HTTP transfer synchronously with libcurl's easy interface, either into a string
 * (Request) or into an open file descriptor (Download). Perform checks the request, sets the
 * options and runs curl_easy_perform; OnData and OnProgress share a Transfer with it through
 * curl's user pointer and record in Transfer::abort why they stopped the transfer. After a failed
 * transfer that recorded reason wins over curl's own code. Downloads accept only status 200,
 * checked both at the first data and after the transfer.
 */
#include "platform/core/http_client.h"

#include <curl/curl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace yul {
namespace {

// call_once runs the library's global setup once even when several threads call first; a failure
// is kept, and every later Perform reports kTransport.
bool GlobalInit() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  return ok;
}

// The user's proxy settings stay in force, but nothing meant for this machine
// itself is sent through a proxy.
std::string NoProxyList() {
  std::string list;
  for (const char* name : {"no_proxy", "NO_PROXY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      list = value;
      break;
    }
  }
  if (list == "*") return list;
  if (!list.empty()) list += ',';
  list += "localhost,127.0.0.1,::1";
  return list;
}

// Lives on Perform's stack for the length of curl_easy_perform. A Request sets body, a Download
// sets fd; cap is the request's maxReplySize.
struct Transfer {
  CURL* curl = nullptr;
  std::size_t cap = 0;
  std::size_t bytes = 0;
  std::string* body = nullptr;  // Request
  int fd = -1;                  // Download
  HttpError abort = HttpError::kNone;
  int writeErrno = 0;
  const std::function<bool(std::size_t, std::int64_t)>* progress = nullptr;
};

// The caller's function returns true to go on; on false, abort records kCancelled and the non-zero
// return makes curl end the transfer. A length the server did not announce is passed as -1.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  curl_off_t announced = -1;
  if (curl_easy_getinfo(t->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) != CURLE_OK) announced = -1;
  if ((*t->progress)(t->bytes, announced < 0 ? -1 : static_cast<std::int64_t>(announced))) return 0;
  t->abort = HttpError::kCancelled;
  return 1;
}

std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  if (n == 0) return 0;
  // The status is checked at the first chunk of a download, so an error page never reaches the
  // file; returning a count other than n makes curl stop the transfer.
  if (t->fd >= 0 && t->bytes == 0) {
    long status = 0;
    curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200) {
      t->abort = HttpError::kStatus;
      return 0;
    }
  }
  // Compared as n > cap - bytes, since bytes never exceeds cap, so the subtraction cannot wrap
  // where bytes + n could. Example: cap 100, bytes 90, n 20 gives 20 > 10, and none of the chunk
  // is kept.
  if (n > t->cap - t->bytes) {
    t->abort = HttpError::kTooLarge;
    return 0;
  }
  if (t->body != nullptr) {
    t->body->append(data, n);
  } else {
    // write may take only part of the chunk, so it loops until all n bytes are written; an
    // interrupted write is retried.
    std::size_t done = 0;
    while (done < n) {
      const ssize_t w = ::write(t->fd, data + done, n - done);
      if (w < 0) {
        if (errno == EINTR) continue;
        t->writeErrno = errno;
        t->abort = HttpError::kWrite;
        return 0;
      }
      done += static_cast<std::size_t>(w);
    }
  }
  // Counted only after storing, so result.bytes is what actually reached the string or the file.
  t->bytes += n;
  return n;
}

struct CurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

HttpResult Perform(const HttpRequest& request, std::string* body, int fd) {
  HttpResult result;
  if (!GlobalInit()) {
    result.error = HttpError::kTransport;
    result.detail = "the HTTP library could not be initialised";
    return result;
  }
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) {
    result.error = HttpError::kTransport;
    result.detail = "no HTTP handle";
    return result;
  }
  // The explicit length 3 keeps the NUL in the set of refused characters, where a plain C string
  // would end before it.
  if (request.url.empty() || request.method.empty() ||
      request.url.find_first_of(std::string_view("\0\r\n", 3)) != std::string::npos) {
    result.error = HttpError::kBadRequest;
    result.detail = "bad URL or method";
    return result;
  }
  CURL* c = curl.get();
  Transfer t;
  t.curl = c;
  t.cap = request.maxReplySize;
  t.body = body;
  t.fd = fd;
  char errorText[CURL_ERROR_SIZE] = {};
  const std::string noProxy = NoProxyList();

  // curl_slist_append returns the list's head; it stays the same once the
  // list is not empty, and a failed append leaves the list as it was.
  std::unique_ptr<curl_slist, SlistDeleter> headers;
  auto addHeader = [&headers](const char* h) {
    curl_slist* head = curl_slist_append(headers.get(), h);
    if (head != nullptr && head != headers.get()) headers.reset(head);
  };
  for (const std::string& h : request.headers) addHeader(h.c_str());
  // Bodies go at once; waiting for "100 Continue" only costs a round trip.
  addHeader("Expect:");

  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are not followed: a 3xx reply comes back with its own status.
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_NOPROXY, noProxy.c_str());
  curl_easy_setopt(c, CURLOPT_USERAGENT, request.userAgent.c_str());
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout.count()));
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeout.count()));
  // Lets curl refuse a reply whose announced size is over the limit (CURLE_FILESIZE_EXCEEDED,
  // mapped below); OnData's check covers replies that announce no size.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxReplySize));
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &OnData);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
  if (request.method == "GET") {
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  } else if (request.method == "POST") {
    curl_easy_setopt(c, CURLOPT_POST, 1L);
  } else {
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }
  if (request.progress) {
    t.progress = &request.progress;
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
  }
  if (request.lowSpeedLimit > 0 && request.lowSpeedTime.count() > 0) {
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, request.lowSpeedLimit);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.lowSpeedTime.count()));
  }
  // A POST with an empty body still gets a size of 0 and request.body as its data, so curl sends
  // that body rather than reading one from elsewhere.
  if (!request.body.empty() || request.method == "POST") {
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.data());
  }

  const CURLcode rc = curl_easy_perform(c);
  // Read even on failure; it stays 0 when no response arrived.
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
  result.bytes = t.bytes;
  if (rc == CURLE_OK) {
    // Checked here too because a reply without a body never calls OnData. Example: a 404 with an
    // empty body.
    if (fd >= 0 && result.status != 200) {
      result.error = HttpError::kStatus;
      result.detail = "status " + std::to_string(result.status);
    }
    return result;
  }
  // When a callback stopped the transfer, curl reports only that a callback failed, so the
  // recorded reason is more precise.
  if (t.abort != HttpError::kNone) {
    result.error = t.abort;
    switch (t.abort) {
      case HttpError::kStatus: result.detail = "status " + std::to_string(result.status); break;
      case HttpError::kTooLarge: result.detail = "reply larger than the limit"; break;
      case HttpError::kWrite: result.detail = std::string("write failed: ") + std::strerror(t.writeErrno); break;
      case HttpError::kCancelled: result.detail = "cancelled"; break;
      default: break;
    }
    return result;
  }
  switch (rc) {
    case CURLE_OPERATION_TIMEDOUT: result.error = HttpError::kTimeout; break;
    case CURLE_FILESIZE_EXCEEDED: result.error = HttpError::kTooLarge; break;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL: result.error = HttpError::kBadRequest; break;
    default: result.error = HttpError::kTransport; break;
  }
  // curl's error buffer usually names the host or cause, so it is preferred to the generic text
  // for the code.
  result.detail = errorText[0] != '\0' ? errorText : curl_easy_strerror(rc);
  return result;
}

}  // namespace

CurlHttpClient::CurlHttpClient() : ready_(GlobalInit()) {}

HttpResult CurlHttpClient::Request(const HttpRequest& request) {
  std::string body;
  // The body is moved into the result even when the transfer failed, so a partial reply stays
  // available.
  HttpResult result = Perform(request, &body, -1);
  result.body = std::move(body);
  return result;
}

HttpResult CurlHttpClient::Download(const HttpRequest& request, int fd) {
  // Perform tells the two modes apart by fd >= 0, so a negative descriptor is refused before any
  // transfer starts.
  if (fd < 0) {
    HttpResult result;
    result.error = HttpError::kWrite;
    result.detail = "no file";
    return result;
  }
  return Perform(request, nullptr, fd);
}

}  // namespace yul

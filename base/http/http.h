// The HTTP layer: requests, responses, the transport interface and the
// client over libcurl.
//
// A Request carries its own Context: cancelling it (or its deadline passing)
// aborts the transfer, and the error then is of kind kCanceled or
// kDeadlineExceeded. Network failures are of kind kNetwork, certificate and
// TLS handshake failures of kind kTls, so that a retrying transport can tell
// them apart.
#ifndef VELMORA_BASE_HTTP_HTTP_H_
#define VELMORA_BASE_HTTP_HTTP_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/context.h"
#include "base/error.h"

namespace base::http {

// Header fields in the order they were added; names compare without regard
// to case.
class Header {
 public:
  // Replaces every field of that name.
  void Set(std::string_view name, std::string value);
  void Add(std::string_view name, std::string value);
  void Del(std::string_view name);
  // The first value of that name, or "".
  std::string Get(std::string_view name) const;
  std::vector<std::string> Values(std::string_view name) const;
  bool Has(std::string_view name) const;
  const std::vector<std::pair<std::string, std::string>>& Fields() const { return fields_; }

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

// A request body that can be read more than once, so that a transport can
// resend it without the caller's help. Implementations must be thread-safe
// for concurrent Open() calls.
class Body {
 public:
  virtual ~Body() = default;
  class Reader {
   public:
    virtual ~Reader() = default;
    // Reads up to `n` bytes into `dst`; 0 means the end.
    virtual Result<std::size_t> Read(char* dst, std::size_t n) = 0;
  };
  // A fresh reader positioned at the start of the body.
  virtual Result<std::unique_ptr<Reader>> Open() const = 0;
  // The length in bytes, when known in advance.
  virtual std::optional<std::int64_t> Size() const = 0;
};

// A body held in memory (shared, never copied by the transport).
std::shared_ptr<const Body> BytesBody(std::string bytes);
std::shared_ptr<const Body> BytesBody(std::shared_ptr<const std::string> bytes);
// A body read from a file each time it is opened.
std::shared_ptr<const Body> FileBody(std::string path);
// Reads a whole body into memory.
Result<std::string> ReadAll(const Body& body);

// The standard reason phrase of a status code ("Not Found"), or "" for a
// code without one.
std::string_view StatusText(int code);

struct Request {
  std::string method = "GET";
  std::string url;  // absolute
  Header header;
  std::shared_ptr<const Body> body;  // null: no body
  Context context = Context::Background();
};

struct Response {
  int status_code = 0;
  std::string status;  // "200 OK"
  Header header;
  std::string body;  // the whole body, read by the transport
  std::string url;   // the URL that answered, after redirects
};

// Sends one request and returns its response. Any status is a response;
// only a failure to get one is an error.
class Transport {
 public:
  virtual ~Transport() = default;
  virtual Result<Response> RoundTrip(const Request& request) = 0;
};

// Something that sends requests: a Client, or anything that wraps one.
class Doer {
 public:
  virtual ~Doer() = default;
  virtual Result<Response> Do(const Request& request) = 0;
};

struct TLSOptions {
  bool insecure_skip_verify = false;
  // Extra trusted roots in PEM, added to the system's store.
  std::string extra_roots_pem;
  // Minimum version, "1.2" or "1.3".
  std::string min_version = "1.2";
};

struct TransportOptions {
  TLSOptions tls;
  // Honour HTTPS_PROXY/HTTP_PROXY/NO_PROXY (and their lowercase forms).
  bool proxy_from_environment = true;
  std::chrono::milliseconds connect_timeout{30000};
};

// The transport over libcurl. Connections are reused across calls and
// threads. Thread-safe.
Result<std::shared_ptr<Transport>> NewCurlTransport(const TransportOptions& options);

struct ClientOptions {
  std::shared_ptr<Transport> transport;  // null: a default curl transport
  // Bounds each whole call (every attempt and wait inside the transport);
  // zero: no bound.
  std::chrono::milliseconds timeout{0};
  // Follow redirects like a standard client (at most 10), dropping
  // Authorization when the origin changes. A redirect from https to
  // anything else is an error, and nothing is sent to its location; so is
  // a 307 or 308 of a request with a body to another origin than the
  // caller's, which would send the body there as it is.
  bool follow_redirects = true;
};

// A client: applies the whole-call time-out and redirects over a transport.
class Client : public Doer {
 public:
  explicit Client(ClientOptions options);
  Result<Response> Do(const Request& request) override;

 private:
  ClientOptions options_;
};

}  // namespace base::http

#endif  // VELMORA_BASE_HTTP_HTTP_H_

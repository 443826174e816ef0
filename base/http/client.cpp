#include <curl/curl.h>

#include "base/http/http.h"
#include "base/http/internal.h"
#include "base/text.h"

namespace base::http {
namespace {

constexpr int kMaxRedirects = 10;

// `location` resolved against `base` (RFC 3986), or an error.
Result<std::string> Resolve(const std::string& base, const std::string& location) {
  CURLU* u = curl_url();
  if (u == nullptr) return Fail("out of memory");
  Result<std::string> out =
      Fail(fmt::format("failed to parse Location header {}", Quote(location)));
  if (curl_url_set(u, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK &&
      curl_url_set(u, CURLUPART_URL, location.c_str(), CURLU_URLENCODE) == CURLUE_OK) {
    char* full = nullptr;
    if (curl_url_get(u, CURLUPART_URL, &full, 0) == CURLUE_OK) out = std::string(full);
    curl_free(full);
  }
  curl_url_cleanup(u);
  return out;
}

bool IsRedirect(int code) {
  return code == 301 || code == 302 || code == 303 || code == 307 || code == 308;
}

// Headers that carry credentials and so stay with the original origin.
constexpr std::string_view kSensitive[] = {"Authorization", "Proxy-Authorization", "Cookie",
                                           "Cookie2", "WWW-Authenticate"};

// "scheme://host:port", an IPv6 host in brackets: what an error may show of
// a URL that came from the server, whose path and query may carry anything.
std::string OriginText(const internal::URLParts& url) {
  const bool ipv6 = url.host.find(':') != std::string::npos;
  return fmt::format("{}://{}{}{}:{}", url.scheme, ipv6 ? "[" : "", url.host, ipv6 ? "]" : "",
                     url.port);
}

std::shared_ptr<Transport> DefaultTransport() {
  static const Result<std::shared_ptr<Transport>> transport = NewCurlTransport(TransportOptions{});
  return transport ? *transport : nullptr;
}

}  // namespace

Client::Client(ClientOptions options) : options_(std::move(options)) {
  if (!options_.transport) options_.transport = DefaultTransport();
}

Result<Response> Client::Do(const Request& request) {
  const std::string method = request.method.empty() ? "GET" : request.method;
  if (auto ok = internal::CheckHeader(request.header); !ok) {
    return std::unexpected(internal::WrapURLError(method, request.url, ok.error()));
  }
  if (!options_.transport) {
    return std::unexpected(internal::WrapURLError(method, request.url, Error("no HTTP transport")));
  }

  Request req = request;
  req.method = method;
  if (options_.timeout.count() > 0) req.context = request.context.WithTimeout(options_.timeout);
  const std::optional<internal::URLParts> origin = internal::ParseURL(request.url);
  const Header original_header = request.header;

  for (int redirects = 0;; ++redirects) {
    auto response = options_.transport->RoundTrip(req);
    if (!response) return response;
    if (!options_.follow_redirects || !IsRedirect(response->status_code)) return response;
    const std::string location = response->header.Get("Location");
    if (location.empty()) return response;
    if (redirects == kMaxRedirects) {
      return std::unexpected(internal::WrapURLError(
          req.method, req.url, Error(fmt::format("stopped after {} redirects", kMaxRedirects))));
    }
    auto next = Resolve(req.url, location);
    if (!next) return std::unexpected(internal::WrapURLError(req.method, req.url, next.error()));
    // A request sent over TLS never goes on in the clear: its body (a
    // secret's value, a password) and its URL would cross the network as
    // they are. Refused before anything reaches the new location; the error
    // names the caller's own URL and the two origins only.
    const std::optional<internal::URLParts> from = internal::ParseURL(req.url);
    const std::optional<internal::URLParts> to = internal::ParseURL(*next);
    if (from && from->scheme == "https" && to && to->scheme != "https") {
      return std::unexpected(internal::WrapURLError(
          method, request.url,
          Error(fmt::format("refused a redirect from {} to {}: it would send the request "
                            "unencrypted",
                            OriginText(*from), OriginText(*to)))));
    }
    // A 307 or 308 sends the body again as it is. Authorization stays behind
    // at another origin, but the body (a secret's value, a password) would
    // not: such a redirect of a request with a body is refused, as above,
    // when it leaves the caller's origin.
    const int code = response->status_code;
    if ((code == 307 || code == 308) && req.body && (!to || to != origin)) {
      return std::unexpected(internal::WrapURLError(
          method, request.url,
          Error(fmt::format("refused a redirect from {} to {}: it would send the request's body "
                            "to another origin",
                            from ? OriginText(*from) : std::string("the caller's origin"),
                            to ? OriginText(*to) : std::string("another location")))));
    }

    if ((code == 301 || code == 302 || code == 303) && req.method != "GET" &&
        req.method != "HEAD") {
      req.method = "GET";
    }
    if (code == 301 || code == 302 || code == 303) {
      if (req.body) {
        req.body = nullptr;
        req.header.Del("Content-Type");
      }
    }
    // 307 and 308 keep the method and send the body again from its start.
    req.url = std::move(*next);

    // Credentials go only to the origin of the caller's request; they come
    // back when a later hop returns there.
    const bool same_origin = origin && internal::ParseURL(req.url) == origin;
    for (std::string_view name : kSensitive) {
      req.header.Del(name);
      if (same_origin) {
        for (auto& value : original_header.Values(name)) req.header.Add(name, std::move(value));
      }
    }
  }
}

}  // namespace base::http

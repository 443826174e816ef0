// The libcurl transport.
//
// Each call takes an idle "slot" (an easy handle with a multi handle of its
// own, which keeps that slot's connection cache) from the transport's pool,
// or makes one, and runs the transfer with curl_multi_poll. The poll wakes up
// when the call's context is cancelled (curl_multi_wakeup from the context's
// callback) and when its deadline passes (the poll's time-out), so a
// cancelled call ends within a few milliseconds whatever the server does.
// DNS answers and TLS sessions are shared between the slots of a transport.
#ifdef _WIN32
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#endif
#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "base/http/http.h"
#include "base/http/internal.h"
#include "base/text.h"

namespace base::http {
namespace {

using internal::ParseURL;
using internal::URLParts;
using internal::WrapURLError;

// Caps the slots kept for reuse, not the calls running at once. If 40 calls overlap, 40 slots
// exist; as they finish, 32 go into the pool and Release frees the other 8.
constexpr std::size_t kMaxIdleSlots = 32;

// A colon in the host can only mean an IPv6 literal here, and that needs brackets to keep the port
// apart: "::1" and "443" give "[::1]:443".
std::string HostPort(std::string_view host, std::string_view port) {
  if (host.find(':') != std::string_view::npos) return fmt::format("[{}]:{}", host, port);
  return fmt::format("{}:{}", host, port);
}

// --- Proxy selection from the environment, as Go's http.ProxyFromEnvironment
// does it: HTTPS_PROXY for https URLs, HTTP_PROXY for http ones, NO_PROXY for
// exceptions, and never a proxy for localhost or a loopback address.

std::string Getenv(const char* upper, const char* lower) {
  for (const char* name : {upper, lower}) {
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as unset, so the lower-case name still gets its
    // turn.
    if (v != nullptr && *v != '\0') return v;
  }
  return "";
}

struct IP {
  int family = 0;  // AF_INET or AF_INET6; 0 when not an address
  std::array<unsigned char, 16> bytes{};
};

// Tries IPv4 first, then IPv6. A host name passes neither, so the result keeps family 0, which
// callers must test before they compare bytes.
IP ParseIP(const std::string& s) {
  IP ip;
  if (inet_pton(AF_INET, s.c_str(), ip.bytes.data()) == 1) {
    ip.family = AF_INET;
  } else if (inet_pton(AF_INET6, s.c_str(), ip.bytes.data()) == 1) {
    ip.family = AF_INET6;
    // An IPv4-mapped address compares as IPv4.
    static constexpr unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    if (std::memcmp(ip.bytes.data(), kMapped, 12) == 0) {
      std::memmove(ip.bytes.data(), ip.bytes.data() + 12, 4);
      ip.family = AF_INET;
    }
  }
  return ip;
}

bool IsLoopback(const IP& ip) {
  if (ip.family == AF_INET) return ip.bytes[0] == 127;
  if (ip.family == AF_INET6) {
    for (int i = 0; i < 15; ++i) {
      if (ip.bytes[static_cast<std::size_t>(i)] != 0) return false;
    }
    return ip.bytes[15] == 1;
  }
  return false;
}

bool PrefixMatch(const IP& net, const IP& ip, int bits) {
  if (net.family != ip.family) return false;
  const int max_bits = ip.family == AF_INET ? 32 : 128;
  if (bits < 0 || bits > max_bits) return false;
  for (int i = 0; i < bits; ++i) {
    const auto byte = static_cast<std::size_t>(i / 8);
    const int mask = 0x80 >> (i % 8);
    if ((net.bytes[byte] & mask) != (ip.bytes[byte] & mask)) return false;
  }
  return true;
}

// Tries the comma-separated entries in order and stops at the first match. The forms are tested
// from the most specific syntax down: "*", a CIDR range, a bare address, then a host with an
// optional port. An entry recognised as one form is not retried as a later one.
bool NoProxyMatches(const std::string& no_proxy, const URLParts& url) {
  const IP ip = ParseIP(url.host);
  for (const std::string& raw : Split(no_proxy, ",")) {
    std::string entry = ToLower(TrimSpace(raw));
    if (entry.empty()) continue;
    if (entry == "*") return true;
    if (auto slash = entry.find('/'); slash != std::string::npos) {
      const IP net = ParseIP(entry.substr(0, slash));
      const int bits = std::atoi(entry.c_str() + slash + 1);
      // The family test keeps a host name, which has family 0, from being compared with a range
      // that did not parse and so has family 0 too.
      if (ip.family != 0 && PrefixMatch(net, ip, bits)) return true;
      continue;
    }
    // Bare addresses must be handled before the port is split off, because the last colon of "::1"
    // would otherwise be taken for a port separator.
    if (IP e = ParseIP(entry); e.family != 0) {
      if (ip.family == e.family && ip.bytes == e.bytes) return true;
      continue;
    }
    // host, .domain, *.domain or an address, each with an optional :port.
    std::string host = entry;
    std::string port;
    if (host.front() == '[') {
      const auto close = host.find(']');
      if (close == std::string::npos) continue;
      // For "[::1]:8080" the bracket closes at index 4, so the port is "8080" and the host becomes
      // "::1".
      if (close + 1 < host.size() && host[close + 1] == ':') port = host.substr(close + 2);
      host = host.substr(1, close - 1);
    } else if (auto colon = host.rfind(':'); colon != std::string::npos) {
      port = host.substr(colon + 1);
      host = host.substr(0, colon);
    }
    // An entry without a port applies to all ports of the host.
    const bool port_ok = port.empty() || port == url.port;
    if (IP e = ParseIP(host); e.family != 0) {
      if (port_ok && ip.family == e.family && ip.bytes == e.bytes) return true;
      continue;
    }
    // Dropping the star turns "*.example.com" into ".example.com", so both spellings follow the
    // same path below.
    if (host.starts_with("*.")) host = host.substr(1);
    bool match_host = true;
    if (host.starts_with(".")) {
      match_host = false;
    } else {
      host = "." + host;
    }
    // The leading dot makes the suffix test stop at a label boundary. Entry "example.com" becomes
    // ".example.com": it matches "api.example.com" and, through the second test, "example.com"
    // itself, but not "badexample.com". An entry written with the dot matches subdomains alone,
    // since match_host is then false.
    const bool hit = url.host.ends_with(host) || (match_host && url.host == host.substr(1));
    if (hit && port_ok) return true;
  }
  return false;
}

// The proxy for `url`, or "" for a direct connection.
std::string ProxyFor(const URLParts& url) {
  // Tested before the environment is read, so a local address goes direct whatever the variables
  // hold.
  if (url.host == "localhost" || IsLoopback(ParseIP(url.host))) {
    return "";
  }
  std::string proxy = url.scheme == "https" ? Getenv("HTTPS_PROXY", "https_proxy")
                                            : Getenv("HTTP_PROXY", "http_proxy");
  if (proxy.empty()) return "";
  if (NoProxyMatches(Getenv("NO_PROXY", "no_proxy"), url)) return "";
  return proxy;
}

// --- Per-call state seen by the callbacks.

struct Transfer {
  const Body* body = nullptr;  // reopened when curl rewinds to resend
  // Null when the request has no body; Configure uses that to choose between its upload and
  // no-body branches.
  std::unique_ptr<Body::Reader> reader;
  // Keeps the body's own error, because curl itself would report no more than an aborted callback.
  // RoundTrip prefers it to the curl code.
  std::optional<Error> read_error;
  Response response;
  // Starts as an empty string, which lets MapError tell whether curl wrote a message.
  char error_buffer[CURL_ERROR_SIZE] = {};
};

// Hands curl the next piece of the body, at most size * nitems bytes. A count of 0 tells curl that
// the body has ended.
std::size_t ReadCallback(char* buffer, std::size_t size, std::size_t nitems, void* userp) {
  auto* t = static_cast<Transfer*>(userp);
  auto n = t->reader->Read(buffer, size * nitems);
  if (!n) {
    t->read_error = n.error();
    return CURL_READFUNC_ABORT;
  }
  return *n;
}

// curl rewinds the body to resend it, for instance when a reused connection
// turns out to be closed; only a rewind to the start is ever asked for.
int SeekCallback(void* userp, curl_off_t offset, int origin) {
  auto* t = static_cast<Transfer*>(userp);
  if (offset != 0 || origin != SEEK_SET || t->body == nullptr) return CURL_SEEKFUNC_CANTSEEK;
  auto reader = t->body->Open();
  if (!reader) {
    t->read_error = reader.error();
    return CURL_SEEKFUNC_FAIL;
  }
  // The old reader is replaced only once the new one is open; reading then restarts from the first
  // byte.
  t->reader = std::move(*reader);
  return CURL_SEEKFUNC_OK;
}

// Gathers the whole body in memory. curl treats any count other than the one it passed in as a
// write error, so the full size must be returned.
std::size_t WriteCallback(char* data, std::size_t size, std::size_t nmemb, void* userp) {
  auto* t = static_cast<Transfer*>(userp);
  t->response.body.append(data, size * nmemb);
  return size * nmemb;
}

// curl calls this once per complete header line, without a terminating null, so the length must
// come from size * nitems. Lines that are not understood are skipped, yet the full count is still
// returned, as a shorter one would abort the transfer.
std::size_t HeaderCallback(char* data, std::size_t size, std::size_t nitems, void* userp) {
  auto* t = static_cast<Transfer*>(userp);
  const std::size_t n = size * nitems;
  std::string_view line(data, n);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  Response& r = t->response;
  if (line.starts_with("HTTP/")) {
    // A new head: an interim 1xx, a proxy's CONNECT answer, or the final one.
    r.header = Header();
    r.status_code = 0;
    const auto sp = line.find(' ');
    if (sp != std::string_view::npos) {
      std::string_view rest = TrimSpace(line.substr(sp + 1));
      int code = 0;
      std::size_t i = 0;
      // Reads at most three digits. "HTTP/1.1 404 Not Found" gives code 404 and status "404 Not
      // Found"; an HTTP/2 line "HTTP/2 200" has no reason, so the text comes from StatusText.
      for (; i < rest.size() && i < 3 && rest[i] >= '0' && rest[i] <= '9'; ++i)
        code = code * 10 + (rest[i] - '0');
      r.status_code = code;
      std::string_view reason = TrimSpace(rest.substr(i));
      if (reason.empty()) reason = StatusText(code);
      r.status = reason.empty() ? std::to_string(code) : fmt::format("{} {}", code, reason);
    }
  } else if (line.empty() || line.front() == ' ' || line.front() == '\t') {
    // The blank line after the head, or an obsolete folded line: nothing to keep.
  } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
    r.header.Add(TrimSpace(line.substr(0, colon)), std::string(TrimSpace(line.substr(colon + 1))));
  }
  return n;
}

// Runs when curl sets up the TLS context for a connection, and adds the extra roots to those
// already in its store rather than replacing them. The store takes its own reference to each
// certificate, so the transport still owns the ones in roots_.
CURLcode SslCtxCallback(CURL*, void* ssl_ctx, void* userp) {
  const auto* roots = static_cast<const std::vector<X509*>*>(userp);
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(ssl_ctx));
  for (X509* cert : *roots) X509_STORE_add_cert(store, cert);  // a duplicate is harmless
  // OpenSSL's error queue belongs to the thread, and an entry left behind could be mistaken for a
  // failure of a later TLS call.
  ERR_clear_error();
  return CURLE_OK;
}

// Parses every CERTIFICATE block of `pem`, skipping blocks that do not parse.
std::vector<X509*> ParseCertificates(std::string_view pem) {
  static constexpr std::string_view kBegin = "-----BEGIN CERTIFICATE-----";
  static constexpr std::string_view kEnd = "-----END CERTIFICATE-----";
  std::vector<X509*> certs;
  std::size_t pos = 0;
  while ((pos = pem.find(kBegin, pos)) != std::string_view::npos) {
    const auto end = pem.find(kEnd, pos);
    if (end == std::string_view::npos) break;
    const std::string_view block = pem.substr(pos, end + kEnd.size() - pos);
    // The BIO reads the caller's text in place without copying it, so it is freed before the next
    // block is taken.
    BIO* bio = BIO_new_mem_buf(block.data(), static_cast<int>(block.size()));
    if (X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) certs.push_back(cert);
    BIO_free(bio);
    pos = end + kEnd.size();
  }
  ERR_clear_error();
  return certs;
}

// Lets a cancelling thread wake the poll of a transfer, and only while that
// transfer runs: the context may run its callback late, after the call.
class Waker {
 public:
  explicit Waker(CURLM* multi) : multi_(multi) {}
  void Wake() {
    std::lock_guard lock(mu_);
    if (multi_ != nullptr) curl_multi_wakeup(multi_);
  }
  // Takes the same lock as Wake, so once this returns no wake-up is in progress and later ones do
  // nothing. The multi handle may then be reused or freed.
  void Detach() {
    std::lock_guard lock(mu_);
    multi_ = nullptr;
  }

 private:
  std::mutex mu_;
  CURLM* multi_;
};

// A slot serves one call at a time, since neither handle may be used by two threads at once. A
// null member means that its creation failed.
struct Slot {
  CURL* easy = nullptr;
  CURLM* multi = nullptr;
};

Error NetworkError(std::string text) { return Error(std::move(text), ErrorKind::kNetwork); }

// Concurrent calls each work on their own slot. What they share is the idle list, guarded by mu_,
// the curl share, guarded by share_locks_, and the options and roots, which are const and need no
// lock.
class CurlTransport final : public Transport {
 public:
  CurlTransport(TransportOptions options, std::vector<X509*> roots)
      : options_(std::move(options)), roots_(std::move(roots)) {
    share_ = curl_share_init();
    // The lock functions have to be in place before an easy handle is attached to the share, as
    // slots on different threads then use it at the same time.
    curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &CurlTransport::Lock);
    curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &CurlTransport::Unlock);
    curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  }

  ~CurlTransport() override {
    // The easy handles go first because curl refuses to clean up a share that is still attached to
    // one. No call may be running when the transport is destroyed.
    for (Slot& s : idle_) FreeSlot(s);
    curl_share_cleanup(share_);
    for (X509* c : roots_) X509_free(c);
  }

  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  Result<Response> RoundTrip(const Request& request) override;

 private:
  // Each kind of shared data has its own mutex, so a DNS lookup does not block TLS session access.
  // Shared and exclusive access are treated alike: both take the mutex fully.
  static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* userp) {
    static_cast<CurlTransport*>(userp)->LockFor(data).lock();
  }
  static void Unlock(CURL*, curl_lock_data data, void* userp) {
    static_cast<CurlTransport*>(userp)->LockFor(data).unlock();
  }
  std::mutex& LockFor(curl_lock_data data) {
    const auto i = static_cast<std::size_t>(data);
    return share_locks_[i < share_locks_.size() ? i : 0];
  }

  Slot Acquire() {
    {
      std::lock_guard lock(mu_);
      if (!idle_.empty()) {
        // Takes the slot released last, whose cached connections are the most likely to be still
        // open.
        Slot s = idle_.back();
        idle_.pop_back();
        return s;
      }
    }
    // Handles are created outside the lock so that other calls are not held up. Either may be
    // null, which RoundTrip checks.
    return Slot{curl_easy_init(), curl_multi_init()};
  }

  // The easy handle must already be off its multi handle, because the next caller adds it again
  // and FreeSlot cleans the two up separately.
  void Release(Slot s) {
    {
      std::lock_guard lock(mu_);
      if (idle_.size() < kMaxIdleSlots) {
        idle_.push_back(s);
        return;
      }
    }
    FreeSlot(s);
  }

  static void FreeSlot(Slot& s) {
    if (s.easy != nullptr) curl_easy_cleanup(s.easy);
    if (s.multi != nullptr) curl_multi_cleanup(s.multi);
    s = Slot{};
  }

  Status Configure(CURL* easy, const Request& request, const URLParts& url, Transfer& t,
                   curl_slist** headers) const;
  Error MapError(CURLcode rc, CURL* easy, const Request& request, const URLParts& url,
                 const Transfer& t) const;

  const TransportOptions options_;
  const std::vector<X509*> roots_;
  CURLSH* share_ = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST + 1> share_locks_;
  std::mutex mu_;
  std::vector<Slot> idle_;
};

// Sets every option for one call. `t` and the list put in *headers are used by curl during the
// transfer, so both must outlive it; the caller frees the list, which stays null if this fails
// early.
Status CurlTransport::Configure(CURL* easy, const Request& request, const URLParts& url,
                                Transfer& t, curl_slist** headers) const {
  // Clears the previous call's options, such as its method, body callbacks and proxy, which would
  // otherwise carry over. Live connections survive a reset.
  curl_easy_reset(easy);
  curl_easy_setopt(easy, CURLOPT_SHARE, share_);
  // Stops curl from using signals, which is necessary in a program that runs transfers on several
  // threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.error_buffer);
  if (curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str()) != CURLE_OK) {
    return Fail("invalid URL", ErrorKind::kInvalidArgument);
  }
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect is returned to the caller as an ordinary 3xx response.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_TCP_KEEPALIVE, 1L);
  // Zero or less leaves curl's own connect time-out in force.
  if (options_.connect_timeout.count() > 0) {
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(options_.connect_timeout.count()));
  }
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HeaderCallback);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteCallback);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);

  // TLS.
  curl_easy_setopt(
      easy, CURLOPT_SSLVERSION,
      options_.tls.min_version == "1.3" ? CURL_SSLVERSION_TLSv1_3 : CURL_SSLVERSION_TLSv1_2);
  // Two separate checks are turned off: the certificate chain, and the match between certificate
  // and host name.
  if (options_.tls.insecure_skip_verify) {
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 0L);
  }
  if (!roots_.empty()) {
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &SslCtxCallback);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, &roots_);
    // A cached store would be shared with connections that never saw the
    // callback; build a fresh one per connection instead.
    curl_easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 0L);
  }

  // Proxy: decided here, so curl's own reading of the environment is off.
  const std::string proxy = options_.proxy_from_environment ? ProxyFor(url) : "";
  // An empty string means "no proxy" to curl, whereas a null pointer would let it look at the
  // environment again.
  curl_easy_setopt(easy, CURLOPT_PROXY, proxy.c_str());
  curl_easy_setopt(easy, CURLOPT_NOPROXY, "");

  // Method and body. Every body goes through the read callback ("upload"),
  // with its size when known and chunked otherwise; the method is then named.
  const std::string& method = request.method.empty() ? std::string("GET") : request.method;
  const bool wants_length = method == "POST" || method == "PUT" || method == "PATCH";
  if (t.reader) {
    curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(easy, CURLOPT_READFUNCTION, &ReadCallback);
    curl_easy_setopt(easy, CURLOPT_READDATA, &t);
    curl_easy_setopt(easy, CURLOPT_SEEKFUNCTION, &SeekCallback);
    curl_easy_setopt(easy, CURLOPT_SEEKDATA, &t);
    curl_easy_setopt(easy, CURLOPT_UPLOAD_BUFFERSIZE, 256L * 1024L);
    auto size = request.body->Size();
    // -1 means that the size is unknown, which over HTTP/1.1 leads to chunked encoding.
    curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size ? *size : -1));
    // An upload is a PUT by default, so any other method has to be named.
    if (method != "PUT") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
  } else if (method == "GET") {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  } else if (method == "HEAD") {
    // Naming HEAD through CURLOPT_CUSTOMREQUEST would change just the word sent, and curl would
    // still wait for a response body.
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else if (wants_length) {
    // No body: an empty one with "Content-Length: 0", as other clients send.
    curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(0));
    if (method != "PUT") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
  } else {
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
  }

  // Headers. The body's framing is the transport's; curl's defaults that no
  // caller asked for (Accept: */*, Expect: 100-continue) are switched off.
  curl_slist* list = nullptr;
  auto append = [&](const std::string& line) { list = curl_slist_append(list, line.c_str()); };
  for (const auto& [name, value] : request.header.Fields()) {
    const std::string lower = ToLower(name);
    // Values set by the caller could contradict the size given to curl above.
    if (lower == "content-length" || lower == "transfer-encoding") continue;
    // curl reads "Name:" with nothing after it as an order to drop that header. The form "Name;"
    // sends it with an empty value, so an empty X-Flag goes out as "X-Flag:".
    append(value.empty() ? name + ";" : name + ": " + value);
  }
  if (!request.header.Has("Accept")) append("Accept:");
  if (!request.header.Has("Expect")) append("Expect:");
  *headers = list;
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
  return {};
}

// Turns a curl code into an error with a kind and a readable cause. It reads details of the last
// transfer from the easy handle, so it must run before the slot is released.
Error CurlTransport::MapError(CURLcode rc, CURL* easy, const Request& request, const URLParts& url,
                              const Transfer& t) const {
  long os_errno = 0;
  curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &os_errno);
  const char* ip = nullptr;
  curl_easy_getinfo(easy, CURLINFO_PRIMARY_IP, &ip);
  // Uses the numeric address curl reached or tried, and falls back to the URL's host when there is
  // none, as after a failed lookup.
  const std::string addr = HostPort(ip != nullptr && *ip != '\0' ? ip : url.host, url.port);
  const std::string detail = t.error_buffer[0] != '\0' ? t.error_buffer : curl_easy_strerror(rc);
  auto os_text = [&]() -> std::string {
    std::string s = std::strerror(static_cast<int>(os_errno));
    if (!s.empty()) s[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
    return s;
  };
  Error cause("");
  switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
      cause = NetworkError(fmt::format("dial tcp: lookup {}: no such host", url.host));
      break;
    case CURLE_COULDNT_RESOLVE_PROXY:
      cause = NetworkError(fmt::format("proxyconnect tcp: {}", detail));
      break;
    case CURLE_COULDNT_CONNECT:
      cause = NetworkError(os_errno != 0 ? fmt::format("dial tcp {}: connect: {}", addr, os_text())
                                         : fmt::format("dial tcp {}: {}", addr, detail));
      break;
    // Configure sets no time-out but the one for connecting, and the call's deadline is handled by
    // RoundTrip's loop, so this one is reported as a dial failure.
    case CURLE_OPERATION_TIMEDOUT:
      cause = NetworkError(fmt::format("dial tcp {}: i/o timeout ({})", addr, detail));
      break;
    case CURLE_GOT_NOTHING:
      cause = NetworkError("EOF (the server closed the connection without answering)");
      break;
    case CURLE_PARTIAL_FILE:
      cause = NetworkError(fmt::format("unexpected EOF ({})", detail));
      break;
    case CURLE_RECV_ERROR:
      cause = NetworkError(os_errno != 0 ? fmt::format("read tcp {}: {}", addr, os_text())
                                         : fmt::format("read tcp {}: {}", addr, detail));
      break;
    case CURLE_SEND_FAIL_REWIND:
    case CURLE_SEND_ERROR:
      cause = NetworkError(os_errno != 0 ? fmt::format("write tcp {}: {}", addr, os_text())
                                         : fmt::format("write tcp {}: {}", addr, detail));
      break;
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_HTTP3:
    case CURLE_QUIC_CONNECT_ERROR:
      cause = NetworkError(detail);
      break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
      cause = Error(fmt::format("tls: failed to verify certificate: {}", detail), ErrorKind::kTls);
      break;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_USE_SSL_FAILED:
      cause = Error(fmt::format("tls: handshake failure: {}", detail), ErrorKind::kTls);
      break;
    case CURLE_URL_MALFORMAT:
      cause = Error(fmt::format("invalid URL: {}", detail), ErrorKind::kInvalidArgument);
      break;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_UNSUPPORTED_PROTOCOL:  // the scheme was checked: an answer in HTTP/0.9
      cause = Error(fmt::format("malformed HTTP response: {}", detail));
      break;
    default:
      cause = Error(detail);
      break;
  }
  return WrapURLError(request.method, request.url, std::move(cause));
}

// Checks the request, opens the body, borrows a slot, drives the transfer and gives the slot back.
// Everything that can fail without curl comes before Acquire, so those early returns have no slot
// to clean up.
Result<Response> CurlTransport::RoundTrip(const Request& request) {
  const std::string& method = request.method.empty() ? std::string("GET") : request.method;
  if (auto ok = internal::CheckHeader(request.header); !ok) {
    return std::unexpected(WrapURLError(method, request.url, ok.error()));
  }
  const Context& ctx = request.context;
  // A context that is already done ends the call before any connection is made.
  if (auto err = ctx.Err()) return std::unexpected(WrapURLError(method, request.url, *err));
  const auto url = ParseURL(request.url);
  if (!url) {
    return std::unexpected(WrapURLError(
        method, request.url,
        Error("invalid URL: not an absolute http(s) URL", ErrorKind::kInvalidArgument)));
  }
  if (url->scheme != "http" && url->scheme != "https") {
    return std::unexpected(
        WrapURLError(method, request.url,
                     Error(fmt::format("unsupported protocol scheme {}", Quote(url->scheme)),
                           ErrorKind::kInvalidArgument)));
  }

  auto t = std::make_unique<Transfer>();
  t->response.url = request.url;
  if (request.body) {
    auto reader = request.body->Open();
    if (!reader) return std::unexpected(WrapURLError(method, request.url, reader.error()));
    t->reader = std::move(*reader);
    t->body = request.body.get();
  }

  Slot slot = Acquire();
  if (slot.easy == nullptr || slot.multi == nullptr) {
    // One of the two handles may exist even though the other failed; FreeSlot frees whichever is
    // there.
    FreeSlot(slot);
    return std::unexpected(WrapURLError(method, request.url, Error("curl: out of memory")));
  }
  curl_slist* headers = nullptr;
  if (auto ok = Configure(slot.easy, request, *url, *t, &headers); !ok) {
    curl_slist_free_all(headers);
    Release(slot);
    return std::unexpected(WrapURLError(method, request.url, ok.error()));
  }

  curl_multi_add_handle(slot.multi, slot.easy);
  // Shared with the callback, so the Waker stays alive even if the context runs that callback
  // after this function has returned.
  auto waker = std::make_shared<Waker>(slot.multi);
  const auto callback = ctx.OnDone([waker] { waker->Wake(); });
  std::optional<Error> aborted;
  std::optional<Error> multi_error;
  while (true) {
    int running = 0;
    if (CURLMcode mc = curl_multi_perform(slot.multi, &running); mc != CURLM_OK) {
      multi_error = Error(fmt::format("curl: {}", curl_multi_strerror(mc)));
      break;
    }
    // Tested before the context, so a transfer that has just finished is not thrown away because
    // of a cancellation arriving at the same moment.
    if (running == 0) break;
    if ((aborted = ctx.Err())) break;
    int timeout_ms = 1000;
    if (auto deadline = ctx.Deadline()) {
      const auto left =
          std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
      // Waits between 1 ms and 1 s. With 2500 ms left it polls for 1000, with 0.4 ms left the
      // ceiling gives 1, and a deadline already passed is raised to 1. The upper bound also makes
      // the loop look at the context at least once a second.
      timeout_ms = static_cast<int>(std::clamp<long long>(left, 1, timeout_ms));
    }
    // A wake-up sent just before this call is not lost: curl remembers it and the poll returns at
    // once. One left over from an earlier call merely costs an extra turn of the loop.
    curl_multi_poll(slot.multi, nullptr, 0, timeout_ms, nullptr);
    if ((aborted = ctx.Err())) break;
  }
  ctx.RemoveCallback(callback);
  // Must come before the slot is released, or a late callback could wake another call's poll or
  // touch a freed handle.
  waker->Detach();

  CURLcode rc = CURLE_OK;
  if (!aborted && !multi_error) {
    int queued = 0;
    // The result has to be read before the easy handle is removed, because removal discards its
    // pending messages.
    while (CURLMsg* msg = curl_multi_info_read(slot.multi, &queued)) {
      if (msg->msg == CURLMSG_DONE && msg->easy_handle == slot.easy) rc = msg->data.result;
    }
  }
  // Removing an unfinished transfer closes its connection; a finished one
  // leaves the connection in the slot's cache for the next call.
  curl_multi_remove_handle(slot.multi, slot.easy);
  // curl does not copy the header list, so it can be freed only after the handle has left the
  // multi handle.
  curl_slist_free_all(headers);

  std::optional<Error> failure;
  if (aborted) {
    failure = WrapURLError(method, request.url, *aborted);
  } else if (multi_error) {
    failure = WrapURLError(method, request.url, *multi_error);
  } else if (rc != CURLE_OK) {
    // Causes are tried from the most telling to the least: a finished context, then the body's own
    // error, then the curl code.
    if (auto err = ctx.Err()) {
      failure = WrapURLError(method, request.url, *err);
    } else if (t->read_error) {
      failure = WrapURLError(method, request.url, *t->read_error);
    } else {
      failure = MapError(rc, slot.easy, request, *url, *t);
    }
  }
  // The easy handle must not keep pointers into this call's state.
  curl_easy_setopt(slot.easy, CURLOPT_ERRORBUFFER, nullptr);
  // From here another thread may take the slot, so nothing below touches it. MapError has already
  // copied what it needed.
  Release(slot);
  // On failure, any part of the response received so far is dropped.
  if (failure) return std::unexpected(std::move(*failure));
  return std::move(t->response);
}

}  // namespace

Result<std::shared_ptr<Transport>> NewCurlTransport(const TransportOptions& options) {
  static std::once_flag init;
  static CURLcode init_result = CURLE_OK;
  // curl's global setup runs once per process, even when several threads create their first
  // transport together. Its result is kept, so a failure is reported again to each later caller.
  std::call_once(init, [] { init_result = curl_global_init(CURL_GLOBAL_DEFAULT); });
  if (init_result != CURLE_OK) {
    return Fail(fmt::format("curl_global_init: {}", curl_easy_strerror(init_result)));
  }
  const std::string& v = options.tls.min_version;
  // An empty version is accepted, and Configure then takes TLS 1.2 as the minimum.
  if (!v.empty() && v != "1.2" && v != "1.3") {
    return Fail(
        fmt::format("tls: unsupported minimum version {} (want \"1.2\" or \"1.3\")", Quote(v)),
        ErrorKind::kInvalidArgument);
  }
  std::vector<X509*> roots;
  if (!options.tls.extra_roots_pem.empty()) {
    roots = ParseCertificates(options.tls.extra_roots_pem);
    // One readable certificate is enough to go on; text that yields none is an error, so a wrong
    // file does not pass unnoticed.
    if (roots.empty()) {
      return Fail("no certificates parsed (expected PEM)", ErrorKind::kInvalidArgument);
    }
  }
  // The transport takes over the certificates and frees them in its destructor.
  return std::shared_ptr<Transport>(std::make_shared<CurlTransport>(options, std::move(roots)));
}

}  // namespace base::http

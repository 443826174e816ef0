#include "base/http/http.h"

#include <curl/curl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/http/internal.h"
#include "base/text.h"

namespace base::http {
namespace {

bool EqualFold(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

class BytesBodyImpl final : public Body {
 public:
  explicit BytesBodyImpl(std::shared_ptr<const std::string> bytes) : bytes_(std::move(bytes)) {}

  Result<std::unique_ptr<Reader>> Open() const override {
    return std::make_unique<BytesReader>(bytes_);
  }
  std::optional<std::int64_t> Size() const override {
    return static_cast<std::int64_t>(bytes_->size());
  }

 private:
  class BytesReader final : public Reader {
   public:
    explicit BytesReader(std::shared_ptr<const std::string> bytes) : bytes_(std::move(bytes)) {}
    Result<std::size_t> Read(char* dst, std::size_t n) override {
      const std::size_t left = bytes_->size() - offset_;
      const std::size_t k = n < left ? n : left;
      std::memcpy(dst, bytes_->data() + offset_, k);
      offset_ += k;
      return k;
    }

   private:
    std::shared_ptr<const std::string> bytes_;
    std::size_t offset_ = 0;
  };

  std::shared_ptr<const std::string> bytes_;
};

class FileBodyImpl final : public Body {
 public:
  explicit FileBodyImpl(std::string path) : path_(std::move(path)) {}

  Result<std::unique_ptr<Reader>> Open() const override {
    std::FILE* f = std::fopen(path_.c_str(), "rb");
    if (f == nullptr) {
      return Fail(fmt::format("open {}: {}", path_, std::strerror(errno)), ErrorKind::kIo);
    }
    return std::make_unique<FileReader>(f, path_);
  }
  std::optional<std::int64_t> Size() const override {
    std::error_code ec;
    auto size = std::filesystem::file_size(path_, ec);
    if (ec) return std::nullopt;
    return static_cast<std::int64_t>(size);
  }

 private:
  class FileReader final : public Reader {
   public:
    FileReader(std::FILE* f, const std::string& path) : f_(f), path_(path) {}
    ~FileReader() override { std::fclose(f_); }
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    Result<std::size_t> Read(char* dst, std::size_t n) override {
      std::size_t k = std::fread(dst, 1, n, f_);
      if (k == 0 && std::ferror(f_)) {
        return Fail(fmt::format("read {}: {}", path_, std::strerror(errno)), ErrorKind::kIo);
      }
      return k;
    }

   private:
    std::FILE* f_;
    std::string path_;
  };

  std::string path_;
};

bool IsTokenChar(unsigned char c) {
  if (c >= '0' && c <= '9') return true;
  if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') return true;
  return std::strchr("!#$%&'*+-.^_`|~", c) != nullptr && c != 0;
}

}  // namespace

void Header::Set(std::string_view name, std::string value) {
  // The first field of the name keeps its place; later ones go.
  bool found = false;
  for (std::size_t i = 0; i < fields_.size();) {
    if (!EqualFold(fields_[i].first, name)) {
      ++i;
    } else if (found) {
      fields_.erase(fields_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      fields_[i] = {std::string(name), std::move(value)};
      found = true;
      ++i;
    }
  }
  if (!found) fields_.emplace_back(std::string(name), std::move(value));
}

void Header::Add(std::string_view name, std::string value) {
  fields_.emplace_back(std::string(name), std::move(value));
}

void Header::Del(std::string_view name) {
  std::erase_if(fields_, [&](const auto& f) { return EqualFold(f.first, name); });
}

std::string Header::Get(std::string_view name) const {
  for (const auto& [k, v] : fields_) {
    if (EqualFold(k, name)) return v;
  }
  return "";
}

std::vector<std::string> Header::Values(std::string_view name) const {
  std::vector<std::string> out;
  for (const auto& [k, v] : fields_) {
    if (EqualFold(k, name)) out.push_back(v);
  }
  return out;
}

bool Header::Has(std::string_view name) const {
  for (const auto& f : fields_) {
    if (EqualFold(f.first, name)) return true;
  }
  return false;
}

std::shared_ptr<const Body> BytesBody(std::string bytes) {
  return std::make_shared<BytesBodyImpl>(std::make_shared<const std::string>(std::move(bytes)));
}

std::shared_ptr<const Body> BytesBody(std::shared_ptr<const std::string> bytes) {
  if (!bytes) bytes = std::make_shared<const std::string>();
  return std::make_shared<BytesBodyImpl>(std::move(bytes));
}

std::shared_ptr<const Body> FileBody(std::string path) {
  return std::make_shared<FileBodyImpl>(std::move(path));
}

Result<std::string> ReadAll(const Body& body) {
  auto reader = body.Open();
  if (!reader) return std::unexpected(reader.error());
  std::string out;
  if (auto size = body.Size(); size && *size > 0) out.reserve(static_cast<std::size_t>(*size));
  char buf[64 * 1024];
  while (true) {
    auto n = (*reader)->Read(buf, sizeof buf);
    if (!n) return std::unexpected(n.error());
    if (*n == 0) return out;
    out.append(buf, *n);
  }
}

namespace internal {

std::optional<URLParts> ParseURL(const std::string& url) {
  CURLU* u = curl_url();
  if (u == nullptr) return std::nullopt;
  std::optional<URLParts> out;
  // Any scheme parses, whichever protocols libcurl was built with; the
  // caller decides which it takes.
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    char* port = nullptr;
    if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
      // A scheme libcurl does not know has no default port.
      const CURLUcode port_code = curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT);
      if (port_code == CURLUE_OK || port_code == CURLUE_NO_PORT) {
        std::string h = host;
        if (h.size() >= 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
        out = URLParts{ToLower(scheme), ToLower(h), port != nullptr ? port : ""};
      }
    }
    curl_free(scheme);
    curl_free(host);
    curl_free(port);
  }
  curl_url_cleanup(u);
  return out;
}

std::string OpName(std::string_view method) {
  if (method.empty()) return "Get";
  std::string op(method.substr(0, 1));
  op += ToLower(method.substr(1));
  return op;
}

Error WrapURLError(std::string_view method, std::string_view url, Error cause) {
  std::string shown(url);
  // scheme://user:password@host -> scheme://user:xxxxx@host
  if (auto scheme_end = shown.find("://"); scheme_end != std::string::npos) {
    const auto auth_start = scheme_end + 3;
    const auto auth_end = shown.find_first_of("/?#", auth_start);
    const auto at = shown.rfind('@', auth_end == std::string::npos ? shown.size() : auth_end);
    if (at != std::string::npos && at >= auth_start) {
      const auto colon = shown.find(':', auth_start);
      if (colon != std::string::npos && colon < at)
        shown.replace(colon + 1, at - colon - 1, "xxxxx");
    }
  }
  // The query may carry credentials (an authorization code, a token): its
  // values are left out of error texts, its keys kept for the reader.
  if (auto q = shown.find('?'); q != std::string::npos) {
    auto fragment = shown.find('#', q);
    std::string query = shown.substr(q + 1, fragment == std::string::npos ? std::string::npos
                                                                          : fragment - q - 1);
    std::string masked;
    std::size_t start = 0;
    while (start <= query.size()) {
      auto amp = query.find('&', start);
      std::string pair = query.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
      if (!masked.empty()) masked += '&';
      auto eq = pair.find('=');
      masked += eq == std::string::npos ? pair : pair.substr(0, eq + 1) + "xxxxx";
      if (amp == std::string::npos) break;
      start = amp + 1;
    }
    shown = shown.substr(0, q + 1) + masked;
  }
  return Error::Wrap(fmt::format("{} {}", OpName(method), Quote(shown)), std::move(cause));
}

Status CheckHeader(const Header& header) {
  for (const auto& [name, value] : header.Fields()) {
    bool name_ok = !name.empty();
    for (unsigned char c : name) name_ok = name_ok && IsTokenChar(c);
    if (!name_ok) {
      return Fail(fmt::format("net/http: invalid header field name {}", Quote(name)),
                  ErrorKind::kInvalidArgument);
    }
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
      return Fail(fmt::format("net/http: invalid header field value for {}", Quote(name)),
                  ErrorKind::kInvalidArgument);
    }
  }
  return {};
}

}  // namespace internal

std::string_view StatusText(int code) {
  switch (code) {
    case 100:
      return "Continue";
    case 101:
      return "Switching Protocols";
    case 200:
      return "OK";
    case 201:
      return "Created";
    case 202:
      return "Accepted";
    case 203:
      return "Non-Authoritative Information";
    case 204:
      return "No Content";
    case 205:
      return "Reset Content";
    case 206:
      return "Partial Content";
    case 207:
      return "Multi-Status";
    case 300:
      return "Multiple Choices";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 303:
      return "See Other";
    case 304:
      return "Not Modified";
    case 307:
      return "Temporary Redirect";
    case 308:
      return "Permanent Redirect";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 402:
      return "Payment Required";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 406:
      return "Not Acceptable";
    case 407:
      return "Proxy Authentication Required";
    case 408:
      return "Request Timeout";
    case 409:
      return "Conflict";
    case 410:
      return "Gone";
    case 411:
      return "Length Required";
    case 412:
      return "Precondition Failed";
    case 413:
      return "Request Entity Too Large";
    case 414:
      return "Request URI Too Long";
    case 415:
      return "Unsupported Media Type";
    case 416:
      return "Requested Range Not Satisfiable";
    case 417:
      return "Expectation Failed";
    case 418:
      return "I'm a teapot";
    case 421:
      return "Misdirected Request";
    case 422:
      return "Unprocessable Entity";
    case 423:
      return "Locked";
    case 424:
      return "Failed Dependency";
    case 425:
      return "Too Early";
    case 426:
      return "Upgrade Required";
    case 428:
      return "Precondition Required";
    case 429:
      return "Too Many Requests";
    case 431:
      return "Request Header Fields Too Large";
    case 451:
      return "Unavailable For Legal Reasons";
    case 500:
      return "Internal Server Error";
    case 501:
      return "Not Implemented";
    case 502:
      return "Bad Gateway";
    case 503:
      return "Service Unavailable";
    case 504:
      return "Gateway Timeout";
    case 505:
      return "HTTP Version Not Supported";
    case 506:
      return "Variant Also Negotiates";
    case 507:
      return "Insufficient Storage";
    case 508:
      return "Loop Detected";
    case 510:
      return "Not Extended";
    case 511:
      return "Network Authentication Required";
    default:
      return "";
  }
}

}  // namespace base::http

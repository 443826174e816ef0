#include "internal/velmoraclient/client.h"

#include <fmt/format.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "internal/velmoraclient/headers.h"
#include "internal/velmoraclient/idempotency.h"

namespace velmoraclient {
namespace {

std::string ErrnoText(int err) {
  std::string text = std::strerror(err);
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
  return text;
}

base::Result<std::string> ReadWholeFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr)
    return base::Fail(fmt::format("open {}: {}", path, ErrnoText(errno)), base::ErrorKind::kIo);
  std::string out;
  char buf[16 * 1024];
  std::size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  const int err = errno;
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed)
    return base::Fail(fmt::format("read {}: {}", path, ErrnoText(err)), base::ErrorKind::kIo);
  return out;
}

// The CERTIFICATE blocks of `pem` that parse; a broken block is skipped, as
// the transport skips it when it loads the same text.
int CountPEMCertificates(std::string_view pem) {
  static constexpr std::string_view kBegin = "-----BEGIN CERTIFICATE-----";
  static constexpr std::string_view kEnd = "-----END CERTIFICATE-----";
  int count = 0;
  std::size_t pos = 0;
  while ((pos = pem.find(kBegin, pos)) != std::string_view::npos) {
    const auto end = pem.find(kEnd, pos);
    if (end == std::string_view::npos) break;
    const std::string_view block = pem.substr(pos, end + kEnd.size() - pos);
    BIO* bio = BIO_new_mem_buf(block.data(), static_cast<int>(block.size()));
    if (X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
      ++count;
      X509_free(cert);
    }
    BIO_free(bio);
    pos = end + kEnd.size();
  }
  ERR_clear_error();
  return count;
}

}  // namespace

ClientOpts DefaultClientOptions() { return ClientOpts{}; }

RetryConfig retryConfigFor(const ClientOpts& options) {
  if (options.RetryMax == 0) return RetryConfig{};
  return RetryConfig{.MaxAttempts = options.RetryMax,
                     .BaseBackoff = options.RetryBackoff,
                     .MaxBackoff = options.RetryMaxBackoff,
                     .RespectRetryAfter = options.HonorRetryAfter};
}

std::chrono::milliseconds requestTimeoutFor(const ClientOpts& options) {
  if (options.RequestTimeout.count() == 0) return std::chrono::seconds(30);
  // The HTTP client counts in milliseconds; a positive remainder still
  // bounds the call rather than lifting the bound.
  auto ms = std::chrono::ceil<std::chrono::milliseconds>(options.RequestTimeout);
  return ms.count() > 0 ? ms : std::chrono::milliseconds(1);
}

base::Result<std::shared_ptr<base::http::Transport>> buildTransport(
    bool insecure, const std::string& ca_bundle_path) {
  base::http::TransportOptions
      options;  // the platform's defaults, proxy from the environment included
  if (insecure) options.tls.insecure_skip_verify = true;
  if (!ca_bundle_path.empty()) {
    auto pem = ReadWholeFile(ca_bundle_path);
    if (!pem)
      return std::unexpected(base::Wrapf(pem.error(), "read ca_bundle_file {}", ca_bundle_path));
    if (CountPEMCertificates(*pem) == 0) {
      return base::Fail(
          fmt::format("ca_bundle_file {}: no certificates parsed (expected PEM)", ca_bundle_path));
    }
    options.tls.extra_roots_pem = std::move(*pem);
  }
  return base::http::NewCurlTransport(options);
}

base::Result<Client> NewWithOptions(std::string_view endpoint, std::string_view token,
                                    std::string_view version, const ClientOpts& options) {
  // Made first so that a refused token or version ends the call before any
  // file is read or connection pool is built.
  auto headers = HeaderEditor(token, version);
  if (!headers) return std::unexpected(headers.error());

  auto transport = buildTransport(options.Insecure, options.CABundleFile);
  if (!transport) return std::unexpected(transport.error());

  // Under the retries, so that each attempt of a create is counted.
  auto keys = std::make_shared<SentKeys>();
  auto retrying = NewRetryTransport(CountingSends(std::move(*transport), keys), retryConfigFor(options));
  auto http = std::make_shared<base::http::Client>(base::http::ClientOptions{
      .transport = std::move(retrying), .timeout = requestTimeoutFor(options)});

  auto api = gen::NewClientWithResponses(std::string(endpoint),
                                         {
                                             gen::WithHTTPClient(std::move(http)),
                                             gen::WithRequestEditorFn(std::move(*headers)),
                                             gen::WithRequestEditorFn(IdempotencyKeyEditor()),
                                         });
  if (!api) return std::unexpected(base::Wrapf(api.error(), "build openapi client"));
  return Client{.API = std::move(*api), .DefaultProject = "", .Sealing = SealingKey::FromToken(token),
                .Keys = std::move(keys)};
}

}  // namespace velmoraclient

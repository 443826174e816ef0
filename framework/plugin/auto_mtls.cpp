/*
 * Creates a self-signed server certificate and builds gRPC credentials that demand a client
 * certificate. GenerateServerCertificate makes the key, fills in the certificate, signs it, and
 * returns it as PEM for gRPC and as unpadded base64 DER. MutualTlsCredentials checks the client's
 * PEM, installs it as the root and pairs it with the server's key. Owning pointers hold the key,
 * certificate, serial, extensions and BIOs, so an early return frees them.
 */
#include "framework/plugin/auto_mtls.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <grpcpp/security/server_credentials.h>

#include "base/crypto.h"

namespace tf::plugin {

namespace {

// The free function is a template argument, so the deleter carries no state and each alias below
// releases with its own OpenSSL function.
template <typename T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
using PkeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using X509Ptr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;
using BignumPtr = std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_free>>;
using ExtensionPtr = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION, X509_EXTENSION_free>>;

// 262980 hours times 3600 is 946728000 seconds, which still fits a 32-bit long.
constexpr long kValidForSeconds = 262980L * 3600;
// Starting slightly in the past tolerates a peer whose clock runs a little behind.
constexpr long kBackdateSeconds = 30;

// The failed step and the reason OpenSSL queued for it; clears the queue.
base::Error OpenSslError(std::string_view step) {
  std::string reason;
  // ERR_get_error pops the oldest entry, so the loop empties this thread's queue. An entry left
  // behind would turn up in the text of a later, unrelated failure.
  for (unsigned long code = ERR_get_error(); code != 0; code = ERR_get_error()) {
    char buf[256];
    ERR_error_string_n(code, buf, sizeof buf);
    if (!reason.empty()) reason += "; ";
    reason += buf;
  }
  if (reason.empty()) reason = "unknown OpenSSL error";
  return base::Error(fmt::format("{}: {}", step, reason), base::ErrorKind::kTls);
}

std::string BioContents(BIO* bio) {
  char* data = nullptr;
  // The pointer leads into the BIO's own buffer, so the bytes must be copied before the BIO is
  // freed.
  const long size = BIO_get_mem_data(bio, &data);
  return std::string(data, static_cast<size_t>(size));
}

base::Status AddExtension(X509* cert, X509V3_CTX* ctx, int nid, const char* value) {
  ExtensionPtr ext(X509V3_EXT_conf_nid(nullptr, ctx, nid, value));
  // X509_add_ext stores a copy, so ext still owns its object and frees it on return. The position
  // -1 appends, and the extension's value doubles as the step name in the error.
  if (!ext || X509_add_ext(cert, ext.get(), -1) != 1) return std::unexpected(OpenSslError(value));
  return {};
}

}  // namespace

std::string Base64NoPadding(std::string_view data) {
  std::string out = base::Base64Encode(data);
  while (!out.empty() && out.back() == '=') out.pop_back();
  return out;
}

base::Result<ServerCertificate> GenerateServerCertificate() {
  PkeyPtr key(EVP_EC_gen("P-256"));
  if (!key) return std::unexpected(OpenSslError("generate P-256 key"));

  X509Ptr cert(X509_new());
  if (!cert) return std::unexpected(OpenSslError("allocate certificate"));
  // The version field counts from zero: 2 means X.509 v3, which the extensions below require.
  if (X509_set_version(cert.get(), 2) != 1) return std::unexpected(OpenSslError("set version"));

  BignumPtr serial(BN_new());
  // 127 random bits, top bit free: positive and well within 20 bytes.
  if (!serial || BN_rand(serial.get(), 127, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) != 1 || BN_is_zero(serial.get())) {
    return std::unexpected(OpenSslError("random serial"));
  }
  // Writes into the certificate's own serial field, so there is no separate ASN1_INTEGER to free.
  if (BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(cert.get())) == nullptr) {
    return std::unexpected(OpenSslError("set serial"));
  }
  if (X509_gmtime_adj(X509_getm_notBefore(cert.get()), -kBackdateSeconds) == nullptr ||
      X509_gmtime_adj(X509_getm_notAfter(cert.get()), kValidForSeconds) == nullptr) {
    return std::unexpected(OpenSslError("set validity"));
  }

  // Points into the certificate and must not be freed separately. The same name is then copied to
  // the issuer, as a self-signed certificate needs.
  X509_NAME* name = X509_get_subject_name(cert.get());
  if (X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1,
                                 0) != 1 ||
      X509_set_issuer_name(cert.get(), name) != 1) {
    return std::unexpected(OpenSslError("set subject"));
  }
  if (X509_set_pubkey(cert.get(), key.get()) != 1) return std::unexpected(OpenSslError("set public key"));

  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // The certificate is passed as both issuer and subject, matching the self-signature.
  X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
  struct Ext {
    int nid;
    const char* value;
  };
  static constexpr Ext kExtensions[] = {
      {NID_basic_constraints, "critical,CA:TRUE"},
      {NID_key_usage, "critical,digitalSignature,keyEncipherment,keyAgreement,keyCertSign"},
      {NID_ext_key_usage, "serverAuth,clientAuth"},
      {NID_subject_alt_name, "DNS:localhost"},
  };
  for (const Ext& ext : kExtensions) {
    if (auto added = AddExtension(cert.get(), &ctx, ext.nid, ext.value); !added) return std::unexpected(added.error());
  }
  // Has to follow every change to the certificate, because the signature covers the serial, names,
  // validity, key and extensions. X509_sign returns the signature's size, so 0 is the failure
  // value.
  if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) return std::unexpected(OpenSslError("sign certificate"));

  ServerCertificate out;
  BioPtr cert_bio(BIO_new(BIO_s_mem()));
  if (!cert_bio || PEM_write_bio_X509(cert_bio.get(), cert.get()) != 1) {
    return std::unexpected(OpenSslError("encode certificate"));
  }
  out.cert_pem = BioContents(cert_bio.get());
  BioPtr key_bio(BIO_new(BIO_s_mem()));
  if (!key_bio || PEM_write_bio_PrivateKey(key_bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) {
    return std::unexpected(OpenSslError("encode private key"));
  }
  out.key_pem = BioContents(key_bio.get());

  unsigned char* der = nullptr;
  // Given a null pointer, i2d_X509 allocates the buffer itself, so it must be released with
  // OPENSSL_free once encoded.
  const int der_size = i2d_X509(cert.get(), &der);
  if (der_size <= 0) return std::unexpected(OpenSslError("encode certificate DER"));
  out.der_base64 = Base64NoPadding(std::string_view(reinterpret_cast<const char*>(der), static_cast<size_t>(der_size)));
  OPENSSL_free(der);
  return out;
}

base::Status CheckClientCertificate(const std::string& client_cert_pem) {
  BioPtr bio(BIO_new_mem_buf(client_cert_pem.data(), static_cast<int>(client_cert_pem.size())));
  // If the BIO could not be made, client stays null as well, so both failures share one error
  // path.
  X509Ptr client(bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr);
  if (!client) return std::unexpected(base::Wrapf(OpenSslError("parse"), "PLUGIN_CLIENT_CERT"));
  return {};
}

base::Result<std::shared_ptr<grpc::ServerCredentials>> MutualTlsCredentials(const std::string& client_cert_pem,
                                                                             const ServerCertificate& server) {
  // Checked before gRPC sees the text, so that a bad PEM is reported with the variable's name and
  // OpenSSL's reason.
  if (base::Status client = CheckClientCertificate(client_cert_pem); !client) return std::unexpected(client.error());

  // Of gRPC's request modes, this is the one that both requires a client certificate and has gRPC
  // verify it.
  grpc::SslServerCredentialsOptions options(GRPC_SSL_REQUEST_AND_REQUIRE_CLIENT_CERTIFICATE_AND_VERIFY);
  options.pem_root_certs = client_cert_pem;
  options.pem_key_cert_pairs.push_back({server.key_pem, server.cert_pem});
  std::shared_ptr<grpc::ServerCredentials> credentials = grpc::SslServerCredentials(options);
  if (!credentials) return base::Fail("create TLS server credentials", base::ErrorKind::kTls);
  return credentials;
}

}  // namespace tf::plugin

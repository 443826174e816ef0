/*
 * Generates real certificates and reads them back through OpenSSL to check what a TLS peer would
 * see. ParsePem and Der recover the certificate and its bytes from the PEM, so the handshake field
 * can be compared with them. Further cases cover freshness between calls, padding removal and
 * refusal of a bad client certificate. The validity checks allow five seconds of slack, because
 * the clock moves on between generation and comparison.
 */
#include "framework/plugin/auto_mtls.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <ctime>

#include <gtest/gtest.h>

#include "base/crypto.h"

namespace tf::plugin {
namespace {

struct X509Free {
  void operator()(X509* x) const { X509_free(x); }
};
using X509Ptr = std::unique_ptr<X509, X509Free>;

// Gives a null pointer when the text is not a certificate. The BIO only reads from pem's memory,
// and the parsed X509 does not depend on either afterwards.
X509Ptr ParsePem(const std::string& pem) {
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  X509* x = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  return X509Ptr(x);
}

std::string Der(X509* x) {
  unsigned char* der = nullptr;
  const int n = i2d_X509(x, &der);
  std::string out(reinterpret_cast<char*>(der), static_cast<size_t>(n));
  OPENSSL_free(der);
  return out;
}

// Seconds from now to `t` (negative when in the past).
long SecondsFromNow(const ASN1_TIME* t) {
  int days = 0;
  int secs = 0;
  // A null start time means now. Days and seconds carry the same sign, so a time 30 seconds ago
  // gives 0 and -30, and the sum below is -30.
  EXPECT_EQ(ASN1_TIME_diff(&days, &secs, nullptr, t), 1);
  return static_cast<long>(days) * 86400 + secs;
}

TEST(AutoMtls, ServerCertificateHasWhatTheClientChecks) {
  base::Result<ServerCertificate> cert = GenerateServerCertificate();
  ASSERT_TRUE(cert) << cert.error().Text();
  X509Ptr x = ParsePem(cert->cert_pem);
  ASSERT_TRUE(x);

  // The handshake field: unpadded, one line, and exactly the certificate's DER.
  EXPECT_EQ(cert->der_base64.find('='), std::string::npos);
  EXPECT_EQ(cert->der_base64.find('\n'), std::string::npos);
  // Base64 text comes in groups of four, so filling up to a multiple of four restores the standard
  // form: "Zg" would become "Zg==".
  std::string padded = cert->der_base64;
  while (padded.size() % 4 != 0) padded += '=';
  base::Result<std::string> der = base::Base64Decode(padded);
  ASSERT_TRUE(der) << der.error().Text();
  EXPECT_EQ(*der, Der(x.get()));

  // Subject alternative name: DNS localhost, and nothing else.
  auto* names = static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(x.get(), NID_subject_alt_name, nullptr, nullptr));
  // A fatal assertion, because the lines below dereference names.
  ASSERT_NE(names, nullptr);
  ASSERT_EQ(sk_GENERAL_NAME_num(names), 1);
  const GENERAL_NAME* name = sk_GENERAL_NAME_value(names, 0);
  ASSERT_EQ(name->type, GEN_DNS);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ASN1_STRING_get0_data(name->d.dNSName)),
                        static_cast<size_t>(ASN1_STRING_length(name->d.dNSName))),
            "localhost");
  // X509_get_ext_d2i returned a decoded copy that belongs to the test, not to the certificate.
  GENERAL_NAMES_free(names);
  EXPECT_EQ(X509_check_host(x.get(), "localhost", 0, 0, nullptr), 1);

  // Usages, CA flag, self-signature.
  EXPECT_EQ(X509_get_extended_key_usage(x.get()) & (XKU_SSL_SERVER | XKU_SSL_CLIENT), XKU_SSL_SERVER | XKU_SSL_CLIENT);
  const uint32_t kWantUsage = KU_DIGITAL_SIGNATURE | KU_KEY_ENCIPHERMENT | KU_KEY_AGREEMENT | KU_KEY_CERT_SIGN;
  // Masking checks that the four wanted bits are present; additional usages would not fail the
  // test.
  EXPECT_EQ(X509_get_key_usage(x.get()) & kWantUsage, kWantUsage);
  EXPECT_GT(X509_check_ca(x.get()), 0);
  // X509_check_issued compares names and usages but does not verify the signature; the next check
  // does that with the certificate's own public key.
  EXPECT_EQ(X509_check_issued(x.get(), x.get()), X509_V_OK);
  EXPECT_EQ(X509_verify(x.get(), X509_get0_pubkey(x.get())), 1);
  EXPECT_EQ(X509_get_version(x.get()), 2);

  // Validity: from 30 s ago for 262980 hours.
  EXPECT_NEAR(SecondsFromNow(X509_get0_notBefore(x.get())), -30, 5);
  EXPECT_NEAR(SecondsFromNow(X509_get0_notAfter(x.get())), 262980L * 3600, 5);

  // Serial: positive and at most 127 bits.
  BIGNUM* serial = ASN1_INTEGER_to_BN(X509_get0_serialNumber(x.get()), nullptr);
  ASSERT_NE(serial, nullptr);
  EXPECT_FALSE(BN_is_negative(serial));
  EXPECT_FALSE(BN_is_zero(serial));
  EXPECT_LE(BN_num_bits(serial), 127);
  BN_free(serial);

  // The key is P-256 and belongs to the certificate.
  EVP_PKEY* pub = X509_get0_pubkey(x.get());
  char group[64] = {};
  size_t group_len = 0;
  ASSERT_EQ(EVP_PKEY_get_group_name(pub, group, sizeof group, &group_len), 1);
  // OpenSSL reports P-256 under the name prime256v1.
  EXPECT_STREQ(group, "prime256v1");
  BIO* bio = BIO_new_mem_buf(cert->key_pem.data(), static_cast<int>(cert->key_pem.size()));
  EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  ASSERT_NE(key, nullptr);
  // Compares the public half of the key with the one in the certificate; a mismatched pair could
  // not complete a TLS handshake.
  EXPECT_EQ(X509_check_private_key(x.get(), key), 1);
  EVP_PKEY_free(key);
}

TEST(AutoMtls, EachStartGetsAFreshCertificate) {
  base::Result<ServerCertificate> a = GenerateServerCertificate();
  base::Result<ServerCertificate> b = GenerateServerCertificate();
  ASSERT_TRUE(a && b);
  // Both calls may fall within the same second, so the difference has to come from the random
  // serial and key rather than the validity dates.
  EXPECT_NE(a->der_base64, b->der_base64);
  EXPECT_NE(a->key_pem, b->key_pem);
}

TEST(AutoMtls, Base64DropsOnlyThePadding) {
  struct Case {
    std::string in;
    std::string want;
  };
  // One, two and three input bytes leave two, one and no padding characters to strip. The last
  // case gives slashes, which shows the standard alphabet rather than the URL-safe one.
  const Case kCases[] = {{"", ""}, {"f", "Zg"}, {"fo", "Zm8"}, {"foo", "Zm9v"}, {"\xff\xfe", "//4"}};
  for (const Case& c : kCases) EXPECT_EQ(Base64NoPadding(c.in), c.want) << c.in;
}

TEST(AutoMtls, RefusesAClientCertificateThatIsNotPem) {
  base::Result<ServerCertificate> server = GenerateServerCertificate();
  ASSERT_TRUE(server);
  base::Result<std::shared_ptr<grpc::ServerCredentials>> creds = MutualTlsCredentials("not a certificate", *server);
  ASSERT_FALSE(creds);
  EXPECT_NE(creds.error().Text().find("PLUGIN_CLIENT_CERT"), std::string::npos) << creds.error().Text();
  // The server's own certificate stands in as a valid client PEM, showing that the refusal above
  // came from the text and not from the server's half.
  EXPECT_TRUE(MutualTlsCredentials(server->cert_pem, *server));
}

}  // namespace
}  // namespace tf::plugin

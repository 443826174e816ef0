// Certificates for tests: a fresh certificate authority and a server
// certificate it signed, made in memory with OpenSSL. Only tests and the
// fake platform link this.
#ifndef VELMORA_BASE_HTTP_TESTCERT_H_
#define VELMORA_BASE_HTTP_TESTCERT_H_

#include <string>

#include "base/error.h"

namespace base::http::testing {

struct TestPKI {
  std::string ca_pem;           // the CA certificate (a trust root)
  std::string server_cert_pem;  // for localhost, 127.0.0.1 and ::1, signed by the CA
  std::string server_key_pem;   // the server certificate's private key (PKCS#8)
};

// A new P-256 CA and server certificate, valid from an hour ago for a day.
Result<TestPKI> MakeTestPKI(const std::string& ca_name = "Velmora test CA");

}  // namespace base::http::testing

#endif  // VELMORA_BASE_HTTP_TESTCERT_H_

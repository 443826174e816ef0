// Automatic mutual TLS between the client and this plugin process.
//
// The client passes its one-off certificate in PLUGIN_CLIENT_CERT; the server
// makes its own at every start, puts it in the handshake line, and accepts
// only connections presenting the client's certificate.
#ifndef VELMORA_FRAMEWORK_PLUGIN_AUTO_MTLS_H_
#define VELMORA_FRAMEWORK_PLUGIN_AUTO_MTLS_H_

#include <memory>
#include <optional>
#include <string>

#include <grpcpp/security/server_credentials.h>

#include "base/error.h"

namespace tf::plugin {

// A freshly generated, self-signed server certificate.
struct ServerCertificate {
  std::string cert_pem;  // the certificate, PEM
  std::string key_pem;   // its private key, PEM (unencrypted PKCS#8)
  std::string der_base64;  // the certificate's DER, standard base64 without padding or line breaks
};

// A new ECDSA P-256 key and a self-signed X.509 v3 certificate for it:
// random positive serial below 2^127, subject and issuer CN=localhost,
// SAN DNS:localhost, EKU serverAuth and clientAuth, key usage digital
// signature, key encipherment, key agreement and certificate signing,
// CA:TRUE, valid from 30 s ago for 262980 hours. Errors carry OpenSSL's reason.
base::Result<ServerCertificate> GenerateServerCertificate();

// Standard base64 of `data` with the trailing '=' removed.
std::string Base64NoPadding(std::string_view data);

// Whether `client_cert_pem` is one PEM certificate; the error names
// PLUGIN_CLIENT_CERT and carries OpenSSL's reason.
base::Status CheckClientCertificate(const std::string& client_cert_pem);

// TLS server credentials presenting `server` and requiring a client
// certificate that verifies against `client_cert_pem`, the only trusted root.
// Fails when `client_cert_pem` is not one PEM certificate.
base::Result<std::shared_ptr<grpc::ServerCredentials>> MutualTlsCredentials(const std::string& client_cert_pem,
                                                                             const ServerCertificate& server);

}  // namespace tf::plugin

#endif  // VELMORA_FRAMEWORK_PLUGIN_AUTO_MTLS_H_

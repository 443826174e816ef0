// A directory served over HTTPS on a loopback port, as any static web
// server serves it, with a certificate of a CA made at start; for the
// release test, which serves the network mirror scripts/release writes.
// Thread-safe; the server stops when the object is destroyed.
#ifndef VELMORA_TESTS_E2E_RELEASE_MIRROR_SERVER_H_
#define VELMORA_TESTS_E2E_RELEASE_MIRROR_SERVER_H_

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/error.h"

namespace e2e {

class MirrorServer {
 public:
  // Serves the files under `dir` at "/" on 127.0.0.1.
  static base::Result<std::unique_ptr<MirrorServer>> Start(const std::filesystem::path& dir);
  ~MirrorServer();

  // The PEM of the CA that signed the server's certificate.
  const std::string& ca_pem() const;
  // "https://127.0.0.1:PORT/".
  std::string url() const;
  // Each request so far as "GET /path 200", oldest first.
  std::vector<std::string> requests() const;

 private:
  struct State;
  explicit MirrorServer(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace e2e

#endif  // VELMORA_TESTS_E2E_RELEASE_MIRROR_SERVER_H_

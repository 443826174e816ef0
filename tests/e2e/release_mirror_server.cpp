/*
 * Serves a directory over HTTPS with a freshly made test certificate and records each request.
 * Start builds the server, mounts the directory and installs the logger before the runner starts,
 * so the first request is logged too. The logger and requests() share the list under one mutex.
 */
#include "tests/e2e/release_mirror_server.h"

#include <mutex>
#include <utility>

#include <fmt/format.h>

#include "base/http/testcert.h"
#include "base/http/testserver.h"

namespace e2e {

struct MirrorServer::State {
  std::string ca_pem;
  mutable std::mutex mu;
  std::vector<std::string> requests;  // under mu
  // Last, so that it stops (and its logger with it) before the log goes.
  std::unique_ptr<base::http::testing::ServerRunner> runner;
};

base::Result<std::unique_ptr<MirrorServer>> MirrorServer::Start(const std::filesystem::path& dir) {
  auto pki = base::http::testing::MakeTestPKI("Velmora release test CA");
  if (!pki) return std::unexpected(pki.error());
  auto server = base::http::testing::NewTLSServer(*pki);
  if (!server) return std::unexpected(server.error());
  if (!(*server)->set_mount_point("/", dir.string())) return base::Fail("serve " + dir.string());
  auto state = std::make_unique<State>();
  state->ca_pem = pki->ca_pem;
  // The logger keeps this raw pointer. It stays valid because moving the unique_ptr into the
  // MirrorServer leaves the State at the same address.
  State* s = state.get();
  (*server)->set_logger([s](const httplib::Request& req, const httplib::Response& res) {
    std::lock_guard lock(s->mu);
    s->requests.push_back(fmt::format("{} {} {}", req.method, req.path, res.status));
  });
  state->runner = std::make_unique<base::http::testing::ServerRunner>(std::move(*server));
  if (auto st = state->runner->Start(); !st) return std::unexpected(st.error());
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<MirrorServer>(new MirrorServer(std::move(state)));
}

MirrorServer::MirrorServer(std::unique_ptr<State> state) : state_(std::move(state)) {}
// Defined here because State must be a complete type for unique_ptr to delete it.
MirrorServer::~MirrorServer() = default;

const std::string& MirrorServer::ca_pem() const { return state_->ca_pem; }
std::string MirrorServer::url() const { return fmt::format("https://127.0.0.1:{}/", state_->runner->Port()); }
std::vector<std::string> MirrorServer::requests() const {
  std::lock_guard lock(state_->mu);
  return state_->requests;
}

}  // namespace e2e

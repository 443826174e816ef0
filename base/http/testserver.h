// Running a cpp-httplib server for tests: on a loopback port of its own, in
// a thread of its own, and stopped at once even while clients hold
// keep-alive connections open. Only tests and the fake platform link this.
#ifndef VELMORA_BASE_HTTP_TESTSERVER_H_
#define VELMORA_BASE_HTTP_TESTSERVER_H_

#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

#include "base/error.h"
#include "base/http/testcert.h"

namespace base::http::testing {

class ServerRunner {
 public:
  explicit ServerRunner(std::unique_ptr<httplib::Server> server);
  ~ServerRunner();  // Stop()
  ServerRunner(const ServerRunner&) = delete;
  ServerRunner& operator=(const ServerRunner&) = delete;

  httplib::Server& Server() { return *server_; }

  // Binds `host`:`port` (0: any free port) and serves from a new thread.
  Status Start(const std::string& host = "127.0.0.1", int port = 0);
  // Stops listening, shuts the open connections down and waits for the
  // serving thread. Handlers still running must end by themselves.
  // Idempotent.
  void Stop();

  int Port() const { return port_; }

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
};

// An HTTPS server presenting the server certificate of `pki`.
Result<std::unique_ptr<httplib::Server>> NewTLSServer(const TestPKI& pki);

// Shuts down (without closing) this process's server side of the TCP
// connection between local port `local_port` and peer port `remote_port`:
// the peer sees the connection closed. True when such a socket was found.
bool ShutdownConnection(int local_port, int remote_port);

// The same for every accepted connection on `local_port`; returns how many.
int ShutdownConnections(int local_port);

}  // namespace base::http::testing

#endif  // VELMORA_BASE_HTTP_TESTSERVER_H_

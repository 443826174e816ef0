// What the plugin host's end-to-end tests (serve_test.cpp over the unix
// socket, serve_tcp_test.cpp over TCP) share: plugin_test_server started as
// a child process the way a client starts a provider, the calls a client
// makes over the plugin's socket, and the fixture that gives each test a
// private TMPDIR and the client's environment.
#ifndef VELMORA_FRAMEWORK_PLUGIN_SERVE_TEST_FIXTURE_H_
#define VELMORA_FRAMEWORK_PLUGIN_SERVE_TEST_FIXTURE_H_

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <grpcpp/channel.h>
#include <grpcpp/support/status.h>
#include <gtest/gtest.h>

#include "framework/plugin/auto_mtls.h"
#include "framework/proto/health.pb.h"

namespace tf::plugin::servetest {

// A started plugin_test_server with its stdout and stderr on pipes.
class Child {
 public:
  Child(const std::vector<std::string>& args, const std::vector<std::string>& env);

  // `program` is the command line before `args`: the executable and, for one
  // run under an emulator, the executable it runs.
  Child(const std::vector<std::string>& program, const std::vector<std::string>& args,
        const std::vector<std::string>& env);

  ~Child();

  pid_t pid() const { return pid_; }

  // The next stdout line without its "\n", or nullopt on timeout or EOF.
  std::optional<std::string> ReadLine(std::chrono::milliseconds timeout = std::chrono::seconds(10));

  // The exit status (128+N when killed by signal N), or nullopt on timeout.
  std::optional<int> WaitExit(std::chrono::milliseconds timeout);

  // Everything left on stdout / written to stderr; call after exit.
  std::string RestOfStdout();
  std::string Stderr();

 private:
  static bool ReadSome(int fd, std::string& buf, std::chrono::milliseconds timeout);

  pid_t pid_ = -1;
  int out_fd_ = -1;
  int err_fd_ = -1;
  std::string out_;
  std::string err_;
  std::optional<int> status_;
};

std::vector<std::string> Split(const std::string& s, char sep);

grpc::Status CheckHealth(const std::shared_ptr<grpc::Channel>& channel,
                         grpc::health::v1::HealthCheckResponse::ServingStatus* status);

grpc::Status CallShutdown(const std::shared_ptr<grpc::Channel>& channel);

std::shared_ptr<grpc::Channel> PlaintextChannel(const std::string& socket_path);

// A channel to the host:port of a TCP handshake line.
std::shared_ptr<grpc::Channel> TcpPlaintextChannel(const std::string& address);

// The PEM form of the certificate a handshake line carries.
std::string PemFromHandshakeCert(const std::string& field);

std::shared_ptr<grpc::Channel> TlsChannelTo(const std::string& target, const std::string& server_pem,
                                            const ServerCertificate& client);

class ServeTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The environment a client gives a provider, plus `extra`.
  std::vector<std::string> ClientEnv(const std::vector<std::string>& extra = {},
                                     const std::optional<std::string>& versions = "5,6") const;

  // The address of a handshake line (the socket path for "unix"), after
  // checking the fixed fields.
  static std::string ExpectHandshake(const std::optional<std::string>& line, bool tls,
                                     const std::string& network = "unix");

  // The socket and its private directory are gone; nothing is left behind.
  void ExpectCleanedUp(const std::string& socket_path) const;

  std::string tmp_;
};

}  // namespace tf::plugin::servetest

#endif  // VELMORA_FRAMEWORK_PLUGIN_SERVE_TEST_FIXTURE_H_

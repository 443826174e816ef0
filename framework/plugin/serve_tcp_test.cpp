// The plugin host end to end over TCP on the loopback address, the listener
// Windows uses: plugin_test_server started as a client starts a provider
// (serve_test_fixture.h), on this system and, as the Windows build, under
// Wine.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <gtest/gtest.h>

#include "framework/plugin/auto_mtls.h"
#include "framework/plugin/serve_test_fixture.h"

namespace tf::plugin::servetest {
namespace {

using namespace std::chrono_literals;

// The port of a loopback address "127.0.0.1:PORT"; 0 when it is not one.
int LoopbackPort(const std::string& address) {
  const std::string kHost = "127.0.0.1:";
  if (address.rfind(kHost, 0) != 0) return 0;
  const std::string digits = address.substr(kHost.size());
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 5) return 0;
  const int port = std::stoi(digits);
  return port <= 65535 ? port : 0;
}

// A listening TCP socket on a port of the loopback address the system
// picked, held until destroyed: a port nobody else can take meanwhile.
class HeldPort {
 public:
  HeldPort() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    EXPECT_GE(fd_, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(bind(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
    EXPECT_EQ(listen(fd_, 1), 0);
    socklen_t len = sizeof addr;
    EXPECT_EQ(getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    port_ = ntohs(addr.sin_port);
  }
  ~HeldPort() { close(fd_); }
  HeldPort(const HeldPort&) = delete;
  HeldPort& operator=(const HeldPort&) = delete;
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// The listener Windows uses, on this system: TCP on the loopback address,
// named so in the handshake, with nothing left in the file system.
TEST_F(ServeTest, TcpHandshakeHealthAndShutdown) {
  Child child({"-tcp"}, ClientEnv());
  const std::string address = ExpectHandshake(child.ReadLine(), false, "tcp");
  ASSERT_GT(LoopbackPort(address), 0) << address;
  EXPECT_TRUE(std::filesystem::is_empty(tmp_));

  auto channel = TcpPlaintextChannel(address);
  grpc::health::v1::HealthCheckResponse::ServingStatus status{};
  grpc::Status health = CheckHealth(channel, &status);
  ASSERT_TRUE(health.ok()) << health.error_message();
  EXPECT_EQ(status, grpc::health::v1::HealthCheckResponse::SERVING);
  grpc::Status shutdown = CallShutdown(channel);
  EXPECT_TRUE(shutdown.ok()) << shutdown.error_message();
  EXPECT_EQ(child.WaitExit(1000ms), 0);
  EXPECT_EQ(child.RestOfStdout(), "");
  EXPECT_NE(child.Stderr().find("stopping"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_empty(tmp_));
}

TEST_F(ServeTest, TcpAutoMtlsAcceptsOnlyTheClientsCertificate) {
  base::Result<ServerCertificate> client = GenerateServerCertificate();
  base::Result<ServerCertificate> stranger = GenerateServerCertificate();
  ASSERT_TRUE(client && stranger);
  Child child({"-tcp"}, ClientEnv({"PLUGIN_CLIENT_CERT=" + client->cert_pem}));
  const std::optional<std::string> line = child.ReadLine();
  const std::string address = ExpectHandshake(line, true, "tcp");
  ASSERT_GT(LoopbackPort(address), 0) << address;
  const std::string server_pem = PemFromHandshakeCert(Split(*line, '|')[5]);
  ASSERT_FALSE(server_pem.empty());

  grpc::health::v1::HealthCheckResponse::ServingStatus status{};
  EXPECT_FALSE(CheckHealth(TlsChannelTo("ipv4:" + address, server_pem, *stranger), &status).ok());
  EXPECT_FALSE(CheckHealth(TcpPlaintextChannel(address), &status).ok());
  auto channel = TlsChannelTo("ipv4:" + address, server_pem, *client);
  grpc::Status health = CheckHealth(channel, &status);
  ASSERT_TRUE(health.ok()) << health.error_message();
  EXPECT_EQ(status, grpc::health::v1::HealthCheckResponse::SERVING);
  EXPECT_TRUE(CallShutdown(channel).ok());
  EXPECT_EQ(child.WaitExit(1000ms), 0);
}

TEST_F(ServeTest, TcpPortComesFromTheClientsRange) {
  // The range's first port is taken: the server takes a later one in it.
  HeldPort taken;
  const int min = taken.port();
  const int max = std::min(min + 50, 65535);
  Child child({"-tcp"}, ClientEnv({"PLUGIN_MIN_PORT=" + std::to_string(min), "PLUGIN_MAX_PORT=" + std::to_string(max)}));
  const std::string address = ExpectHandshake(child.ReadLine(), false, "tcp");
  const int port = LoopbackPort(address);
  EXPECT_GT(port, min) << address;
  EXPECT_LE(port, max) << address;
  EXPECT_TRUE(CallShutdown(TcpPlaintextChannel(address)).ok());
  EXPECT_EQ(child.WaitExit(1000ms), 0);
}

TEST_F(ServeTest, TcpServersStartedTogetherEachTakeAPortOfTheRange) {
  // As the CLI starts several plugin processes at once: each must serve,
  // none may fail on a port another one took between its probe and its bind.
  HeldPort base;
  const int min = base.port() + 1;
  const int max = std::min(min + 1000, 65535);
  const std::vector<std::string> env =
      ClientEnv({"PLUGIN_MIN_PORT=" + std::to_string(min), "PLUGIN_MAX_PORT=" + std::to_string(max)});
  std::vector<std::unique_ptr<Child>> children;
  for (int i = 0; i < 4; ++i) children.push_back(std::make_unique<Child>(std::vector<std::string>{"-tcp"}, env));
  std::set<int> ports;
  for (auto& child : children) {
    const std::string address = ExpectHandshake(child->ReadLine(), false, "tcp");
    const int port = LoopbackPort(address);
    EXPECT_GE(port, min) << address;
    EXPECT_LE(port, max) << address;
    ports.insert(port);
    EXPECT_TRUE(CallShutdown(TcpPlaintextChannel(address)).ok()) << address;
    EXPECT_EQ(child->WaitExit(1000ms), 0) << address;
  }
  EXPECT_EQ(ports.size(), children.size());
}

TEST_F(ServeTest, TcpRefusesARangeItCannotServe) {
  HeldPort taken;
  const std::string port = std::to_string(taken.port());
  struct Case {
    std::string min, max, error;
  };
  const Case kCases[] = {
      {"20000", "10000", "PLUGIN_MIN_PORT (20000) is greater than PLUGIN_MAX_PORT (10000)"},
      {"ten", "10000", "PLUGIN_MIN_PORT is \"ten\", not a port number"},
      {port, port, "no free TCP port on 127.0.0.1 from " + port + " to " + port},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.min + ".." + c.max);
    Child child({"-tcp"}, ClientEnv({"PLUGIN_MIN_PORT=" + c.min, "PLUGIN_MAX_PORT=" + c.max}));
    EXPECT_EQ(child.WaitExit(5000ms), 1);
    EXPECT_EQ(child.RestOfStdout(), "");
    EXPECT_NE(child.Stderr().find(c.error), std::string::npos) << child.Stderr();
  }
}

TEST_F(ServeTest, TcpDebugModeReattachesToTheLoopbackAddress) {
  Child child({"-debug", "-tcp"}, {"TMPDIR=" + tmp_});
  const std::optional<std::string> intro = child.ReadLine();
  const std::optional<std::string> assignment = child.ReadLine();
  const std::optional<std::string> blank = child.ReadLine();
  ASSERT_TRUE(intro && assignment && blank);
  EXPECT_EQ(*blank, "");
  const std::string kPrefix = "\tTF_REATTACH_PROVIDERS='";
  ASSERT_EQ(assignment->rfind(kPrefix, 0), 0u) << *assignment;
  const std::string json_text = assignment->substr(kPrefix.size(), assignment->size() - kPrefix.size() - 1);
  const nlohmann::json reattach = nlohmann::json::parse(json_text);
  const nlohmann::json& addr = reattach["registry.example/test/plugin"]["Addr"];
  EXPECT_EQ(addr["Network"], "tcp");
  const std::string address = addr["String"];
  ASSERT_GT(LoopbackPort(address), 0) << address;

  grpc::health::v1::HealthCheckResponse::ServingStatus status{};
  grpc::Status health = CheckHealth(TcpPlaintextChannel(address), &status);
  ASSERT_TRUE(health.ok()) << health.error_message();
  ASSERT_EQ(kill(child.pid(), SIGINT), 0);
  EXPECT_EQ(child.WaitExit(1000ms), 0);
  EXPECT_TRUE(std::filesystem::is_empty(tmp_));
}

// The Windows build of plugin_test_server, run under Wine, as the Windows
// CLI starts a provider: it listens on TCP and a Linux client speaks to it,
// in plaintext and with AutoMTLS. VELMORA_WINDOWS_PLUGIN_TEST_SERVER names
// the .exe (the windows preset builds it); without it the test is skipped.
TEST_F(ServeTest, WindowsBuildUnderWineServesOverTcp) {
  const char* exe = std::getenv("VELMORA_WINDOWS_PLUGIN_TEST_SERVER");
  if (exe == nullptr || *exe == '\0') {
    GTEST_SKIP() << "VELMORA_WINDOWS_PLUGIN_TEST_SERVER is not set (build the windows preset's plugin_test_server)";
  }
  base::Result<ServerCertificate> client = GenerateServerCertificate();
  ASSERT_TRUE(client);
  std::vector<std::string> wine_env;
  for (const char* key : {"PATH", "HOME", "WINEPREFIX", "VELMORA_TOOLS_CACHE", "XDG_CACHE_HOME"}) {
    if (const char* value = std::getenv(key)) wine_env.push_back(std::string(key) + "=" + value);
  }
  for (const bool tls : {false, true}) {
    SCOPED_TRACE(tls ? "AutoMTLS" : "plaintext");
    std::vector<std::string> extra = wine_env;
    if (tls) extra.push_back("PLUGIN_CLIENT_CERT=" + client->cert_pem);
    Child child({WINE_RUN, exe}, {}, ClientEnv(extra));
    const std::optional<std::string> line = child.ReadLine(60s);
    const std::string address = ExpectHandshake(line, tls, "tcp");
    ASSERT_GT(LoopbackPort(address), 0) << address << "\n" << child.Stderr();
    std::shared_ptr<grpc::Channel> channel =
        tls ? TlsChannelTo("ipv4:" + address, PemFromHandshakeCert(Split(*line, '|')[5]), *client)
            : TcpPlaintextChannel(address);
    grpc::health::v1::HealthCheckResponse::ServingStatus status{};
    grpc::Status health = CheckHealth(channel, &status);
    ASSERT_TRUE(health.ok()) << health.error_message();
    EXPECT_EQ(status, grpc::health::v1::HealthCheckResponse::SERVING);
    EXPECT_TRUE(CallShutdown(channel).ok());
    EXPECT_EQ(child.WaitExit(10000ms), 0);
    EXPECT_NE(child.Stderr().find("stopping"), std::string::npos);
  }
}

}  // namespace
}  // namespace tf::plugin::servetest

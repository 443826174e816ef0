// The plugin host end to end: plugin_test_server started as a child process
// the way a client starts a provider, spoken to over its real socket.
#include "framework/plugin/serve.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>
#include <nlohmann/json.hpp>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <gtest/gtest.h>

#include "base/crypto.h"
#include "framework/plugin/auto_mtls.h"
#include "framework/plugin/magic_cookie.h"
#include "framework/plugin/platform.h"
#include "framework/proto/health.grpc.pb.h"
#include "framework/proto/plugin.grpc.pb.h"

namespace tf::plugin {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A started plugin_test_server with its stdout and stderr on pipes.
class Child {
 public:
  Child(const std::vector<std::string>& args, const std::vector<std::string>& env)
      : Child({PLUGIN_TEST_SERVER}, args, env) {}

  // `program` is the command line before `args`: the executable and, for one
  // run under an emulator, the executable it runs.
  Child(const std::vector<std::string>& program, const std::vector<std::string>& args,
        const std::vector<std::string>& env) {
    int out[2];
    int err[2];
    EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(err, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    std::vector<std::string> argv_strings = program;
    argv_strings.insert(argv_strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argv_strings) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_strings = env;
    std::vector<char*> envp;
    for (std::string& e : env_strings) envp.push_back(e.data());
    envp.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    out_fd_ = out[0];
    err_fd_ = err[0];
  }

  ~Child() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(out_fd_);
    close(err_fd_);
  }

  pid_t pid() const { return pid_; }

  // The next stdout line without its "\n", or nullopt on timeout or EOF.
  std::optional<std::string> ReadLine(std::chrono::milliseconds timeout = 10s) {
    const auto deadline = Clock::now() + timeout;
    while (true) {
      if (size_t nl = out_.find('\n'); nl != std::string::npos) {
        std::string line = out_.substr(0, nl);
        out_.erase(0, nl + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left <= 0ms || !ReadSome(out_fd_, out_, left)) return std::nullopt;
    }
  }

  // The exit status (128+N when killed by signal N), or nullopt on timeout.
  std::optional<int> WaitExit(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!status_) {
      int raw = 0;
      const pid_t got = waitpid(pid_, &raw, WNOHANG);
      if (got == pid_) {
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      } else if (Clock::now() >= deadline) {
        return std::nullopt;
      } else {
        std::this_thread::sleep_for(5ms);
      }
    }
    return status_;
  }

  // Everything left on stdout / written to stderr; call after exit.
  std::string RestOfStdout() {
    while (ReadSome(out_fd_, out_, 1000ms)) {
    }
    return std::exchange(out_, "");
  }
  std::string Stderr() {
    while (ReadSome(err_fd_, err_, 1000ms)) {
    }
    return err_;
  }

 private:
  static bool ReadSome(int fd, std::string& buf, std::chrono::milliseconds timeout) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return false;
    char chunk[4096];
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n <= 0) return false;
    buf.append(chunk, static_cast<size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int out_fd_ = -1;
  int err_fd_ = -1;
  std::string out_;
  std::string err_;
  std::optional<int> status_;
};

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t at = s.find(sep, start);
    parts.push_back(s.substr(start, at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

grpc::Status CheckHealth(const std::shared_ptr<grpc::Channel>& channel,
                         grpc::health::v1::HealthCheckResponse::ServingStatus* status) {
  auto stub = grpc::health::v1::Health::NewStub(channel);
  grpc::ClientContext context;
  context.set_deadline(std::chrono::system_clock::now() + 5s);
  grpc::health::v1::HealthCheckRequest request;
  request.set_service("plugin");
  grpc::health::v1::HealthCheckResponse response;
  grpc::Status result = stub->Check(&context, request, &response);
  *status = response.status();
  return result;
}

grpc::Status CallShutdown(const std::shared_ptr<grpc::Channel>& channel) {
  auto stub = ::plugin::GRPCController::NewStub(channel);
  grpc::ClientContext context;
  context.set_deadline(std::chrono::system_clock::now() + 5s);
  ::plugin::Empty request;
  ::plugin::Empty response;
  return stub->Shutdown(&context, request, &response);
}

std::shared_ptr<grpc::Channel> PlaintextChannel(const std::string& socket_path) {
  return grpc::CreateChannel("unix:" + socket_path, grpc::InsecureChannelCredentials());
}

// A channel to the host:port of a TCP handshake line.
std::shared_ptr<grpc::Channel> TcpPlaintextChannel(const std::string& address) {
  return grpc::CreateChannel("ipv4:" + address, grpc::InsecureChannelCredentials());
}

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

// The PEM form of the certificate a handshake line carries.
std::string PemFromHandshakeCert(const std::string& field) {
  std::string padded = field;
  while (padded.size() % 4 != 0) padded += '=';
  base::Result<std::string> der = base::Base64Decode(padded);
  if (!der) return "";
  const auto* p = reinterpret_cast<const unsigned char*>(der->data());
  X509* x = d2i_X509(nullptr, &p, static_cast<long>(der->size()));
  if (x == nullptr) return "";
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(bio, x);
  char* data = nullptr;
  const long n = BIO_get_mem_data(bio, &data);
  std::string pem(data, static_cast<size_t>(n));
  BIO_free(bio);
  X509_free(x);
  return pem;
}

std::shared_ptr<grpc::Channel> TlsChannelTo(const std::string& target, const std::string& server_pem,
                                            const ServerCertificate& client) {
  grpc::SslCredentialsOptions options;
  options.pem_root_certs = server_pem;
  options.pem_private_key = client.key_pem;
  options.pem_cert_chain = client.cert_pem;
  grpc::ChannelArguments args;
  args.SetSslTargetNameOverride("localhost");
  return grpc::CreateCustomChannel(target, grpc::SslCredentials(options), args);
}

std::shared_ptr<grpc::Channel> TlsChannel(const std::string& socket_path, const std::string& server_pem,
                                          const ServerCertificate& client) {
  return TlsChannelTo("unix:" + socket_path, server_pem, client);
}

class ServeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir_template[] = "/tmp/plugintestXXXXXX";
    ASSERT_NE(mkdtemp(dir_template), nullptr);
    tmp_ = dir_template;
  }
  void TearDown() override { std::filesystem::remove_all(tmp_); }

  // The environment a client gives a provider, plus `extra`.
  std::vector<std::string> ClientEnv(const std::vector<std::string>& extra = {},
                                     const std::optional<std::string>& versions = "5,6") const {
    std::vector<std::string> env = {"TMPDIR=" + tmp_,
                                    std::string(kMagicCookieKey) + "=" + std::string(kMagicCookieValue)};
    if (versions) env.push_back("PLUGIN_PROTOCOL_VERSIONS=" + *versions);
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
  }

  // The address of a handshake line (the socket path for "unix"), after
  // checking the fixed fields.
  static std::string ExpectHandshake(const std::optional<std::string>& line, bool tls,
                                     const std::string& network = "unix") {
    EXPECT_TRUE(line);
    if (!line) return "";
    const std::vector<std::string> fields = Split(*line, '|');
    EXPECT_EQ(fields.size(), 6u) << *line;
    if (fields.size() != 6) return "";
    EXPECT_EQ(fields[0], "1");
    EXPECT_EQ(fields[1], "6");
    EXPECT_EQ(fields[2], network);
    EXPECT_EQ(fields[4], "grpc");
    if (tls) {
      EXPECT_GT(fields[5].size(), 50u);
    } else {
      EXPECT_EQ(fields[5], "");
    }
    return fields[3];
  }

  // The socket and its private directory are gone; nothing is left behind.
  void ExpectCleanedUp(const std::string& socket_path) const {
    EXPECT_FALSE(std::filesystem::exists(socket_path));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(socket_path).parent_path()));
    EXPECT_TRUE(std::filesystem::is_empty(tmp_));
  }

  std::string tmp_;
};

TEST_F(ServeTest, PlaintextHandshakeHealthAndShutdown) {
  Child child({}, ClientEnv());
  const std::string socket_path = ExpectHandshake(child.ReadLine(), false);
  ASSERT_FALSE(socket_path.empty());
  EXPECT_EQ(socket_path.rfind(tmp_ + "/", 0), 0u) << socket_path;
  struct stat dir_stat {};
  ASSERT_EQ(stat(std::filesystem::path(socket_path).parent_path().c_str(), &dir_stat), 0);
  EXPECT_EQ(dir_stat.st_mode & 0777, 0700u);

  auto channel = PlaintextChannel(socket_path);
  grpc::health::v1::HealthCheckResponse::ServingStatus status{};
  grpc::Status health = CheckHealth(channel, &status);
  ASSERT_TRUE(health.ok()) << health.error_message();
  EXPECT_EQ(status, grpc::health::v1::HealthCheckResponse::SERVING);

  // The channel stays open here, as a CLI keeps it until the plugin has
  // exited: the server waits for calls in flight, not for connections.
  grpc::Status shutdown = CallShutdown(channel);
  EXPECT_TRUE(shutdown.ok()) << shutdown.error_message();
  EXPECT_EQ(child.WaitExit(1000ms), 0);
  EXPECT_EQ(child.RestOfStdout(), "");  // the handshake line was all
  EXPECT_NE(child.Stderr().find("stopping"), std::string::npos);
  ExpectCleanedUp(socket_path);
}

TEST_F(ServeTest, AutoMtlsAcceptsOnlyTheClientsCertificate) {
  base::Result<ServerCertificate> client = GenerateServerCertificate();
  base::Result<ServerCertificate> stranger = GenerateServerCertificate();
  ASSERT_TRUE(client && stranger);
  Child child({}, ClientEnv({"PLUGIN_CLIENT_CERT=" + client->cert_pem}));
  const std::optional<std::string> line = child.ReadLine();
  const std::string socket_path = ExpectHandshake(line, true);
  ASSERT_FALSE(socket_path.empty());
  const std::string server_pem = PemFromHandshakeCert(Split(*line, '|')[5]);
  ASSERT_FALSE(server_pem.empty());

  grpc::health::v1::HealthCheckResponse::ServingStatus status{};
  grpc::Status refused = CheckHealth(TlsChannel(socket_path, server_pem, *stranger), &status);
  EXPECT_FALSE(refused.ok());
  EXPECT_FALSE(CheckHealth(PlaintextChannel(socket_path), &status).ok());

  auto channel = TlsChannel(socket_path, server_pem, *client);
  grpc::Status health = CheckHealth(channel, &status);
  ASSERT_TRUE(health.ok()) << health.error_message();
  EXPECT_EQ(status, grpc::health::v1::HealthCheckResponse::SERVING);
  EXPECT_TRUE(CallShutdown(channel).ok());
  EXPECT_EQ(child.WaitExit(1000ms), 0);
  ExpectCleanedUp(socket_path);
}

TEST_F(ServeTest, RefusesToRunWithoutTheClientsCookie) {
  const std::vector<std::vector<std::string>> kEnvs = {
      {"TMPDIR=" + tmp_},
      {"TMPDIR=" + tmp_, std::string(kMagicCookieKey) + "=wrong"},
  };
  for (const auto& env : kEnvs) {
    Child child({}, env);
    EXPECT_EQ(child.WaitExit(5000ms), 1);
    EXPECT_EQ(child.RestOfStdout(), "");
    EXPECT_EQ(child.Stderr(),
              "This binary is a plugin. These are not meant to be executed directly.\n"
              "Please execute the program that consumes these plugins, which will\n"
              "load any plugins automatically\n");
    EXPECT_TRUE(std::filesystem::is_empty(tmp_));
  }
}

TEST_F(ServeTest, AnswersProtocolSixWhateverTheClientOffers) {
  const std::optional<std::string> kOffers[] = {"5,6", "6,5", std::nullopt, "5", "x,6"};
  for (const auto& offer : kOffers) {
    SCOPED_TRACE(offer.value_or("<unset>"));
    Child child({}, ClientEnv({}, offer));
    const std::string socket_path = ExpectHandshake(child.ReadLine(), false);
    ASSERT_FALSE(socket_path.empty());
    EXPECT_TRUE(CallShutdown(PlaintextChannel(socket_path)).ok());
    EXPECT_EQ(child.WaitExit(1000ms), 0);
  }
}

TEST_F(ServeTest, NormalModeIgnoresSigintAndStopsCleanlyOnSigterm) {
  Child child({}, ClientEnv());
  const std::string socket_path = ExpectHandshake(child.ReadLine(), false);
  ASSERT_FALSE(socket_path.empty());
  ASSERT_EQ(kill(child.pid(), SIGINT), 0);
  EXPECT_EQ(child.WaitExit(300ms), std::nullopt);
  grpc::health::v1::HealthCheckResponse::ServingStatus status{};
  EXPECT_TRUE(CheckHealth(PlaintextChannel(socket_path), &status).ok());

  ASSERT_EQ(kill(child.pid(), SIGTERM), 0);
  EXPECT_EQ(child.WaitExit(1000ms), 0);
  ExpectCleanedUp(socket_path);
}

// The handshake comes as soon as the socket listens, before gRPC has
// started: a stop asked for at once, and connections made at once, are
// still handled.
TEST_F(ServeTest, StopsAndServesWhateverComesRightAfterTheHandshake) {
  {
    Child child({}, ClientEnv());
    const std::string socket_path = ExpectHandshake(child.ReadLine(), false);
    ASSERT_FALSE(socket_path.empty());
    ASSERT_EQ(kill(child.pid(), SIGTERM), 0);
    EXPECT_EQ(child.WaitExit(1000ms), 0);
    ExpectCleanedUp(socket_path);
  }
  Child child({}, ClientEnv());
  const std::string socket_path = ExpectHandshake(child.ReadLine(), false);
  ASSERT_FALSE(socket_path.empty());
  std::vector<std::thread> clients;
  std::atomic<int> served{0};
  for (int i = 0; i < 3; ++i) {
    clients.emplace_back([&] {
      grpc::health::v1::HealthCheckResponse::ServingStatus status{};
      if (CheckHealth(PlaintextChannel(socket_path), &status).ok()) ++served;
    });
  }
  for (std::thread& client : clients) client.join();
  EXPECT_EQ(served.load(), 3);
  EXPECT_TRUE(CallShutdown(PlaintextChannel(socket_path)).ok());
  EXPECT_EQ(child.WaitExit(1000ms), 0);
  ExpectCleanedUp(socket_path);
}

// The loop hands over each connection, non-blocking, and ends on Stop from
// another thread or one that came before Run.
TEST(AcceptLoop, HandsOverConnectionsUntilStopped) {
  const std::string dir = testing::TempDir() + "accept-loop-XXXXXX";
  std::vector<char> dir_buf(dir.begin(), dir.end());
  dir_buf.push_back('\0');
  ASSERT_NE(mkdtemp(dir_buf.data()), nullptr);
  const std::string parent = dir_buf.data();
  std::string socket_path;
  {
    base::Result<ListenEndpoint> endpoint =
        ListenEndpoint::Create([&](std::string_view key) -> std::optional<std::string> {
          if (key == "PLUGIN_UNIX_SOCKET_DIR") return parent;
          return std::nullopt;
        });
    ASSERT_TRUE(endpoint) << endpoint.error().Text();
    socket_path = endpoint->address();
    ASSERT_GE(endpoint->listening_fd(), 0);

    base::Result<std::unique_ptr<AcceptLoop>> early = AcceptLoop::Create(endpoint->listening_fd());
    ASSERT_TRUE(early);
    (*early)->Stop();
    (*early)->Run([](int fd) {
      ADD_FAILURE() << "no connection was made";
      close(fd);
    });

    auto connect_client = [&] {
      const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_un addr{};
      addr.sun_family = AF_UNIX;
      std::strncpy(addr.sun_path, endpoint->address().c_str(), sizeof addr.sun_path - 1);
      EXPECT_EQ(connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
      return fd;
    };
    // Made before the loop runs: they wait in the queue.
    const int first = connect_client();
    const int second = connect_client();
    base::Result<std::unique_ptr<AcceptLoop>> loop = AcceptLoop::Create(endpoint->listening_fd());
    ASSERT_TRUE(loop);
    int accepted = 0;
    std::thread stopper;
    (*loop)->Run([&](int fd) {
      EXPECT_NE(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
      EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
      close(fd);
      if (++accepted == 2) stopper = std::thread([&] { (*loop)->Stop(); });
    });
    stopper.join();
    EXPECT_EQ(accepted, 2);
    close(first);
    close(second);
  }
  // The endpoint took its socket and directory with it.
  EXPECT_FALSE(std::filesystem::exists(socket_path));
  EXPECT_TRUE(std::filesystem::is_empty(parent));
  std::filesystem::remove_all(parent);
}

TEST_F(ServeTest, SocketDirectoryAndGroupFromTheEnvironment) {
  const std::string socket_dir = tmp_ + "/sockets";
  ASSERT_TRUE(std::filesystem::create_directory(socket_dir));
  const gid_t gid = getgid();
  Child child({}, ClientEnv({"PLUGIN_UNIX_SOCKET_DIR=" + socket_dir, "PLUGIN_UNIX_SOCKET_GROUP=" + std::to_string(gid)}));
  const std::string socket_path = ExpectHandshake(child.ReadLine(), false);
  ASSERT_FALSE(socket_path.empty());
  EXPECT_EQ(socket_path.rfind(socket_dir + "/", 0), 0u) << socket_path;
  struct stat socket_stat {};
  ASSERT_EQ(stat(socket_path.c_str(), &socket_stat), 0);
  EXPECT_TRUE(S_ISSOCK(socket_stat.st_mode));
  EXPECT_EQ(socket_stat.st_mode & 0777, 0660u);
  EXPECT_EQ(socket_stat.st_gid, gid);

  EXPECT_TRUE(CallShutdown(PlaintextChannel(socket_path)).ok());
  EXPECT_EQ(child.WaitExit(1000ms), 0);
  EXPECT_FALSE(std::filesystem::exists(socket_path));
  EXPECT_TRUE(std::filesystem::is_empty(socket_dir));
}

TEST_F(ServeTest, DebugModePrintsReattachJsonAndServesUntilSigint) {
  // No cookie and no protocol versions: a human started it.
  Child child({"-debug"}, {"TMPDIR=" + tmp_});
  const std::optional<std::string> intro = child.ReadLine();
  const std::optional<std::string> assignment = child.ReadLine();
  const std::optional<std::string> blank = child.ReadLine();
  ASSERT_TRUE(intro && assignment && blank);
  EXPECT_NE(intro->find("TF_REATTACH_PROVIDERS"), std::string::npos) << *intro;
  EXPECT_EQ(*blank, "");
  const std::string kPrefix = "\tTF_REATTACH_PROVIDERS='";
  ASSERT_EQ(assignment->rfind(kPrefix, 0), 0u) << *assignment;
  ASSERT_EQ(assignment->back(), '\'');
  const std::string json_text = assignment->substr(kPrefix.size(), assignment->size() - kPrefix.size() - 1);
  const nlohmann::ordered_json reattach = nlohmann::ordered_json::parse(json_text);
  ASSERT_TRUE(reattach.contains("registry.example/test/plugin")) << json_text;
  const nlohmann::ordered_json& config = reattach["registry.example/test/plugin"];
  std::vector<std::string> keys;
  for (const auto& item : config.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"Protocol", "ProtocolVersion", "Pid", "Test", "Addr"}));
  EXPECT_EQ(config["Protocol"], "grpc");
  EXPECT_EQ(config["ProtocolVersion"], 6);
  EXPECT_EQ(config["Pid"], child.pid());
  EXPECT_EQ(config["Test"], true);
  EXPECT_EQ(config["Addr"]["Network"], "unix");
  const std::string socket_path = config["Addr"]["String"];

  // One debug server serves one CLI command after another.
  for (int connection = 0; connection < 3; ++connection) {
    grpc::health::v1::HealthCheckResponse::ServingStatus status{};
    grpc::Status health = CheckHealth(PlaintextChannel(socket_path), &status);
    ASSERT_TRUE(health.ok()) << health.error_message();
    EXPECT_EQ(status, grpc::health::v1::HealthCheckResponse::SERVING);
  }

  ASSERT_EQ(kill(child.pid(), SIGINT), 0);
  EXPECT_EQ(child.WaitExit(1000ms), 0);
  EXPECT_EQ(child.RestOfStdout(), "");
  ExpectCleanedUp(socket_path);
}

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
}  // namespace tf::plugin

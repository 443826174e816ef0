// The plugin host end to end over its unix socket: plugin_test_server
// started as a child process the way a client starts a provider, spoken to
// over its real socket (serve_test_fixture.h); the accept loop under it. The
// TCP listener's tests are in serve_tcp_test.cpp.
#include "framework/plugin/serve.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>
#include <gtest/gtest.h>

#include "framework/plugin/auto_mtls.h"
#include "framework/plugin/magic_cookie.h"
#include "framework/plugin/platform.h"
#include "framework/plugin/serve_test_fixture.h"

namespace tf::plugin::servetest {
namespace {

using namespace std::chrono_literals;

// Covers start, serving and stop of the plugin server. A typical ServeTest case spawns a Child
// with a chosen environment, passes its first stdout line to ExpectHandshake for the socket path,
// opens channels to that path and ends the child by Shutdown or a signal. Cleanup is checked after
// WaitExit, because the child itself removes its socket on the way out. The debug cases get a
// reattach text in place of a handshake line, and the AcceptLoop test runs the loop inside this
// process, with no child.
std::shared_ptr<grpc::Channel> TlsChannel(const std::string& socket_path, const std::string& server_pem,
                                          const ServerCertificate& client) {
  return TlsChannelTo("unix:" + socket_path, server_pem, client);
}

TEST_F(ServeTest, PlaintextHandshakeHealthAndShutdown) {
  Child child({}, ClientEnv());
  const std::string socket_path = ExpectHandshake(child.ReadLine(), false);
  ASSERT_FALSE(socket_path.empty());
  // rfind with position 0 can match only at the start, so 0 means the path begins with the TMPDIR
  // given to the child.
  EXPECT_EQ(socket_path.rfind(tmp_ + "/", 0), 0u) << socket_path;
  struct stat dir_stat {};
  // The check is on the socket's parent directory: with mode 0700 no other ordinary user can reach
  // the socket inside, whatever the socket's own mode.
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
  // WaitExit gives nullopt on timeout, which is not equal to 0, so a server that waited for the
  // open channel would fail here.
  EXPECT_EQ(child.WaitExit(1000ms), 0);
  EXPECT_EQ(child.RestOfStdout(), "");  // the handshake line was all
  EXPECT_NE(child.Stderr().find("stopping"), std::string::npos);
  ExpectCleanedUp(socket_path);
}

TEST_F(ServeTest, AutoMtlsAcceptsOnlyTheClientsCertificate) {
  base::Result<ServerCertificate> client = GenerateServerCertificate();
  // The stranger's certificate comes from the same generator as the client's, so it is well formed
  // and differs only in not being the one announced to the server.
  base::Result<ServerCertificate> stranger = GenerateServerCertificate();
  ASSERT_TRUE(client && stranger);
  Child child({}, ClientEnv({"PLUGIN_CLIENT_CERT=" + client->cert_pem}));
  // The whole line is kept because ExpectHandshake returns the address alone, and the server's
  // certificate has to be taken from field 5 below.
  const std::optional<std::string> line = child.ReadLine();
  const std::string socket_path = ExpectHandshake(line, true);
  ASSERT_FALSE(socket_path.empty());
  const std::string server_pem = PemFromHandshakeCert(Split(*line, '|')[5]);
  ASSERT_FALSE(server_pem.empty());

  grpc::health::v1::HealthCheckResponse::ServingStatus status{};
  // The stranger trusts the right server certificate, so what sets this call apart from the good
  // one below is the certificate it presents.
  grpc::Status refused = CheckHealth(TlsChannel(socket_path, server_pem, *stranger), &status);
  EXPECT_FALSE(refused.ok());
  EXPECT_FALSE(CheckHealth(PlaintextChannel(socket_path), &status).ok());

  // This comes after the refused attempts on purpose: they must not have stopped the server from
  // serving its real client.
  auto channel = TlsChannel(socket_path, server_pem, *client);
  grpc::Status health = CheckHealth(channel, &status);
  ASSERT_TRUE(health.ok()) << health.error_message();
  EXPECT_EQ(status, grpc::health::v1::HealthCheckResponse::SERVING);
  EXPECT_TRUE(CallShutdown(channel).ok());
  EXPECT_EQ(child.WaitExit(1000ms), 0);
  ExpectCleanedUp(socket_path);
}

TEST_F(ServeTest, RefusesToRunWithoutTheClientsCookie) {
  // One environment lacks the cookie and one has a wrong value. ClientEnv can't be used here, as
  // it puts in the right cookie.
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
    // No socket directory may be left by a refused start. The second environment also relies on
    // this, since both share tmp_.
    EXPECT_TRUE(std::filesystem::is_empty(tmp_));
  }
}

TEST_F(ServeTest, AnswersProtocolSixWhateverTheClientOffers) {
  // nullopt leaves the variable unset, "5" doesn't offer 6 at all, and "x,6" holds an entry that
  // is no number. ExpectHandshake requires "6" in the version field for each of them.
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
  // nullopt is the wanted result: the child still runs after 300 ms. The health check that follows
  // shows that it also still answers.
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
    // A process killed by SIGTERM's default action would give 128 + 15 = 143, so 0 shows that the
    // signal was handled even this early.
    EXPECT_EQ(child.WaitExit(1000ms), 0);
    ExpectCleanedUp(socket_path);
  }
  Child child({}, ClientEnv());
  const std::string socket_path = ExpectHandshake(child.ReadLine(), false);
  ASSERT_FALSE(socket_path.empty());
  std::vector<std::thread> clients;
  // Three threads add to the counter, so it is atomic. It is read only after the joins, which also
  // keep the captured locals alive long enough.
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
  // mkdtemp overwrites the X's in place, so it needs a writable buffer that ends in NUL.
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
    // Copied out because the endpoint is destroyed at the end of this block, and the path is
    // checked after that.
    socket_path = endpoint->address();
    ASSERT_GE(endpoint->listening_fd(), 0);

    // Stop comes before Run on the same thread, so the loop has to remember it: a Run that forgot
    // it would wait here for ever.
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
      // At most size - 1 bytes are copied into a zeroed struct, so the path keeps its final NUL.
      std::strncpy(addr.sun_path, endpoint->address().c_str(), sizeof addr.sun_path - 1);
      EXPECT_EQ(connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
      return fd;
    };
    // Made before the loop runs: they wait in the queue.
    const int first = connect_client();
    // A connect to a listening unix socket completes without an accept, which lets this one thread
    // make both connections and then call Run.
    const int second = connect_client();
    base::Result<std::unique_ptr<AcceptLoop>> loop = AcceptLoop::Create(endpoint->listening_fd());
    ASSERT_TRUE(loop);
    int accepted = 0;
    // Declared outside the handler so that it outlives the call that starts it and can be joined
    // once Run has returned.
    std::thread stopper;
    (*loop)->Run([&](int fd) {
      // On Linux an accepted socket doesn't inherit O_NONBLOCK from the listening one, so the flag
      // must have been set for each connection.
      EXPECT_NE(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
      EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
      close(fd);
      // The first connection makes accepted 1 and nothing happens; the second makes it 2 and
      // starts the thread that calls Stop while Run is still active here.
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
  // The process's own group is used because changing a file's group to one the process belongs to
  // needs no privilege.
  const gid_t gid = getgid();
  Child child({}, ClientEnv({"PLUGIN_UNIX_SOCKET_DIR=" + socket_dir, "PLUGIN_UNIX_SOCKET_GROUP=" + std::to_string(gid)}));
  const std::string socket_path = ExpectHandshake(child.ReadLine(), false);
  ASSERT_FALSE(socket_path.empty());
  EXPECT_EQ(socket_path.rfind(socket_dir + "/", 0), 0u) << socket_path;
  struct stat socket_stat {};
  ASSERT_EQ(stat(socket_path.c_str(), &socket_stat), 0);
  EXPECT_TRUE(S_ISSOCK(socket_stat.st_mode));
  // Mode 0660 lets the group in: on Linux, connecting to a unix socket needs write permission on
  // it.
  EXPECT_EQ(socket_stat.st_mode & 0777, 0660u);
  EXPECT_EQ(socket_stat.st_gid, gid);

  EXPECT_TRUE(CallShutdown(PlaintextChannel(socket_path)).ok());
  EXPECT_EQ(child.WaitExit(1000ms), 0);
  // ExpectCleanedUp doesn't fit here: it wants tmp_ empty, but the sockets directory made by this
  // test stays, and only its content must be gone.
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
  // Cuts off the prefix and the closing quote. The prefix has 24 characters, so a line of 224
  // leaves 224 - 24 - 1 = 199 characters of JSON.
  const std::string json_text = assignment->substr(kPrefix.size(), assignment->size() - kPrefix.size() - 1);
  // ordered_json keeps the keys in the order of the text, which the comparison of key names below
  // depends on; plain json would sort them.
  const nlohmann::ordered_json reattach = nlohmann::ordered_json::parse(json_text);
  ASSERT_TRUE(reattach.contains("registry.example/test/plugin")) << json_text;
  // Reading a missing key through a const object is not allowed, so the contains check has to come
  // first.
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

  // The signal that normal mode ignores is the regular way to stop a debug server, and it must end
  // with 0, not 128 + 2 = 130.
  ASSERT_EQ(kill(child.pid(), SIGINT), 0);
  EXPECT_EQ(child.WaitExit(1000ms), 0);
  EXPECT_EQ(child.RestOfStdout(), "");
  ExpectCleanedUp(socket_path);
}

// Running and not a zombie: an orphan that ended may wait a moment for its
// new parent to reap it.
bool Alive(pid_t pid) {
  // The server is a grandchild of the test, so waitpid can't be used on it; its state is read from
  // /proc instead.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return false;
  // The process name stands in parentheses and may itself hold spaces or ")", so the last ")" is
  // searched. In "12 (a) b) S 1" the state is the S two characters after it.
  const auto close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

// A client killed with SIGKILL sends neither Shutdown nor a signal: a
// server a client started ends by itself soon after, while a debug server,
// which no client started, goes on serving whoever reattaches.
TEST_F(ServeTest, AServerEndsOnceTheClientThatStartedItIsGoneButADebugOneStays) {
  struct Case {
    std::string name;
    bool debug;
  };
  for (const Case& c : {Case{"started by a client", false}, Case{"debug", true}}) {
    SCOPED_TRACE(c.name);
    // The shell stands for the client: it starts the server and is killed.
    Child client({"/bin/sh", "-c", "\"$0\" \"$@\" & echo $!; wait", PLUGIN_TEST_SERVER},
                 c.debug ? std::vector<std::string>{"-debug"} : std::vector<std::string>{},
                 c.debug ? std::vector<std::string>{"TMPDIR=" + tmp_} : ClientEnv());
    // client.pid() is the shell's pid. The server's own comes from "echo $!", which prints the pid
    // of the command put in the background.
    const std::optional<std::string> pid_line = client.ReadLine();
    ASSERT_TRUE(pid_line);
    const pid_t server = static_cast<pid_t>(std::stol(*pid_line));
    // Read before the kill so that the server is known to be up when its parent goes. It is the
    // handshake line, or the intro line in debug mode.
    const std::optional<std::string> announced = client.ReadLine();
    ASSERT_TRUE(announced) << "the server did not start";
    ASSERT_EQ(kill(client.pid(), SIGKILL), 0);
    // Reaps the shell and records its status, so the destructor won't signal that pid again.
    client.WaitExit(5000ms);

    // The poll below ends early once the server is gone; a debug server that stays, as it should,
    // uses up the full 5 s.
    const auto killed = std::chrono::steady_clock::now();
    while (Alive(server) && std::chrono::steady_clock::now() - killed < 5s) std::this_thread::sleep_for(20ms);
    if (c.debug) {
      EXPECT_TRUE(Alive(server)) << "a debug server ended with the process that started it";
      kill(server, SIGINT);
      const auto stopped = std::chrono::steady_clock::now();
      while (Alive(server) && std::chrono::steady_clock::now() - stopped < 5s) std::this_thread::sleep_for(20ms);
    } else {
      EXPECT_FALSE(Alive(server)) << "the server still runs 5 s after its client was killed";
      // The server inherited the shell's stderr pipe, so its messages can still be read through
      // client after the shell has died.
      EXPECT_NE(client.Stderr().find("stopping"), std::string::npos) << "it stopped as it stops on Shutdown";
      ExpectCleanedUp(ExpectHandshake(announced, false));
    }
    // The Child destructor kills only the shell, so a server that outlived a failed check has to
    // be killed here or it would run on after the test.
    if (Alive(server)) kill(server, SIGKILL);
  }
}

}  // namespace
}  // namespace tf::plugin::servetest

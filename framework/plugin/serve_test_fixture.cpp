// The child process, client calls and fixture of serve_test_fixture.h.
#include "framework/plugin/serve_test_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <thread>
#include <utility>

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include "base/crypto.h"
#include "framework/plugin/magic_cookie.h"
#include "framework/proto/health.grpc.pb.h"
#include "framework/proto/plugin.grpc.pb.h"

namespace tf::plugin::servetest {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Starts the server under test and plays the client towards it. Child spawns a process with stdout
// and stderr on pipes; its readers gather bytes in out_ and err_ through ReadSome, and WaitExit
// reaps the process and stores status_, which the destructor relies on. The free functions build
// channels and make single calls with a 5 s deadline. ServeTest supplies the temporary directory
// and environment that go into a Child, and checks the handshake line that comes out and what
// remains on disk afterwards.
Child::Child(const std::vector<std::string>& args, const std::vector<std::string>& env)
    : Child({PLUGIN_TEST_SERVER}, args, env) {}

// program[0] must be a path, since posix_spawn doesn't search PATH, and the child sees exactly
// `env`, with nothing inherited from the test.
Child::Child(const std::vector<std::string>& program, const std::vector<std::string>& args,
             const std::vector<std::string>& env) {
  int out[2];
  int err[2];
  // O_CLOEXEC closes the original pipe ends in the child at exec. The copies made by dup2 below
  // don't carry the flag, so the child's 1 and 2 stay open.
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
  // The pointers refer into argv_strings, so that vector must not change between here and the
  // spawn. The same holds for env_strings.
  for (std::string& a : argv_strings) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_strings = env;
  std::vector<char*> envp;
  for (std::string& e : env_strings) envp.push_back(e.data());
  envp.push_back(nullptr);
  EXPECT_EQ(posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to drop its write ends, or the readers would never see end of file after the
  // child exits.
  close(out[1]);
  close(err[1]);
  out_fd_ = out[0];
  err_fd_ = err[0];
}

Child::~Child() {
  // An empty status_ means that the child hasn't been reaped, so its pid is still its own. Once it
  // is reaped the number may belong to another process and must not be signalled.
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  close(out_fd_);
  close(err_fd_);
}

std::optional<std::string> Child::ReadLine(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (true) {
    // The buffer is searched before any read, as one read may bring several lines: "a\nb\n" gives
    // "a" now and "b" on the next call.
    if (size_t nl = out_.find('\n'); nl != std::string::npos) {
      std::string line = out_.substr(0, nl);
      out_.erase(0, nl + 1);
      return line;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // Also ends on end of file. An unfinished line then stays in out_ and can still be had from
    // RestOfStdout.
    if (left <= 0ms || !ReadSome(out_fd_, out_, left)) return std::nullopt;
  }
}

std::optional<int> Child::WaitExit(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!status_) {
    int raw = 0;
    const pid_t got = waitpid(pid_, &raw, WNOHANG);
    if (got == pid_) {
      // An exit with 1 gives 1, a death by SIGKILL 128 + 9 = 137. The stored value answers later
      // calls, because a child can be waited for only once.
      status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    } else if (Clock::now() >= deadline) {
      return std::nullopt;
    } else {
      std::this_thread::sleep_for(5ms);
    }
  }
  return status_;
}

std::string Child::RestOfStdout() {
  // Reads until end of file or until 1000 ms pass without output, so on a running child the result
  // may be incomplete.
  while (ReadSome(out_fd_, out_, 1000ms)) {
  }
  return std::exchange(out_, "");
}

std::string Child::Stderr() {
  while (ReadSome(err_fd_, err_, 1000ms)) {
  }
  // err_ is returned as a copy and kept, so a later call gives the full text again, whereas
  // RestOfStdout empties its buffer.
  return err_;
}

bool Child::ReadSome(int fd, std::string& buf, std::chrono::milliseconds timeout) {
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return false;
  char chunk[4096];
  const ssize_t n = read(fd, chunk, sizeof chunk);
  // When the writer has closed, poll reports the pipe as ready and read returns 0, which ends the
  // callers' loops.
  if (n <= 0) return false;
  buf.append(chunk, static_cast<size_t>(n));
  return true;
}

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t at = s.find(sep, start);
    // On the last part `at` is npos and substr stops at the end of the string. Empty parts count:
    // "a||" gives "a", "" and "", so a handshake line with an empty last field still has six.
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

std::shared_ptr<grpc::Channel> TcpPlaintextChannel(const std::string& address) {
  return grpc::CreateChannel("ipv4:" + address, grpc::InsecureChannelCredentials());
}

std::string PemFromHandshakeCert(const std::string& field) {
  // The decoder gets its input padded to a multiple of 4 characters: a field of 50 gains two "="
  // and becomes 52.
  std::string padded = field;
  while (padded.size() % 4 != 0) padded += '=';
  base::Result<std::string> der = base::Base64Decode(padded);
  if (!der) return "";
  // d2i_X509 moves the pointer it is given past what it has parsed, so it gets this separate one.
  const auto* p = reinterpret_cast<const unsigned char*>(der->data());
  X509* x = d2i_X509(nullptr, &p, static_cast<long>(der->size()));
  if (x == nullptr) return "";
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(bio, x);
  char* data = nullptr;
  const long n = BIO_get_mem_data(bio, &data);
  // data points into memory owned by the BIO, so the text is copied before BIO_free.
  std::string pem(data, static_cast<size_t>(n));
  BIO_free(bio);
  X509_free(x);
  return pem;
}

std::shared_ptr<grpc::Channel> TlsChannelTo(const std::string& target, const std::string& server_pem,
                                            const ServerCertificate& client) {
  grpc::SslCredentialsOptions options;
  // The server's own certificate is the only trust root, so the channel accepts just a server that
  // can prove itself against it.
  options.pem_root_certs = server_pem;
  options.pem_private_key = client.key_pem;
  options.pem_cert_chain = client.cert_pem;
  grpc::ChannelArguments args;
  // The target is a socket path or an address, so the name to check the certificate against is set
  // by hand.
  args.SetSslTargetNameOverride("localhost");
  return grpc::CreateCustomChannel(target, grpc::SslCredentials(options), args);
}

void ServeTest::SetUp() {
  char dir_template[] = "/tmp/plugintestXXXXXX";
  ASSERT_NE(mkdtemp(dir_template), nullptr);
  tmp_ = dir_template;
}

// Runs after the test body's locals are gone, so a Child left running has already been killed by
// its destructor.
void ServeTest::TearDown() { std::filesystem::remove_all(tmp_); }

std::vector<std::string> ServeTest::ClientEnv(const std::vector<std::string>& extra,
                                              const std::optional<std::string>& versions) const {
  std::vector<std::string> env = {"TMPDIR=" + tmp_,
                                  std::string(kMagicCookieKey) + "=" + std::string(kMagicCookieValue)};
  // nullopt leaves the variable out altogether, which is not the same as an empty list.
  if (versions) env.push_back("PLUGIN_PROTOCOL_VERSIONS=" + *versions);
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

std::string ServeTest::ExpectHandshake(const std::optional<std::string>& line, bool tls, const std::string& network) {
  // EXPECT with a return is used because ASSERT works only in functions that return void. Callers
  // get "" and have to stop on it.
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
  // For "1|6|unix|/tmp/a/b|grpc|" this is "/tmp/a/b".
  return fields[3];
}

void ServeTest::ExpectCleanedUp(const std::string& socket_path) const {
  EXPECT_FALSE(std::filesystem::exists(socket_path));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(socket_path).parent_path()));
  // A test that puts files of its own into tmp_ can't use this check.
  EXPECT_TRUE(std::filesystem::is_empty(tmp_));
}

}  // namespace tf::plugin::servetest

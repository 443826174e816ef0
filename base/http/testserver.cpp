/*
 * Runs an httplib server on a thread of its own and finds its live connections by scanning this
 * process's descriptors for sockets on the server's port. Start binds before it creates the
 * thread, so a failed bind leaves no thread behind. Stop ends the accept loop, shuts those sockets
 * down so that waiting workers wake, and only then joins.
 */
#include "base/http/testserver.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string_view>

namespace base::http::testing {
namespace {

// Gives -1 for other address families, such as Unix sockets, so they never equal a real port.
int PortOf(const sockaddr_storage& addr) {
  if (addr.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(addr).sin_port);
  if (addr.ss_family == AF_INET6)
    return ntohs(reinterpret_cast<const sockaddr_in6&>(addr).sin6_port);
  return -1;
}

// Calls fn(fd, remote_port) for each connected TCP socket of this process
// whose local port is `local_port`. Accepted sockets of the server are those;
// clients in the process have ephemeral local ports instead.
template <typename Fn>
int ForEachConnection(int local_port, Fn fn) {
  DIR* dir = opendir("/proc/self/fd");
  if (dir == nullptr) return 0;
  int count = 0;
  while (dirent* entry = readdir(dir)) {
    char* end = nullptr;
    const long fd = std::strtol(entry->d_name, &end, 10);
    // Skips "." and "..", which are not numbers, and the descriptor opendir holds on this
    // directory.
    if (end == entry->d_name || *end != '\0' || fd == dirfd(dir)) continue;
    struct stat st {};
    if (fstat(static_cast<int>(fd), &st) != 0 || !S_ISSOCK(st.st_mode)) continue;
    sockaddr_storage local{};
    sockaddr_storage peer{};
    socklen_t len = sizeof local;
    if (getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &len) != 0) continue;
    if (PortOf(local) != local_port) continue;
    // Reset because getsockname overwrote it. The listening socket shares the local port but has
    // no peer, so getpeername fails and it is passed over.
    len = sizeof peer;
    if (getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &len) != 0) continue;
    if (fn(static_cast<int>(fd), PortOf(peer))) ++count;
  }
  closedir(dir);
  return count;
}

}  // namespace

ServerRunner::ServerRunner(std::unique_ptr<httplib::Server> server) : server_(std::move(server)) {
  // Writing to a connection the peer closed must be an error, not a signal.
  signal(SIGPIPE, SIG_IGN);
}

ServerRunner::~ServerRunner() { Stop(); }

Status ServerRunner::Start(const std::string& host, int port) {
  if (port == 0) {
    port_ = server_->bind_to_any_port(host);
  } else {
    port_ = server_->bind_to_port(host, port) ? port : -1;
  }
  if (port_ <= 0) {
    port_ = 0;
    return Fail(fmt::format("listen on {}:{}: cannot bind", host, port), ErrorKind::kNetwork);
  }
  // A second Start needs a Stop first: assigning to a joinable std::thread terminates the process.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return {};
}

void ServerRunner::Stop() {
  // Not joinable means that no Start succeeded or that an earlier Stop already joined, so the
  // destructor may follow an explicit Stop.
  if (!thread_.joinable()) return;
  server_->stop();
  // Workers wait on idle keep-alive connections for seconds; end those now.
  ShutdownConnections(port_);
  thread_.join();
}

Result<std::unique_ptr<httplib::Server>> NewTLSServer(const TestPKI& pki) {
  BIO* cert_bio =
      BIO_new_mem_buf(pki.server_cert_pem.data(), static_cast<int>(pki.server_cert_pem.size()));
  BIO* key_bio =
      BIO_new_mem_buf(pki.server_key_pem.data(), static_cast<int>(pki.server_key_pem.size()));
  X509* cert = PEM_read_bio_X509(cert_bio, nullptr, nullptr, nullptr);
  EVP_PKEY* key = PEM_read_bio_PrivateKey(key_bio, nullptr, nullptr, nullptr);
  BIO_free(cert_bio);
  BIO_free(key_bio);
  std::unique_ptr<httplib::Server> server;
  // The server's context takes references of its own.
  if (cert != nullptr && key != nullptr) server = std::make_unique<httplib::SSLServer>(cert, key);
  // Both free functions accept null, so this also covers the case where only one of the two
  // parsed.
  X509_free(cert);
  EVP_PKEY_free(key);
  if (!server || !server->is_valid())
    return Fail("TLS server: the certificate or key does not load");
  return server;
}

bool ShutdownConnection(int local_port, int remote_port) {
  // shutdown leaves the descriptor open for its owner to close, so its number cannot be reused
  // under a worker.
  return ForEachConnection(local_port, [&](int fd, int peer_port) {
           return peer_port == remote_port && shutdown(fd, SHUT_RDWR) == 0;
         }) > 0;
}

int ShutdownConnections(int local_port) {
  return ForEachConnection(local_port, [](int fd, int) { return shutdown(fd, SHUT_RDWR) == 0; });
}

}  // namespace base::http::testing

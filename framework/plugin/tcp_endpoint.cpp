// The TCP listener on the loopback address: Windows' only kind, and one the
// other systems offer too.
#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <charconv>
#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "framework/plugin/platform.h"

namespace tf::plugin {

namespace {

constexpr std::string_view kLoopback = "127.0.0.1";

base::Result<int> PortFromEnv(const EnvLookup& env, std::string_view key) {
  std::optional<std::string> text = NonEmpty(env, key);
  if (!text) return 0;
  int port = 0;
  auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), port);
  if (ec != std::errc() || end != text->data() + text->size() || port < 0 || port > 65535) {
    return base::Fail(fmt::format("{} is \"{}\", not a port number", key, *text), base::ErrorKind::kInvalidArgument);
  }
  return port;
}

#ifdef _WIN32
using Socket = SOCKET;
constexpr Socket kNoSocket = INVALID_SOCKET;
void CloseSocket(Socket s) { closesocket(s); }
#else
using Socket = int;
constexpr Socket kNoSocket = -1;
void CloseSocket(Socket s) { close(s); }
#endif

// Whether a listening socket can be bound to the loopback address and
// `port` now. The probe is closed again at once, so gRPC binds it next; a
// listener that never accepted leaves nothing behind to block the port.
bool PortIsFree(int port) {
#ifdef _WIN32
  WSADATA wsa;
  if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0) return false;
#endif
  bool free = false;
  const Socket s = socket(AF_INET, SOCK_STREAM, 0);
  if (s != kNoSocket) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    free = bind(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 && listen(s, 1) == 0;
    CloseSocket(s);
  }
#ifdef _WIN32
  WSACleanup();
#endif
  return free;
}

}  // namespace

base::Result<PortRange> PortRangeFromEnv(const EnvLookup& env) {
  base::Result<int> min = PortFromEnv(env, "PLUGIN_MIN_PORT");
  if (!min) return std::unexpected(min.error());
  base::Result<int> max = PortFromEnv(env, "PLUGIN_MAX_PORT");
  if (!max) return std::unexpected(max.error());
  if (*min > *max) {
    return base::Fail(fmt::format("PLUGIN_MIN_PORT ({}) is greater than PLUGIN_MAX_PORT ({})", *min, *max),
                      base::ErrorKind::kInvalidArgument);
  }
  return PortRange{*min, *max};
}

base::Result<ListenEndpoint> ListenEndpoint::CreateTcp(const EnvLookup& env) {
  base::Result<PortRange> range = PortRangeFromEnv(env);
  if (!range) return std::unexpected(range.error());
  // Port 0 lets the system pick one; a range starting at 0 means the same.
  int port = 0;
  if (range->min > 0) {
    port = -1;
    // The CLI starts plugin processes side by side, and a port that two of
    // them find free is bound by one only: each starts at its own place in
    // the range and goes round from there. The place is a multiplicative
    // hash of the process id, so that processes started one after another
    // (whose ids follow each other) start far apart, and one that finds its
    // first port taken does not walk onto the next one's.
    const uint64_t span = static_cast<uint64_t>(range->max - range->min) + 1;
    const int first = static_cast<int>((static_cast<uint64_t>(CurrentProcessId()) * 2654435761u) % span);
    for (uint64_t i = 0; i < span; ++i) {
      const int candidate = range->min + static_cast<int>((first + i) % span);
      if (PortIsFree(candidate)) {
        port = candidate;
        break;
      }
    }
    if (port < 0) {
      return base::Fail(fmt::format("no free TCP port on {} from {} to {}", kLoopback, range->min, range->max),
                        base::ErrorKind::kNetwork);
    }
  }
  ListenEndpoint endpoint;
  endpoint.network_ = "tcp";
  endpoint.address_ = fmt::format("{}:{}", kLoopback, port);
  endpoint.grpc_uri_ = endpoint.address_;
  return endpoint;
}

base::Status ListenEndpoint::TcpListening(int selected_port) {
  if (selected_port <= 0) {
    return base::Fail(fmt::format("listen on tcp {}: no port was bound", address_), base::ErrorKind::kNetwork);
  }
  address_ = fmt::format("{}:{}", kLoopback, selected_port);
  return {};
}

}  // namespace tf::plugin

// Windows: TCP on the loopback address and console control events.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include <fmt/format.h>

#include "framework/plugin/platform.h"

namespace tf::plugin {

namespace {

// Nothing to watch: in normal mode the console's Ctrl-C and Ctrl-Break are
// ignored for the life of the process (the client stops us itself, with
// StopProvider and GRPCController/Shutdown); in debug mode they end the
// process as they end any console program, and a TCP listener leaves
// nothing behind to clean up.
class WindowsSignalWatcher final : public SignalWatcher {};

}  // namespace

base::Result<ListenEndpoint> ListenEndpoint::Create(const EnvLookup& env) { return CreateTcp(env); }

ListenEndpoint::ListenEndpoint(ListenEndpoint&& other) noexcept { *this = std::move(other); }

ListenEndpoint& ListenEndpoint::operator=(ListenEndpoint&& other) noexcept {
  std::swap(network_, other.network_);
  std::swap(address_, other.address_);
  std::swap(grpc_uri_, other.grpc_uri_);
  std::swap(directory_, other.directory_);
  std::swap(fd_, other.fd_);
  return *this;
}

ListenEndpoint::~ListenEndpoint() = default;

base::Status ListenEndpoint::Listening(int selected_port) { return TcpListening(selected_port); }

base::Result<std::unique_ptr<AcceptLoop>> AcceptLoop::Create(int /*listening_fd*/) {
  return base::Fail("gRPC takes its own connections here", base::ErrorKind::kInvalidArgument);
}

base::Result<std::unique_ptr<SignalWatcher>> SignalWatcher::Start(bool debug,
                                                                  std::function<void(std::string_view)> /*on_signal*/) {
  // The client reads the handshake line up to "\n": stdout in text mode
  // would end it with "\r\n", and the carriage return would become part of
  // the certificate field.
  if (_setmode(_fileno(stdout), _O_BINARY) == -1) {
    return base::Fail("set stdout to binary mode", base::ErrorKind::kIo);
  }
  // A null handler with TRUE makes the process ignore Ctrl-C; children
  // inherit that, which is what a plugin process wants of its own.
  if (!debug && SetConsoleCtrlHandler(nullptr, TRUE) == 0) {
    return base::Fail(fmt::format("ignore Ctrl-C: error {}", GetLastError()), base::ErrorKind::kIo);
  }
  return std::make_unique<WindowsSignalWatcher>();
}

std::string ReattachInstructions(std::string_view reattach_json) { return WindowsReattachInstructions(reattach_json); }

long CurrentProcessId() { return static_cast<long>(GetCurrentProcessId()); }

void UseFewAllocatorArenas() {}

}  // namespace tf::plugin

// The operating-system side of serving: where the server listens, how it
// cleans up, how it learns of signals, and how a human is told to reattach.
// platform_posix.cpp implements it for Linux and other Unix systems,
// platform_windows.cpp for Windows; tcp_endpoint.cpp and reattach_text.cpp
// hold what both share.
#ifndef VELMORA_FRAMEWORK_PLUGIN_PLATFORM_H_
#define VELMORA_FRAMEWORK_PLUGIN_PLATFORM_H_

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/error.h"
#include "framework/plugin/environment.h"

namespace tf::plugin {

// The TCP ports a listener may take, from PLUGIN_MIN_PORT and
// PLUGIN_MAX_PORT: both unset (or 0) means any port the system picks. A value
// that is no port number, or a minimum above the maximum, is an error.
struct PortRange {
  int min = 0;
  int max = 0;
};
base::Result<PortRange> PortRangeFromEnv(const EnvLookup& env);

// A place for the server to listen, reserved for it until destroyed. On Unix
// a socket in a fresh private directory (mode 0700) under
// $PLUGIN_UNIX_SOCKET_DIR, else $TMPDIR, else /tmp, bound and listening
// once Create returns, so that the
// handshake can be announced before gRPC starts: a connection waits in the
// socket's queue until the server takes it (AcceptLoop). Destroying it
// closes the socket and removes the socket file and the directory. On
// Windows a TCP port on 127.0.0.1 that gRPC binds. Move-only.
// PLUGIN_UNIX_SOCKET_GROUP (a group name or id) makes the socket's group
// that group and its mode 0660, and lets the group through the directory.
class ListenEndpoint {
 public:
  // The platform's own kind of listener.
  static base::Result<ListenEndpoint> Create(const EnvLookup& env);
  // A TCP listener on 127.0.0.1 on any system: a free port of
  // PortRangeFromEnv (the first free one from a place in the range that
  // depends on the process id, so that processes started together try
  // different ports), or the one the system picks when the range is "any".
  // Listening records the port the server took.
  static base::Result<ListenEndpoint> CreateTcp(const EnvLookup& env);

  ListenEndpoint(ListenEndpoint&& other) noexcept;
  ListenEndpoint& operator=(ListenEndpoint&& other) noexcept;
  ListenEndpoint(const ListenEndpoint&) = delete;
  ListenEndpoint& operator=(const ListenEndpoint&) = delete;
  ~ListenEndpoint();

  // "unix" or "tcp", as the handshake names it.
  const std::string& network() const { return network_; }
  // The socket path or host:port, as the handshake names it.
  const std::string& address() const { return address_; }
  // The address for grpc::ServerBuilder::AddListeningPort, where gRPC binds
  // it itself (listening_fd() < 0).
  const std::string& grpc_uri() const { return grpc_uri_; }
  // The socket already listening (the endpoint owns it), or -1 when gRPC is
  // to bind grpc_uri() itself.
  int listening_fd() const { return fd_; }

  // Called once a server that bound grpc_uri() listens, with the port gRPC
  // reports: for TCP makes the address name the port taken.
  base::Status Listening(int selected_port);

 private:
  ListenEndpoint() = default;
  base::Status TcpListening(int selected_port);
  base::Status ApplySocketGroup(const EnvLookup& env);
  std::string network_;
  std::string address_;
  std::string grpc_uri_;
  std::string directory_;  // removed with the socket; empty when moved from
  int fd_ = -1;
};

// Takes the connections that arrive on a listening socket, in the thread
// that calls Run, and hands each accepted socket (non-blocking and
// close-on-exec) to `on_connection`, which owns it from then on. Run returns
// once Stop has been called from any thread, before Run or during it. Only
// where the platform's endpoint has a listening_fd(): elsewhere Create fails.
class AcceptLoop {
 public:
  static base::Result<std::unique_ptr<AcceptLoop>> Create(int listening_fd);
  virtual ~AcceptLoop() = default;
  virtual void Run(const std::function<void(int fd)>& on_connection) = 0;
  virtual void Stop() = 0;
};

// Owns the process's signal handling while serving. Start sets SIGPIPE to
// ignored; in normal mode also SIGINT (the client's terminal interrupt goes
// to the client, which stops us itself), and reports SIGTERM; in debug mode
// it reports SIGINT and SIGTERM. Reported signals are blocked in every thread
// and waited for by one thread of this object, which calls `on_signal` with
// the signal's name. Start must run before any other thread exists (before
// gRPC starts its threads), since threads inherit the mask. The handling
// stays in force after the watcher is destroyed: serving is the last thing a
// plugin process does. On Windows, Start puts stdout in binary mode (the
// handshake line ends in "\n" alone) and in normal mode ignores the
// console's Ctrl-C; it reports nothing.
class SignalWatcher {
 public:
  static base::Result<std::unique_ptr<SignalWatcher>> Start(bool debug,
                                                            std::function<void(std::string_view)> on_signal);
  virtual ~SignalWatcher() = default;
};

// Watches the process that started this one (the CLI): when it is gone
// (killed, crashed), calls `on_gone` once from a thread of its own, so that
// the server stops rather than go on, re-parented, with work nobody will
// record. A server stopped that way still has calls in flight, which
// cancellation ends; should the process still be running `hard_exit_after`
// later, it exits at once. Destroying the watcher ends the watch (and that
// deadline). On Unix the parent is gone when getppid() no longer names the
// one of the start; on Windows the parent's process is held by a handle and
// waited on. Start after SignalWatcher::Start (its thread inherits the
// signal mask). Only for a server a client started: debug mode (reattach)
// has no parent to follow.
class ParentWatcher {
 public:
  static base::Result<std::unique_ptr<ParentWatcher>> Start(std::function<void()> on_gone,
                                                            std::chrono::milliseconds hard_exit_after);
  virtual ~ParentWatcher() = default;
};

// The text a debug-mode server prints for a human: a line saying it started,
// the shell assignment of TF_REATTACH_PROVIDERS to `reattach_json` (quoted
// for this system's shell), and an empty line.
std::string ReattachInstructions(std::string_view reattach_json);
// The same text for a Unix shell (single quotes), and for Windows (one line
// for Command Prompt, one for PowerShell); ReattachInstructions is one of them.
std::string PosixReattachInstructions(std::string_view reattach_json);
std::string WindowsReattachInstructions(std::string_view reattach_json);

// This process's id.
long CurrentProcessId();

// Tells the C library's allocator to share a few memory arenas among all
// threads rather than keep one per thread: a plugin process has one client,
// and each arena costs start-up time and resident memory. Call before any
// thread starts. Does nothing where the allocator has no such setting.
void UseFewAllocatorArenas();

}  // namespace tf::plugin

#endif  // VELMORA_FRAMEWORK_PLUGIN_PLATFORM_H_

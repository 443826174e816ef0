// Windows: TCP on the loopback address and console control events.
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <cstdio>
#include <thread>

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

// The id of the process that started this one, or 0 when it is not known.
DWORD ParentProcessId() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  const DWORD self = GetCurrentProcessId();
  DWORD parent = 0;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    if (entry.th32ProcessID == self) {
      parent = entry.th32ParentProcessID;
      break;
    }
  }
  CloseHandle(snapshot);
  return parent;
}

ULONGLONG CreationTime(HANDLE process) {
  FILETIME created{}, exited{}, kernel{}, user{};
  if (GetProcessTimes(process, &created, &exited, &kernel, &user) == 0) return 0;
  return (static_cast<ULONGLONG>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

// Waits on the parent's process handle, or on nothing (`parent` null) when
// the parent cannot be known; a parent already gone at the start is reported
// at once.
class WindowsParentWatcher final : public ParentWatcher {
 public:
  WindowsParentWatcher(HANDLE parent, bool gone, HANDLE stop, std::function<void()> on_gone,
                       std::chrono::milliseconds hard_exit_after)
      : parent_(parent), stop_(stop), on_gone_(std::move(on_gone)), hard_exit_after_(hard_exit_after) {
    if (parent_ != nullptr || gone) thread_ = std::thread([this, gone] { Run(gone); });
  }

  ~WindowsParentWatcher() override {
    SetEvent(stop_);
    if (thread_.joinable()) thread_.join();
    if (parent_ != nullptr) CloseHandle(parent_);
    CloseHandle(stop_);
  }

 private:
  void Run(bool gone) {
    if (!gone) {
      HANDLE handles[2] = {stop_, parent_};
      if (WaitForMultipleObjects(2, handles, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) return;
    }
    on_gone_();
    const DWORD grace = static_cast<DWORD>(hard_exit_after_.count());
    if (WaitForSingleObject(stop_, grace) == WAIT_OBJECT_0) return;
    // Stopping did not end the process in time: nothing it still does can
    // reach its client.
    ExitProcess(1);
  }

  HANDLE parent_;
  HANDLE stop_;
  std::function<void()> on_gone_;
  std::chrono::milliseconds hard_exit_after_;
  std::thread thread_;
};

}  // namespace

base::Result<std::unique_ptr<ParentWatcher>> ParentWatcher::Start(std::function<void()> on_gone,
                                                                  std::chrono::milliseconds hard_exit_after) {
  HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (stop == nullptr) return base::Fail(fmt::format("create event: error {}", GetLastError()), base::ErrorKind::kIo);
  HANDLE parent = nullptr;
  bool gone = false;
  if (const DWORD id = ParentProcessId(); id != 0) {
    parent = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (parent == nullptr) {
      // No such process any more; a parent we may not open is not watched.
      gone = GetLastError() == ERROR_INVALID_PARAMETER;
    } else if (CreationTime(parent) > CreationTime(GetCurrentProcess())) {
      // The id was taken again by a process younger than this one: the
      // parent is gone.
      CloseHandle(parent);
      parent = nullptr;
      gone = true;
    }
  }
  return std::make_unique<WindowsParentWatcher>(parent, gone, stop, std::move(on_gone), hard_exit_after);
}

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

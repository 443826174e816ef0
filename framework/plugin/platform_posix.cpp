// Linux and other Unix systems: unix-domain sockets and POSIX signals.
#include <grp.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>
#if __has_include(<malloc.h>)
#include <malloc.h>  // mallopt, where the C library has it
#endif

#include <atomic>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "framework/plugin/platform.h"

namespace tf::plugin {

namespace {

constexpr std::string_view kSocketName = "plugin.sock";
// Enough that the CLI's concurrent calls rarely wait for one another in
// the allocator.
constexpr int kAllocatorArenas = 2;
// Leaves one byte of sun_path for the terminating zero.
constexpr size_t kMaxSocketPath = sizeof(sockaddr_un::sun_path) - 1;

base::Error ErrnoError(std::string_view what, int err) {
  return base::Error(fmt::format("{}: {}", what, std::strerror(err)), base::ErrorKind::kIo);
}

// Takes an id or a name. Only a text that is a number to its end counts as an id: "1000" is
// returned without a lookup, while "1000x" is looked up as a name.
base::Result<gid_t> LookUpGroup(const std::string& group) {
  gid_t numeric = 0;
  auto [end, ec] = std::from_chars(group.data(), group.data() + group.size(), numeric);
  if (ec == std::errc() && end == group.data() + group.size()) return numeric;

  // getgrnam_r stores the entry's strings in the caller's buffer and reports ERANGE when it is too
  // small. The buffer grows fourfold from 16 KiB to 4 MiB, five tries in all.
  for (size_t size = 16384; size <= (1u << 22); size *= 4) {
    std::vector<char> buf(size);
    struct group entry {};
    struct group* found = nullptr;
    const int err = getgrnam_r(group.c_str(), &entry, buf.data(), buf.size(), &found);
    if (err == ERANGE) continue;
    if (err != 0) return std::unexpected(ErrnoError(fmt::format("look up group {}", group), err));
    if (found == nullptr) {
      return base::Fail(fmt::format("look up group {}: no such group", group), base::ErrorKind::kNotFound);
    }
    return found->gr_gid;
  }
  return base::Fail(fmt::format("look up group {}: entry too large", group));
}

class PosixSignalWatcher final : public SignalWatcher {
 public:
  PosixSignalWatcher(sigset_t set, std::function<void(std::string_view)> on_signal)
      : set_(set), on_signal_(std::move(on_signal)) {
    thread_ = std::thread([this] { Run(); });
  }

  ~PosixSignalWatcher() override {
    // Set before the signal is sent, so that Run, once woken, returns without reporting that
    // SIGTERM.
    stopping_.store(true);
    // Wake the waiting thread with a signal it waits for, aimed at it alone.
    pthread_kill(thread_.native_handle(), SIGTERM);
    thread_.join();
  }

 private:
  // sigwait takes the blocked signals one at a time in this thread, so on_signal_ runs as ordinary
  // code and not in a signal handler, where locking or allocating would be forbidden.
  void Run() {
    while (true) {
      int sig = 0;
      if (sigwait(&set_, &sig) != 0) continue;
      if (stopping_.load()) return;
      on_signal_(sig == SIGINT ? "SIGINT" : sig == SIGTERM ? "SIGTERM" : "signal");
    }
  }

  sigset_t set_;
  std::function<void(std::string_view)> on_signal_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

// How often the parent is looked for: a few times a second costs nothing
// and ends an orphaned server well within a second of its client.
constexpr std::chrono::milliseconds kParentPoll(200);

class PosixParentWatcher final : public ParentWatcher {
 public:
  PosixParentWatcher(pid_t parent, std::function<void()> on_gone, std::chrono::milliseconds hard_exit_after)
      : parent_(parent), on_gone_(std::move(on_gone)), hard_exit_after_(hard_exit_after) {
    thread_ = std::thread([this] { Run(); });
  }

  ~PosixParentWatcher() override {
    {
      // Changed under the mutex, so that it cannot fall between the thread's check of stopping_
      // and its wait, where the wake-up would be lost.
      std::lock_guard lock(mu_);
      stopping_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }

 private:
  void Run() {
    std::unique_lock lock(mu_);
    // A process whose parent ends is handed to init (or a subreaper):
    // getppid() then names another process, and never the first again.
    while (!cv_.wait_for(lock, kParentPoll, [this] { return stopping_; })) {
      if (getppid() == parent_) continue;
      // Released during the callback, so that the destructor can set stopping_ meanwhile; its join
      // still waits for the callback to return.
      lock.unlock();
      on_gone_();
      lock.lock();
      // Destruction of the watcher counts as a stop in time. On a timeout _exit ends the process
      // without exit handlers or static destructors, which could block.
      if (cv_.wait_for(lock, hard_exit_after_, [this] { return stopping_; })) return;
      // Stopping did not end the process in time: nothing it still does
      // can reach its client.
      _exit(1);
    }
  }

  const pid_t parent_;
  std::function<void()> on_gone_;
  const std::chrono::milliseconds hard_exit_after_;
  std::mutex mu_;
  std::condition_variable cv_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace

base::Result<std::unique_ptr<ParentWatcher>> ParentWatcher::Start(std::function<void()> on_gone,
                                                                  std::chrono::milliseconds hard_exit_after) {
  // The parent's id is read before the thread starts, so a parent that ends at any later moment
  // shows up as a change.
  return std::make_unique<PosixParentWatcher>(getppid(), std::move(on_gone), hard_exit_after);
}

base::Result<ListenEndpoint> ListenEndpoint::Create(const EnvLookup& env) {
  std::string parent = NonEmpty(env, "PLUGIN_UNIX_SOCKET_DIR").or_else([&] { return NonEmpty(env, "TMPDIR"); }).value_or("/tmp");
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(parent, ec);
  if (ec) return base::Fail(fmt::format("socket directory {}: {}", parent, ec.message()), base::ErrorKind::kIo);
  // Trailing slashes go, so "/tmp/" gives "/tmp/pluginXXXXXX"; the size check keeps a bare "/"
  // from becoming empty.
  std::string dir_template = absolute.lexically_normal().string();
  while (dir_template.size() > 1 && dir_template.back() == '/') dir_template.pop_back();
  dir_template += "/plugin";
  dir_template += "XXXXXX";

  // mkdtemp replaces the X characters in place, so it needs a writable, terminated buffer.
  std::vector<char> buf(dir_template.begin(), dir_template.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data()) == nullptr) {
    return std::unexpected(ErrnoError(fmt::format("create socket directory in {}", parent), errno));
  }
  ListenEndpoint endpoint;
  // From here on the endpoint's destructor cleans up after every error return below: it removes
  // the directory and closes the socket if there is one.
  endpoint.directory_ = buf.data();
  if (chmod(endpoint.directory_.c_str(), 0700) != 0) {
    return std::unexpected(ErrnoError(fmt::format("chmod {}", endpoint.directory_), errno));
  }
  endpoint.network_ = "unix";
  endpoint.address_ = endpoint.directory_ + "/" + std::string(kSocketName);
  // Must come before the memcpy into sun_path, which has no bound of its own. On Linux sun_path
  // has 108 bytes, so a path of 107 passes and one of 108 is refused.
  if (endpoint.address_.size() > kMaxSocketPath) {
    return base::Fail(fmt::format("socket path {} is longer than {} bytes; set a shorter TMPDIR", endpoint.address_,
                                  kMaxSocketPath),
                      base::ErrorKind::kInvalidArgument);
  }
  endpoint.grpc_uri_ = "unix:" + endpoint.address_;

  endpoint.fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (endpoint.fd_ < 0) return std::unexpected(ErrnoError("create unix socket", errno));
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, endpoint.address_.data(), endpoint.address_.size());
  if (bind(endpoint.fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    return std::unexpected(ErrnoError(fmt::format("bind {}", endpoint.address_), errno));
  }
  // Has to stand between bind, which creates the socket file, and listen, before which no client
  // can connect: nobody gets a connection before the group and mode are in place.
  if (base::Status group = endpoint.ApplySocketGroup(env); !group) return std::unexpected(group.error());
  if (listen(endpoint.fd_, SOMAXCONN) != 0) {
    return std::unexpected(ErrnoError(fmt::format("listen on {}", endpoint.address_), errno));
  }
  return endpoint;
}

ListenEndpoint::ListenEndpoint(ListenEndpoint&& other) noexcept { *this = std::move(other); }

// Swaps, so that each socket and directory keeps exactly one owner. What this endpoint held passes
// to other and is released when other is destroyed, not at once. The move constructor starts from
// empty members and so leaves other with nothing to release.
ListenEndpoint& ListenEndpoint::operator=(ListenEndpoint&& other) noexcept {
  std::swap(network_, other.network_);
  std::swap(address_, other.address_);
  std::swap(grpc_uri_, other.grpc_uri_);
  std::swap(directory_, other.directory_);
  std::swap(fd_, other.fd_);
  return *this;
}

// The socket file goes first, because rmdir removes only an empty directory. Failures are ignored.
ListenEndpoint::~ListenEndpoint() {
  if (fd_ >= 0) close(fd_);
  if (directory_.empty()) return;
  unlink(address_.c_str());
  rmdir(directory_.c_str());
}

base::Status ListenEndpoint::Listening(int selected_port) {
  if (network_ == "tcp") return TcpListening(selected_port);
  return {};
}

base::Status ListenEndpoint::ApplySocketGroup(const EnvLookup& env) {
  std::optional<std::string> group = NonEmpty(env, "PLUGIN_UNIX_SOCKET_GROUP");
  if (!group) return {};
  base::Result<gid_t> gid = LookUpGroup(*group);
  if (!gid) return std::unexpected(base::Wrapf(gid.error(), "PLUGIN_UNIX_SOCKET_GROUP"));
  struct Target {
    const std::string& path;
    mode_t mode;
  };
  // The group needs to pass through the directory to reach the socket.
  const Target kTargets[] = {{directory_, 0710}, {address_, 0660}};
  for (const Target& t : kTargets) {
    // An owner of -1 leaves the owner as it is. The group changes before the mode, so the old
    // group never gets the wider access.
    if (chown(t.path.c_str(), static_cast<uid_t>(-1), *gid) != 0) {
      return std::unexpected(ErrnoError(fmt::format("chown {} to group {}", t.path, *group), errno));
    }
    if (chmod(t.path.c_str(), t.mode) != 0) return std::unexpected(ErrnoError(fmt::format("chmod {}", t.path), errno));
  }
  return {};
}

namespace {

// Polls the listening socket together with a pipe that Stop writes to. Run never reads the pipe,
// so a Stop made before Run is not lost, and any later Run returns at once too. The loop owns both
// pipe ends but not the listening socket.
class PosixAcceptLoop final : public AcceptLoop {
 public:
  PosixAcceptLoop(int listening_fd, int wake_read, int wake_write)
      : listening_fd_(listening_fd), wake_read_(wake_read), wake_write_(wake_write) {}
  ~PosixAcceptLoop() override {
    close(wake_read_);
    close(wake_write_);
  }

  void Run(const std::function<void(int fd)>& on_connection) override {
    while (true) {
      pollfd fds[2] = {{listening_fd_, POLLIN, 0}, {wake_read_, POLLIN, 0}};
      if (poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        Pause();
        continue;
      }
      // Looked at before the listener, so a stop wins over connections still waiting in the queue.
      if (fds[1].revents != 0) return;
      if (fds[0].revents == 0) continue;
      const int fd = accept4(listening_fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd >= 0) {
        on_connection(fd);
      } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNABORTED) {
        // Out of descriptors or memory: the connection stays queued; try
        // again shortly rather than spin.
        Pause();
      }
    }
  }

  void Stop() override {
    const char byte = 1;
    // A full pipe already holds a wake-up.
    [[maybe_unused]] const ssize_t n = write(wake_write_, &byte, 1);
  }

 private:
  // poll without descriptors is a plain sleep, here of 10 ms.
  static void Pause() { poll(nullptr, 0, 10); }

  int listening_fd_;
  int wake_read_;
  int wake_write_;
};

}  // namespace

base::Result<std::unique_ptr<AcceptLoop>> AcceptLoop::Create(int listening_fd) {
  int wake[2];
  // Non-blocking, so that Stop cannot hang on a full pipe.
  if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) return std::unexpected(ErrnoError("create wake-up pipe", errno));
  return std::make_unique<PosixAcceptLoop>(listening_fd, wake[0], wake[1]);
}

base::Result<std::unique_ptr<SignalWatcher>> SignalWatcher::Start(bool debug,
                                                                  std::function<void(std::string_view)> on_signal) {
  // Writing to a closed connection then fails with EPIPE instead of ending the process.
  if (signal(SIGPIPE, SIG_IGN) == SIG_ERR) return std::unexpected(ErrnoError("ignore SIGPIPE", errno));
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  if (debug) {
    sigaddset(&set, SIGINT);
  } else if (signal(SIGINT, SIG_IGN) == SIG_ERR) {
    return std::unexpected(ErrnoError("ignore SIGINT", errno));
  }
  // A process started in the background may inherit these as ignored; some
  // systems discard an ignored signal even while it is blocked.
  for (int sig : {SIGINT, SIGTERM}) {
    if (sigismember(&set, sig) == 1 && signal(sig, SIG_DFL) == SIG_ERR) {
      return std::unexpected(ErrnoError("reset signal handling", errno));
    }
  }
  // Must precede the watcher's thread, which inherits the mask. sigwait needs its signals blocked:
  // with the default handling just restored, an unblocked SIGTERM would end the process.
  if (const int err = pthread_sigmask(SIG_BLOCK, &set, nullptr); err != 0) {
    return std::unexpected(ErrnoError("block signals", err));
  }
  return std::make_unique<PosixSignalWatcher>(set, std::move(on_signal));
}

std::string ReattachInstructions(std::string_view reattach_json) { return PosixReattachInstructions(reattach_json); }

long CurrentProcessId() { return static_cast<long>(getpid()); }

void UseFewAllocatorArenas() {
#ifdef M_ARENA_MAX
  // The result is ignored: if the setting is refused, the allocator just keeps its own limit.
  mallopt(M_ARENA_MAX, kAllocatorArenas);
#endif
}

}  // namespace tf::plugin

// POSIX implementation: posix_spawn, pipes read by a poll() thread, waitpid.
#include "tests/e2e/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include <fmt/format.h>

namespace e2e {

namespace {

// Takes the error number as an argument because the callers get it in two ways: pipe2 and kill
// leave it in errno, while posix_spawn returns it.
base::Error ErrnoError(std::string_view what, int err) {
  return base::Error(fmt::format("{}: {}", what, std::strerror(err)), base::ErrorKind::kIo);
}

// Closes the descriptors it holds when it goes out of scope, unless released.
struct FdPair {
  // -1 marks an end that is not open or has been handed on, and the destructor skips it.
  std::array<int, 2> fd{-1, -1};
  FdPair() = default;
  FdPair(const FdPair&) = delete;
  FdPair& operator=(const FdPair&) = delete;
  ~FdPair() {
    for (int f : fd) {
      if (f >= 0) close(f);
    }
  }
};

}  // namespace

std::string ExitStatus::Describe() const {
  // A nonzero signal takes precedence over the exit code, so a child ended by SIGKILL reads
  // "killed by signal 9 (...)".
  if (signal != 0) return fmt::format("killed by signal {} ({})", signal, strsignal(signal));
  return fmt::format("exit status {}", code);
}

struct Process::State {
  pid_t pid = -1;
  int out_fd = -1;
  int err_fd = -1;

  // Guards the collected output, the closed flags, `stopping` and `status`. The pid and
  // descriptors are set before the reader starts, so it reads them without the lock.
  mutable std::mutex mu;
  std::condition_variable changed;
  std::string out;
  std::string err;
  bool out_closed = false;
  bool err_closed = false;
  bool stopping = false;
  std::optional<ExitStatus> status;  // set once reaped

  std::thread reader;

  void Read() {
    std::array<char, 16384> buf{};
    while (true) {
      std::array<pollfd, 2> fds{};
      nfds_t n = 0;
      {
        std::lock_guard lock(mu);
        if (stopping || (out_closed && err_closed)) return;
        // A closed pipe is left out, since poll would report its hangup at once every time and the
        // loop would spin. With stdout closed, stderr moves to index 0, which is why the stream is
        // told apart by descriptor below and not by index.
        if (!out_closed) fds[n++] = {out_fd, POLLIN, 0};
        if (!err_closed) fds[n++] = {err_fd, POLLIN, 0};
      }
      // A bounded wait, so that a stop request is seen even when a grandchild
      // keeps the pipes open.
      const int ready = poll(fds.data(), n, 100);
      if (ready < 0 && errno != EINTR) return;
      for (nfds_t i = 0; i < n && ready > 0; ++i) {
        // Any event leads to a read, not just POLLIN: a hangup without data shows up as a read of
        // 0 bytes, which marks the stream closed.
        if (fds[i].revents == 0) continue;
        const ssize_t got = read(fds[i].fd, buf.data(), buf.size());
        if (got < 0 && errno == EINTR) continue;
        std::lock_guard lock(mu);
        const bool is_out = fds[i].fd == out_fd;
        if (got <= 0) {
          (is_out ? out_closed : err_closed) = true;
        } else {
          (is_out ? out : err).append(buf.data(), static_cast<size_t>(got));
        }
        changed.notify_all();
      }
    }
  }

  // Reaps the child if it has ended; true once it has.
  bool Reap(bool block) {
    // Held across waitpid so that Signal and KillGroup cannot run between the reaping and the
    // setting of `status`, when the pid could already belong to another process.
    std::lock_guard lock(mu);
    if (status) return true;
    int raw = 0;
    pid_t got = 0;
    do {
      got = waitpid(pid, &raw, block ? 0 : WNOHANG);
    } while (got < 0 && errno == EINTR);
    // With WNOHANG, 0 means the child is still running.
    if (got != pid) return false;
    ExitStatus s;
    if (WIFEXITED(raw)) s.code = WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) s.signal = WTERMSIG(raw);
    status = s;
    changed.notify_all();
    return true;
  }

  ~State() {
    if (pid > 0 && !Reap(false)) {
      // The negative pid addresses the whole process group, which Start made equal to the child's
      // pid. The blocking Reap that follows leaves no zombie.
      kill(-pid, SIGKILL);
      Reap(true);
    }
    {
      std::lock_guard lock(mu);
      stopping = true;
    }
    // The reader must have ended before the descriptors are closed, as it polls and reads them. It
    // notices `stopping` within one 100 ms poll.
    if (reader.joinable()) reader.join();
    if (out_fd >= 0) close(out_fd);
    if (err_fd >= 0) close(err_fd);
  }
};

base::Result<Process> Process::Start(const ProcessOptions& options) {
  if (options.argv.empty()) return base::Fail("start process: no program given", base::ErrorKind::kInvalidArgument);
  FdPair out;
  FdPair err;
  // O_CLOEXEC keeps these descriptors out of spawned programs; the copies that dup2 makes on
  // stdout and stderr do not carry the flag and so survive the exec.
  if (pipe2(out.fd.data(), O_CLOEXEC) != 0 || pipe2(err.fd.data(), O_CLOEXEC) != 0) {
    return std::unexpected(ErrnoError("create pipe", errno));
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out.fd[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err.fd[1], STDERR_FILENO);
  if (!options.dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.dir.c_str());

  // A fresh process group, no blocked signals, and default handling of the
  // signals a test runner may have changed.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  // Group 0 means a new group whose id is the child's own pid.
  posix_spawnattr_setpgroup(&attr, 0);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGCHLD}) sigaddset(&defaults, sig);
  posix_spawnattr_setsigdefault(&attr, &defaults);

  std::vector<char*> argv;
  for (const auto& a : options.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  // The child gets exactly these variables; nothing is inherited from this process's environment.
  for (const auto& e : options.env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  pid_t pid = -1;
  // No PATH search is done, so argv[0] has to be a path to the program.
  const int rc = posix_spawn(&pid, options.argv[0].c_str(), &actions, &attr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return std::unexpected(ErrnoError(fmt::format("start {}", options.argv[0]), rc));

  auto state = std::make_unique<State>();
  state->pid = pid;
  // Taking the read ends out leaves -1 behind, so FdPair closes just the write ends. Were those
  // kept open here, the reader would never see end of file.
  state->out_fd = std::exchange(out.fd[0], -1);
  state->err_fd = std::exchange(err.fd[0], -1);
  // The write ends belong to the child now; `out` and `err` close them here.
  state->reader = std::thread([s = state.get()] { s->Read(); });
  return Process(std::move(state));
}

Process::Process(std::unique_ptr<State> state) : state_(std::move(state)) {}
Process::Process(Process&&) noexcept = default;
Process& Process::operator=(Process&&) noexcept = default;
Process::~Process() = default;

pid_t Process::pid() const { return state_->pid; }

// Reaches the child alone, unlike KillGroup.
base::Status Process::Signal(int sig) {
  std::lock_guard lock(state_->mu);
  if (state_->status) return base::Fail(fmt::format("signal {}: the process has ended", state_->pid));
  if (kill(state_->pid, sig) != 0) return std::unexpected(ErrnoError(fmt::format("signal {}", state_->pid), errno));
  return {};
}

void Process::KillGroup() {
  std::lock_guard lock(state_->mu);
  // Until reaped the child's id cannot be reused, so the group is still ours.
  if (!state_->status) kill(-state_->pid, SIGKILL);
}

// Checks for the child every 10 ms, and at least once even with a zero timeout. On a timeout the
// child is left running and Wait may be called again.
base::Result<ExitStatus> Process::Wait(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!state_->Reap(false)) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return base::Fail(fmt::format("process {} still running after {} ms", state_->pid, timeout.count()),
                        base::ErrorKind::kDeadlineExceeded);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::unique_lock lock(state_->mu);
  // Output that a grandchild still holds open is not waited for long: the
  // status is what the caller asked for.
  state_->changed.wait_for(lock, std::chrono::seconds(2), [&] { return state_->out_closed && state_->err_closed; });
  return *state_->status;
}

// `done` gets all of stdout so far, not just the newest part, and runs with the mutex held, so it
// must not call back into this Process.
base::Result<std::string> Process::WaitForStdout(const std::function<bool(std::string_view)>& done,
                                                 std::chrono::milliseconds timeout) {
  std::unique_lock lock(state_->mu);
  const bool met = state_->changed.wait_for(lock, timeout, [&] { return done(state_->out) || state_->out_closed; });
  // Tested before the failures, so text that arrives just before the stream closes or the time
  // runs out still counts.
  if (done(state_->out)) return state_->out;
  if (!met) {
    return base::Fail(fmt::format("no expected output from process {} within {} ms", state_->pid, timeout.count()),
                      base::ErrorKind::kDeadlineExceeded);
  }
  return base::Fail(fmt::format("process {} closed its output before the expected text", state_->pid));
}

std::string Process::Stdout() const {
  std::lock_guard lock(state_->mu);
  return state_->out;
}

std::string Process::Stderr() const {
  std::lock_guard lock(state_->mu);
  return state_->err;
}

}  // namespace e2e

// Whole-process timings of a provider binary, as a CLI sees them: the time
// from exec to the handshake line, the time of GetProviderSchema over the
// socket (connecting included), the two together (start to schema answer:
// what a server that announces itself before it is ready cannot hide), the
// peak resident memory after it, and the time from Shutdown to exit; and
// the binary's size on disk. Prints the figures; never fails a
// build.
//
//   startup_bench <provider binary> [runs]
//
// When a peer provider is at hand (a Go provider of the plugin SDK, built by
// `scripts/setup --peer`, or the binary VELMORA_BENCH_PEER names), its runs
// alternate with the provider's in the same loop, and the two medians are
// printed side by side with their ratio. The peer may speak protocol 5; its
// schema call is then GetSchema. The calls are made without the protocols'
// message types, as raw bytes, so either protocol is measured alike.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <grpcpp/generic/generic_stub.h>
#include <grpcpp/grpcpp.h>
#include <grpcpp/support/byte_buffer.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The peak resident set of a live process, in KiB (0 when unknown).
long PeakRssKiB(pid_t pid) {
  std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
  if (f == nullptr) return 0;
  char line[256];
  long kib = 0;
  while (std::fgets(line, sizeof line, f) != nullptr) {
    if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
  }
  std::fclose(f);
  return kib;
}

// One unary call with an empty request, its answer as raw bytes.
grpc::Status CallEmpty(grpc::GenericStub& stub, const std::string& method, std::size_t* answer_bytes) {
  grpc::ClientContext ctx;
  // An empty message is one empty slice; a buffer without slices is no message.
  grpc::Slice nothing("");
  grpc::ByteBuffer request(&nothing, 1), answer;
  grpc::Status status;
  std::mutex mu;
  std::condition_variable cv;
  bool done = false;
  stub.UnaryCall(&ctx, method, grpc::StubOptions(), &request, &answer, [&](grpc::Status s) {
    std::lock_guard lock(mu);
    status = std::move(s);
    done = true;
    cv.notify_one();
  });
  std::unique_lock lock(mu);
  cv.wait(lock, [&] { return done; });
  if (answer_bytes != nullptr) *answer_bytes = answer.Length();
  return status;
}

struct Run {
  long peak_kib = 0;
  double handshake_ms = 0, schema_ms = 0, exit_ms = 0;
  std::size_t schema_bytes = 0;
  bool ok = false;
};

Run Once(const std::string& binary) {
  Run r;
  int out[2];
  if (pipe(out) != 0) return r;
  std::vector<std::string> env_store;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string kv = *e;
    if (kv.rfind("PLUGIN_CLIENT_CERT=", 0) == 0 || kv.rfind("TF_PLUGIN_MAGIC_COOKIE=", 0) == 0) continue;
    env_store.push_back(kv);
  }
  env_store.push_back(
      "TF_PLUGIN_MAGIC_COOKIE=d602bf8f470bc67ca7faa0386276bbdd4330efaf76d1a219cb4d6991ca9872b2");
  env_store.push_back("PLUGIN_PROTOCOL_VERSIONS=5,6");
  std::vector<char*> envp;
  for (auto& s : env_store) envp.push_back(s.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  // A CLI reads the provider's log from stderr; writing it to /dev/null
  // costs both binaries the least.
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&fa, out[0]);
  std::string path = binary;
  char* argv[] = {path.data(), nullptr};
  pid_t pid;
  auto start = Clock::now();
  if (posix_spawn(&pid, path.c_str(), &fa, nullptr, argv, envp.data()) != 0) return r;
  posix_spawn_file_actions_destroy(&fa);
  close(out[1]);

  std::string line;
  char c;
  pollfd pfd{out[0], POLLIN, 0};
  while (line.find('\n') == std::string::npos && poll(&pfd, 1, 10000) > 0 && read(out[0], &c, 1) == 1) {
    line.push_back(c);
  }
  r.handshake_ms = Ms(Clock::now() - start);
  // 1|6|unix|<path>|grpc|
  std::vector<std::string> fields;
  std::size_t pos = 0;
  while (true) {
    auto bar = line.find('|', pos);
    fields.push_back(line.substr(pos, bar == std::string::npos ? std::string::npos : bar - pos));
    if (bar == std::string::npos) break;
    pos = bar + 1;
  }
  if (fields.size() >= 4) {
    auto channel = grpc::CreateChannel("unix:" + fields[3], grpc::InsecureChannelCredentials());
    auto stub = std::make_unique<grpc::GenericStub>(channel);
    const std::string schema_method =
        fields[1] == "5" ? "/tfplugin5.Provider/GetSchema" : "/tfplugin6.Provider/GetProviderSchema";
    auto t0 = Clock::now();
    grpc::Status st = CallEmpty(*stub, schema_method, &r.schema_bytes);
    r.schema_ms = Ms(Clock::now() - t0);
    r.peak_kib = PeakRssKiB(pid);
    auto t1 = Clock::now();
    CallEmpty(*stub, "/plugin.GRPCController/Shutdown", nullptr);
    // Close the connection as a CLI does, so the server need not wait for it.
    stub.reset();
    channel.reset();
    int status = 0;
    waitpid(pid, &status, 0);
    r.exit_ms = Ms(Clock::now() - t1);
    r.ok = st.ok() && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!r.ok) {
      std::fprintf(stderr, "run failed: rpc %s, exit status %d\n", st.error_message().c_str(),
                   WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
  } else {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  close(out[0]);
  return r;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The medians of one binary's runs.
struct Figures {
  std::string binary;
  int runs = 0, failed = 0;
  std::vector<double> hs, sc, total, ex, mem;
  std::size_t bytes = 0;

  void Add(const Run& r) {
    ++runs;
    if (!r.ok) {
      ++failed;
      return;
    }
    hs.push_back(r.handshake_ms);
    sc.push_back(r.schema_ms);
    total.push_back(r.handshake_ms + r.schema_ms);
    ex.push_back(r.exit_ms);
    mem.push_back(static_cast<double>(r.peak_kib) / 1024);
    bytes = r.schema_bytes;
  }
};

double FileMiB(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? static_cast<double>(st.st_size) / (1024 * 1024) : 0;
}

// The peer to compare with: VELMORA_BENCH_PEER, else the one scripts/setup
// --peer builds (its path is fixed when the bench is configured), if present.
std::string PeerBinary() {
  const char* env = std::getenv("VELMORA_BENCH_PEER");
  std::string peer = env != nullptr ? env : VELMORA_BENCH_DEFAULT_PEER;
  return !peer.empty() && access(peer.c_str(), X_OK) == 0 ? peer : "";
}

double Ratio(double ours, double theirs) { return theirs > 0 ? ours / theirs : 0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: startup_bench <provider binary> [runs]\n");
    return 0;
  }
  int runs = argc > 2 ? std::atoi(argv[2]) : 10;
  Figures ours{.binary = argv[1]};
  Figures peer{.binary = PeerBinary()};
  for (int i = 0; i < runs; ++i) {
    ours.Add(Once(ours.binary));
    if (!peer.binary.empty()) peer.Add(Once(peer.binary));
  }
  std::printf("bench %s: %d runs (%d failed): handshake %.1f ms, GetProviderSchema %.2f ms (%zu bytes), "
              "start to schema answer %.1f ms, shutdown to exit %.1f ms, peak memory %.1f MiB (medians), "
              "binary %.1f MiB\n",
              ours.binary.c_str(), ours.runs, ours.failed, Median(ours.hs), Median(ours.sc), ours.bytes,
              Median(ours.total), Median(ours.ex), Median(ours.mem), FileMiB(ours.binary));
  if (peer.binary.empty()) {
    std::printf("bench: no Go peer to compare with (scripts/setup --peer builds one)\n");
    return 0;
  }
  std::printf("bench peer %s: %d runs (%d failed): handshake %.1f ms, GetSchema %.2f ms (%zu bytes), "
              "start to schema answer %.1f ms, peak memory %.1f MiB (medians), binary %.1f MiB\n",
              peer.binary.c_str(), peer.runs, peer.failed, Median(peer.hs), Median(peer.sc), peer.bytes,
              Median(peer.total), Median(peer.mem), FileMiB(peer.binary));
  std::printf("bench ours/peer: handshake %.1f / %.1f ms = %.2f, schema %.2f / %.2f ms = %.2f, "
              "start to schema answer %.1f / %.1f ms = %.2f, "
              "peak memory %.1f / %.1f MiB = %.2f, binary %.1f / %.1f MiB = %.2f\n",
              Median(ours.hs), Median(peer.hs), Ratio(Median(ours.hs), Median(peer.hs)), Median(ours.sc),
              Median(peer.sc), Ratio(Median(ours.sc), Median(peer.sc)), Median(ours.total), Median(peer.total),
              Ratio(Median(ours.total), Median(peer.total)), Median(ours.mem), Median(peer.mem),
              Ratio(Median(ours.mem), Median(peer.mem)), FileMiB(ours.binary), FileMiB(peer.binary),
              Ratio(FileMiB(ours.binary), FileMiB(peer.binary)));
  return 0;
}

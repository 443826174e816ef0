// Whole-process timings of a provider binary, as a CLI sees them: the time
// from exec to the handshake line, the time of GetProviderSchema over the
// socket, and the time from Shutdown to exit. Prints the figures; never
// fails a build.
//
//   startup_bench <provider binary> [runs]
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <grpcpp/grpcpp.h>

#include "framework/proto/plugin.grpc.pb.h"
#include "framework/proto/tfplugin6.grpc.pb.h"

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
    auto stub = tfplugin6::Provider::NewStub(channel);
    tfplugin6::GetProviderSchema::Request req;
    tfplugin6::GetProviderSchema::Response resp;
    grpc::ClientContext ctx;
    auto t0 = Clock::now();
    auto st = stub->GetProviderSchema(&ctx, req, &resp);
    r.schema_ms = Ms(Clock::now() - t0);
    r.schema_bytes = resp.ByteSizeLong();
    r.peak_kib = PeakRssKiB(pid);
    auto controller = plugin::GRPCController::NewStub(channel);
    plugin::Empty empty, empty_out;
    grpc::ClientContext sctx;
    auto t1 = Clock::now();
    controller->Shutdown(&sctx, empty, &empty_out);
    // Close the connection as a CLI does, so the server need not wait for it.
    controller.reset();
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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: startup_bench <provider binary> [runs]\n");
    return 0;
  }
  int runs = argc > 2 ? std::atoi(argv[2]) : 10;
  std::vector<double> hs, sc, ex, mem;
  std::size_t bytes = 0;
  int failed = 0;
  for (int i = 0; i < runs; ++i) {
    Run r = Once(argv[1]);
    if (!r.ok) {
      ++failed;
      continue;
    }
    hs.push_back(r.handshake_ms);
    sc.push_back(r.schema_ms);
    ex.push_back(r.exit_ms);
    mem.push_back(static_cast<double>(r.peak_kib));
    bytes = r.schema_bytes;
  }
  std::printf("bench %s: %d runs (%d failed): handshake %.1f ms, GetProviderSchema %.2f ms (%zu bytes), "
              "shutdown to exit %.1f ms, peak memory %.1f MiB (medians)\n",
              argv[1], runs, failed, Median(hs), Median(sc), bytes, Median(ex), Median(mem) / 1024);
  return 0;
}

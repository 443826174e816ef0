// The provider processes a CLI command starts, found in its process tree
// under /proc (Linux): to signal one, and to measure their memory.
#ifndef VELMORA_TESTS_E2E_PROVIDER_PROCESSES_H_
#define VELMORA_TESTS_E2E_PROVIDER_PROCESSES_H_

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace e2e {

// The live descendants of `root` whose executable's file name starts with
// `binary_prefix` ("terraform-provider-velmora"), in pid order.
std::vector<pid_t> DescendantsRunning(pid_t root, std::string_view binary_prefix);

// The peak resident set of `pid` so far (VmHWM of /proc/<pid>/status), in
// KiB; nullopt when the process is gone or the value cannot be read.
std::optional<long> PeakResidentKiB(pid_t pid);

// Samples the peak memory of the providers a command starts: call Sample()
// often while it runs (a process's peak can only be read while it lives,
// so the last sample before it ends stands for it).
class ProviderMemory {
 public:
  ProviderMemory(pid_t cli, std::string binary_prefix) : cli_(cli), prefix_(std::move(binary_prefix)) {}

  void Sample();
  // How many provider processes were seen, and the largest peak of one.
  int processes() const { return static_cast<int>(peaks_.size()); }
  long peak_kib() const;
  // "3 provider processes, peak resident 41.2 MiB (largest of one)".
  std::string Describe() const;

 private:
  pid_t cli_;
  std::string prefix_;
  std::map<pid_t, long> peaks_;
};

}  // namespace e2e

#endif  // VELMORA_TESTS_E2E_PROVIDER_PROCESSES_H_

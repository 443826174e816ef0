/*
 * Finds processes below a given pid by reading /proc, and keeps the highest memory peak seen for
 * each. Descendants collects the pids, DescendantsRunning narrows them by executable name, and
 * ProviderMemory::Sample feeds the result to PeakResidentKiB. Processes may end between any two
 * reads, so a failed read mostly means skipping that pid rather than reporting an error.
 */
#include "tests/e2e/provider_processes.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include <fmt/format.h>

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The parent of `pid` from /proc/<pid>/stat, or nullopt. The command name
// (second field) is in parentheses and may hold blanks, so the fields are
// read after its last ')'.
std::optional<pid_t> ParentOf(pid_t pid) {
  std::ifstream in(fmt::format("/proc/{}/stat", pid));
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  // A name may itself hold a parenthesis: "42 (a) b) S 7" still yields state S and parent 7.
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream rest(line.substr(close + 1));
  std::string state;
  long parent = 0;
  if (!(rest >> state >> parent)) return std::nullopt;
  return static_cast<pid_t>(parent);
}

std::optional<pid_t> AsPid(const std::string& name) {
  pid_t pid = 0;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), pid);
  // The whole name must be a number, which drops /proc entries such as "self" or "meminfo".
  if (ec != std::errc() || end != name.data() + name.size()) return std::nullopt;
  return pid;
}

// The children of `pid` from /proc/<pid>/task/*/children, or nullopt where
// the kernel does not offer those files.
std::optional<std::vector<pid_t>> ChildrenOf(pid_t pid) {
  std::error_code ec;
  fs::directory_iterator tasks(fmt::format("/proc/{}/task", pid), ec);
  if (ec) return std::vector<pid_t>{};  // gone
  std::vector<pid_t> out;
  for (const auto& task : tasks) {
    std::ifstream in(task.path() / "children");
    if (!in) {
      // A missing file sends the caller to the full scan. A thread that ended since the listing
      // looks the same, which costs only the slower route.
      if (!fs::exists(task.path() / "children")) return std::nullopt;
      continue;
    }
    for (long child = 0; in >> child;) out.push_back(static_cast<pid_t>(child));
  }
  return out;
}

// Every process below `root`: through the children files (cheap), else by
// reading the parent of every process.
std::set<pid_t> Descendants(pid_t root) {
  std::set<pid_t> out;
  std::vector<pid_t> todo = {root};
  bool complete = true;
  while (!todo.empty() && complete) {
    const pid_t pid = todo.back();
    todo.pop_back();
    auto children = ChildrenOf(pid);
    if (!children) {
      complete = false;
      break;
    }
    for (pid_t child : *children) {
      // Only a pid not seen before is queued, so the walk ends even if one is reported twice.
      if (out.insert(child).second) todo.push_back(child);
    }
  }
  if (complete) return out;
  // The walk stopped partway, so its partial set is dropped and rebuilt from the parent links.
  out.clear();
  std::map<pid_t, pid_t> parent;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    auto pid = AsPid(entry.path().filename().string());
    if (!pid) continue;
    if (auto p = ParentOf(*pid)) parent[*pid] = *p;
  }
  for (const auto& [pid, _] : parent) {
    // Climbs from each pid towards root: with 120 under 110 under root 100, the steps 120, 110,
    // 100 add 120. The links are read at different moments, so `seen` stops a climb that would
    // circle.
    std::set<pid_t> seen;
    for (pid_t p = pid; parent.contains(p) && seen.insert(p).second;) {
      p = parent[p];
      if (p == root) {
        out.insert(pid);
        break;
      }
    }
  }
  return out;
}

}  // namespace

std::vector<pid_t> DescendantsRunning(pid_t root, std::string_view binary_prefix) {
  std::vector<pid_t> out;
  for (pid_t pid : Descendants(root)) {
    std::error_code link_ec;
    const fs::path exe = fs::read_symlink(fmt::format("/proc/{}/exe", pid), link_ec);
    if (link_ec) continue;
    if (exe.filename().string().starts_with(binary_prefix)) out.push_back(pid);
  }
  return out;
}

std::optional<long> PeakResidentKiB(pid_t pid) {
  std::ifstream in(fmt::format("/proc/{}/status", pid));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.starts_with("VmHWM:")) continue;
    std::istringstream fields(line.substr(6));
    long kib = 0;
    if (fields >> kib) return kib;
    return std::nullopt;
  }
  return std::nullopt;
}

void ProviderMemory::Sample() {
  for (pid_t pid : DescendantsRunning(cli_, prefix_)) {
    // A new pid starts at 0 and its value can only rise. Entries stay after the process ends, so
    // processes() counts those too.
    if (auto kib = PeakResidentKiB(pid)) peaks_[pid] = std::max(peaks_[pid], *kib);
  }
}

long ProviderMemory::peak_kib() const {
  long peak = 0;
  for (const auto& [_, kib] : peaks_) peak = std::max(peak, kib);
  return peak;
}

std::string ProviderMemory::Describe() const {
  // KiB to MiB: 42189 / 1024 prints as 41.2.
  return fmt::format("{} provider processes, peak resident {:.1f} MiB (largest of one)", processes(),
                     static_cast<double>(peak_kib()) / 1024.0);
}

}  // namespace e2e

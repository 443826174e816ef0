/*
 * Reads files whole and writes only those whose bytes differ: WriteFiles hands each file to
 * WriteIfChanged, which compares against what ReadFile returns.
 */
#include "tools/genio/genio.h"

#include <fstream>
#include <sstream>

namespace genio {

base::Result<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return base::Fail("cannot read " + path.string(), base::ErrorKind::kIo);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

base::Status WriteIfChanged(const std::filesystem::path& path, const std::string& content) {
  // A file that cannot be read, such as one not there yet, counts as changed and is written.
  if (auto old = ReadFile(path); old && *old == content) return {};
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out) return base::Fail("cannot write " + path.string(), base::ErrorKind::kIo);
  return {};
}

base::Status WriteFiles(const std::filesystem::path& dir, const std::map<std::string, std::string>& files) {
  for (const auto& [name, content] : files) {
    if (auto written = WriteIfChanged(dir / name, content); !written) return written;
  }
  return {};
}

}  // namespace genio

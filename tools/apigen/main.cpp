// apigen: generates the REST client from the API descriptions.
//
//   apigen --out DIR --shards N [--stamp FILE] DESCRIPTION.yaml...
//
// Writes the fixed set of files described in emitter.h into DIR, rewriting a
// file only when its content changes (so that unchanged code is not rebuilt),
// then touches the stamp file. Exit status 1 on any error, with the error on
// stderr.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tools/apigen/emitter.h"
#include "tools/apigen/loader.h"
#include "tools/genio/genio.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: apigen --out DIR --shards N [--stamp FILE] DESCRIPTION.yaml...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out_dir, stamp;
  int shards = 1;
  std::vector<std::filesystem::path> inputs;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--out" && i + 1 < argc) {
      out_dir = argv[++i];
    } else if (arg == "--shards" && i + 1 < argc) {
      shards = std::atoi(argv[++i]);
    } else if (arg == "--stamp" && i + 1 < argc) {
      stamp = argv[++i];
    } else if (arg.starts_with("--")) {
      return Usage();
    } else {
      inputs.emplace_back(arg);
    }
  }
  if (out_dir.empty() || shards < 1) return Usage();

  std::vector<apigen::Source> sources;
  for (const auto& path : inputs) {
    auto text = genio::ReadFile(path);
    if (!text) {
      std::fprintf(stderr, "apigen: %s\n", text.error().Text().c_str());
      return 1;
    }
    apigen::Source s;
    s.file = path.filename().string();
    s.text = std::move(*text);
    sources.push_back(std::move(s));
  }
  auto api = apigen::LoadApi(sources);
  if (!api) {
    std::fprintf(stderr, "apigen: %s\n", api.error().Text().c_str());
    return 1;
  }
  std::error_code ec;
  std::filesystem::create_directories(out_dir, ec);
  if (auto written = genio::WriteFiles(out_dir, apigen::Emit(*api, shards)); !written) {
    std::fprintf(stderr, "apigen: %s\n", written.error().Text().c_str());
    return 1;
  }
  if (!stamp.empty()) {
    std::ofstream touch(stamp, std::ios::trunc);
    touch << api->operations.size() << " operations\n";
  }
  return 0;
}

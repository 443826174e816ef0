// tfgen: generates the resource and data source schema modules from their
// descriptions.
//
//   tfgen --out DIR [--source-root DIR] [--stamp FILE] DESCRIPTION.yaml...
//
// Writes resource_<name>.h and resource_<name>.cpp into DIR for every
// description (data_source_<name>.h and .cpp for one in a directory named
// data_sources), rewriting a file only when its content changes (so that
// unchanged code is not rebuilt), then touches the stamp file. The first line
// of each file names its description relative to --source-root. Exit status
// 1 on any error, with the error on stderr.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tools/genio/genio.h"
#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: tfgen --out DIR [--source-root DIR] [--stamp FILE] DESCRIPTION.yaml...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out_dir, stamp, source_root;
  std::vector<std::filesystem::path> inputs;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--out" && i + 1 < argc) {
      out_dir = argv[++i];
    } else if (arg == "--source-root" && i + 1 < argc) {
      source_root = argv[++i];
    } else if (arg == "--stamp" && i + 1 < argc) {
      stamp = argv[++i];
    } else if (arg.starts_with("--")) {
      return Usage();
    } else {
      inputs.emplace_back(arg);
    }
  }
  if (out_dir.empty() || inputs.empty()) return Usage();

  std::error_code ec;
  std::filesystem::create_directories(out_dir, ec);
  for (const auto& path : inputs) {
    auto text = genio::ReadFile(path);
    if (!text) {
      std::fprintf(stderr, "tfgen: %s\n", text.error().Text().c_str());
      return 1;
    }
    tfgen::Source source{.file = path.filename().string(),
                         .text = std::move(*text),
                         .data_source = path.parent_path().filename() == "data_sources"};
    auto resource = tfgen::LoadResource(source);
    if (!resource) {
      std::fprintf(stderr, "tfgen: %s\n", resource.error().Text().c_str());
      return 1;
    }
    std::string origin = source.file;
    if (!source_root.empty()) {
      auto relative = std::filesystem::relative(path, source_root, ec);
      if (!ec && !relative.empty() && !relative.string().starts_with("..")) origin = relative.generic_string();
    }
    if (auto written = genio::WriteFiles(out_dir, tfgen::Emit(*resource, origin)); !written) {
      std::fprintf(stderr, "tfgen: %s\n", written.error().Text().c_str());
      return 1;
    }
  }
  if (!stamp.empty()) {
    std::ofstream touch(stamp, std::ios::trunc);
    touch << inputs.size() << " descriptions\n";
  }
  return 0;
}

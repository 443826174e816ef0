// tfgen: generates the resource and data source modules from their
// descriptions (--out), or prints one type's (--print); the command lines,
// as Usage() gives them, are described in tools/tfgen/README.md.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tools/genio/genio.h"
#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"
#include "tools/tfgen/printed.h"

namespace {

// Returns 2 for a wrong command line, which main passes on as the exit code; failures while
// reading, loading or writing give 1.
int Usage() {
  std::fprintf(stderr,
               "usage: tfgen --out DIR [--source-root DIR] [--stamp FILE] DESCRIPTION.yaml...\n"
               "       tfgen --print TYPE [--codegen DIR] [--source-root DIR] [DESCRIPTION.yaml...]\n");
  return 2;
}

// The descriptions of `dir` (its *.yaml, then data_sources/*.yaml), each
// list sorted.
std::vector<std::filesystem::path> Descriptions(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> found;
  for (const auto& d : {dir, dir / "data_sources"}) {
    std::vector<std::filesystem::path> here;
    // With the error code given, a directory that can't be opened yields an empty range instead of
    // an exception, so a missing `data_sources` adds nothing.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(d, ec)) {
      if (e.is_regular_file() && e.path().extension() == ".yaml") here.push_back(e.path());
    }
    // Directory iteration has no specified order; sorting keeps the processing order the same from
    // run to run.
    std::sort(here.begin(), here.end());
    found.insert(found.end(), here.begin(), here.end());
  }
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out_dir, stamp, source_root, codegen;
  std::string print;
  std::vector<std::filesystem::path> inputs;
  // An option matches only if a value follows it. A trailing `--out` therefore falls through to
  // the `--` branch and prints the usage.
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--out" && i + 1 < argc) {
      out_dir = argv[++i];
    } else if (arg == "--source-root" && i + 1 < argc) {
      source_root = argv[++i];
    } else if (arg == "--stamp" && i + 1 < argc) {
      stamp = argv[++i];
    } else if (arg == "--print" && i + 1 < argc) {
      print = argv[++i];
    } else if (arg == "--codegen" && i + 1 < argc) {
      codegen = argv[++i];
    } else if (arg.starts_with("--")) {
      return Usage();
    } else {
      inputs.emplace_back(arg);
    }
  }
  // Printing takes precedence: with --print, neither --out nor an input is required, and nothing
  // goes to the output directory.
  if (!print.empty()) {
    // The default directory applies only when neither a directory nor a file is named; when both
    // are, the directory's descriptions are added after the files.
    if (codegen.empty() && inputs.empty()) codegen = "codegen";
    if (!codegen.empty()) {
      for (auto& path : Descriptions(codegen)) inputs.push_back(std::move(path));
    }
  } else if (out_dir.empty() || inputs.empty()) {
    return Usage();
  }

  std::error_code ec;
  if (print.empty()) std::filesystem::create_directories(out_dir, ec);
  int printed = 0;
  for (const auto& path : inputs) {
    auto text = genio::ReadFile(path);
    if (!text) {
      std::fprintf(stderr, "tfgen: %s\n", text.error().Text().c_str());
      return 1;
    }
    // Skipped before loading, so an error in another type's description doesn't stop the print.
    if (!print.empty() && !tfgen::DescribesType(*text, print)) continue;
    // Whether it is a data source is decided by the parent directory's name alone:
    // `codegen/data_sources/x.yaml` is one, `codegen/x.yaml` is not.
    tfgen::Source source{.file = path.filename().string(),
                         .text = std::move(*text),
                         .data_source = path.parent_path().filename() == "data_sources"};
    auto resource = tfgen::LoadResource(source);
    if (!resource) {
      std::fprintf(stderr, "tfgen: %s\n", resource.error().Text().c_str());
      return 1;
    }
    std::string origin = print.empty() ? source.file : path.generic_string();
    if (!source_root.empty()) {
      auto relative = std::filesystem::relative(path, source_root, ec);
      // With source root `/src`, `/src/codegen/thing.yaml` becomes `codegen/thing.yaml`. A path
      // outside the root would start with `..` and keeps the origin chosen above.
      if (!ec && !relative.empty() && !relative.string().starts_with("..")) origin = relative.generic_string();
    }
    if (!print.empty()) {
      std::fputs(tfgen::Printed(tfgen::Emit(*resource, origin)).c_str(), stdout);
      // The loop goes on after a match, so every input that describes the type is printed.
      ++printed;
      continue;
    }
    if (auto written = genio::WriteFiles(out_dir, tfgen::Emit(*resource, origin)); !written) {
      std::fprintf(stderr, "tfgen: %s\n", written.error().Text().c_str());
      return 1;
    }
  }
  if (!print.empty() && printed == 0) {
    std::fprintf(stderr, "tfgen: no description of %s\n", print.c_str());
    return 1;
  }
  // Reached only when no input failed, because each error above returns first.
  if (!stamp.empty()) {
    std::ofstream touch(stamp, std::ios::trunc);
    touch << inputs.size() << " descriptions\n";
  }
  return 0;
}

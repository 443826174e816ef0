// terraform-provider-velmora: started by Terraform or OpenTofu as a plugin.
//
//   terraform-provider-velmora [-debug]
//
// The command line is read the way plugin binaries conventionally read it:
// flags start with one or two dashes, a boolean flag takes an optional
// "=value", parsing stops at the first argument that is not a flag (or after
// "--"), -h and -help print the usage and exit 0, and a malformed or unknown
// flag prints the error and the usage and exits 2.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "base/text.h"
#include "framework/server/serve.h"
#include "internal/provider/provider.h"
#include "internal/provider/schema_answer.h"

namespace {

void PrintUsage(std::string_view program) {
  std::cerr << "Usage of " << program << ":\n"
            << "  -debug\n"
            << "    \tRun the provider with support for debuggers (gdb, lldb)\n";
}

std::optional<bool> ParseBool(std::string_view s) {
  if (s == "1" || s == "t" || s == "T" || s == "TRUE" || s == "true" || s == "True") return true;
  if (s == "0" || s == "f" || s == "F" || s == "FALSE" || s == "false" || s == "False") return false;
  return std::nullopt;
}

// The value of -debug, or the exit status when the process is to end here.
struct Flags {
  bool debug = false;
  std::optional<int> exit_status;
};

Flags ParseFlags(int argc, char** argv) {
  const std::string_view program = argc > 0 ? argv[0] : "terraform-provider-velmora";
  Flags flags;
  auto fail = [&](const std::string& message) {
    std::cerr << message << "\n";
    PrintUsage(program);
    flags.exit_status = 2;
    return flags;
  };
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg.size() < 2 || arg[0] != '-') break;
    std::string_view name = arg.substr(1);
    if (name.starts_with('-')) {
      name.remove_prefix(1);
      if (name.empty()) break;  // "--" ends the flags
    }
    if (name.empty() || name[0] == '-' || name[0] == '=') return fail("bad flag syntax: " + std::string(arg));
    std::optional<std::string_view> value;
    if (auto eq = name.find('='); eq != std::string_view::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    if (name == "help" || name == "h") {
      PrintUsage(program);
      flags.exit_status = 0;
      return flags;
    }
    if (name != "debug") return fail("flag provided but not defined: -" + std::string(name));
    if (!value) {
      flags.debug = true;
      continue;
    }
    auto parsed = ParseBool(*value);
    if (!parsed) {
      return fail("invalid boolean value " + base::Quote(*value) + " for -debug: parse error");
    }
    flags.debug = *parsed;
  }
  return flags;
}

// "2006/01/02 15:04:05 " in local time, the prefix of the failure line.
std::string LogPrefix() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y/%m/%d %H:%M:%S ", &local);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  const Flags flags = ParseFlags(argc, argv);
  if (flags.exit_status) return *flags.exit_status;
  auto status = tf::server::Serve(provider::New(provider::kVersion), {.address = provider::kAddress,
                                                                      .debug = flags.debug,
                                                                      .protocol_version = 6,
                                                                      .schema_answer = provider::SchemaAnswer()});
  if (!status) {
    std::cerr << LogPrefix() << "terraform-provider-velmora: " << status.error().Text() << "\n";
    return 1;
  }
  return *status;
}

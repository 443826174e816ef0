// terraform-provider-velmora: started by Terraform or OpenTofu as a plugin.
//
//   terraform-provider-velmora [-debug]
#include <chrono>
#include <cstring>
#include <ctime>
#include <iostream>
#include <string_view>

#include "framework/server/serve.h"
#include "internal/provider/provider.h"

namespace {

constexpr std::string_view kUsage =
    "Usage of terraform-provider-velmora:\n"
    "  -debug\n"
    "    \tRun the provider with support for debuggers like delve\n";

// "2006/01/02 15:04:05 " in local time, the prefix of the failure line.
std::string LogPrefix() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y/%m/%d %H:%M:%S ", &local);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  bool debug = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "-debug" || arg == "--debug" || arg == "-debug=true" || arg == "--debug=true") {
      debug = true;
    } else if (arg == "-debug=false" || arg == "--debug=false") {
      debug = false;
    } else if (arg == "-h" || arg == "-help" || arg == "--help") {
      std::cerr << kUsage;
      return 0;
    } else {
      std::cerr << "flag provided but not defined: " << arg << "\n" << kUsage;
      return 2;
    }
  }
  auto status = tf::server::Serve(provider::New(provider::kVersion),
                                  {provider::kAddress, debug, 6});
  if (!status) {
    std::cerr << LogPrefix() << "terraform-provider-velmora: " << status.error().Text() << "\n";
    return 1;
  }
  return *status;
}

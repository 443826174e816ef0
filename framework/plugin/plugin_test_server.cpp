// A plugin process with no services of its own, for the tests that start it
// as a client would: `plugin_test_server [-debug] [-tcp]`. It serves only
// health and the controller, and says on stderr when stopping begins; -tcp
// makes it listen on TCP as it does on Windows.
#include <iostream>
#include <string_view>

#include "framework/plugin/serve.h"

int main(int argc, char** argv) {
  tf::plugin::ServeOptions options;
  options.provider_address = "registry.example/test/plugin";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-debug") options.debug = true;
    if (arg == "-tcp") options.tcp = true;
  }
  const base::Result<tf::plugin::ServeOutcome> result =
      tf::plugin::ServeGRPC(options, {}, [] { std::cerr << "stopping" << std::endl; });
  if (!result) std::cerr << "Error: " << result.error().Text() << std::endl;
  return tf::plugin::ExitStatus(result);
}

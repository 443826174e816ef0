// A plugin process with no services of its own, for the tests that start it
// as a client would: `plugin_test_server [-debug]`. It serves only health and
// the controller, and says on stderr when stopping begins.
#include <cstring>
#include <iostream>

#include "framework/plugin/serve.h"

int main(int argc, char** argv) {
  tf::plugin::ServeOptions options;
  options.provider_address = "registry.example/test/plugin";
  options.debug = argc > 1 && std::strcmp(argv[1], "-debug") == 0;
  const base::Result<tf::plugin::ServeOutcome> result =
      tf::plugin::ServeGRPC(options, {}, [] { std::cerr << "stopping" << std::endl; });
  if (!result) std::cerr << "Error: " << result.error().Text() << std::endl;
  return tf::plugin::ExitStatus(result);
}

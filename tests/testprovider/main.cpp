// The test provider's executable: `terraform-provider-vtest [-debug]`.
#include <cstring>
#include <iostream>

#include "framework/server/serve.h"
#include "tests/testprovider/testprovider.h"

int main(int argc, char** argv) {
  bool debug = false;
  // Either spelling of the flag turns debug on. Other arguments are passed over in silence, so a
  // mistyped flag starts the server in its normal mode.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-debug") == 0 || std::strcmp(argv[i], "--debug") == 0) debug = true;
  }
  auto status = tf::server::Serve(testprovider::New, {testprovider::kAddress, debug, 6});
  if (!status) {
    std::cerr << "terraform-provider-vtest: " << status.error().Text() << "\n";
    return 1;
  }
  return *status;
}

/*
 * Fills an HCL template with the provider's address, version and block body, then appends the
 * caller's HCL; doubled braces are fmt's escape for literal ones.
 */
#include "tests/e2e/velmora_module.h"

#include <fmt/format.h>

namespace e2e {

std::string VelmoraRootModule(std::string_view provider_body, std::string_view hcl) {
  std::string module = fmt::format(R"(terraform {{
  required_providers {{
    velmora = {{
      source  = "{}"
      version = "{}"
    }}
  }}
}}

provider "velmora" {{
{}}}
)",
                                   kVelmoraAddress, kVelmoraVersion, provider_body);
  if (!hcl.empty()) module += fmt::format("\n{}\n", hcl);
  return module;
}

}  // namespace e2e

// The Velmora provider's place in the CLI's mirror and the root module that
// requires it, shared by the scenarios that run it.
#ifndef VELMORA_TESTS_E2E_VELMORA_MODULE_H_
#define VELMORA_TESTS_E2E_VELMORA_MODULE_H_

#include <string>
#include <string_view>

namespace e2e {

inline constexpr std::string_view kVelmoraAddress = "registry.velmora.test/velmora-works/velmora";
inline constexpr std::string_view kVelmoraVersion = "0.16.5";

// main.tf: the required provider, a provider block holding `provider_body`
// (whole lines, each ending in a newline), then `hcl` after a blank line
// when there is any.
std::string VelmoraRootModule(std::string_view provider_body, std::string_view hcl = "");

}  // namespace e2e

#endif  // VELMORA_TESTS_E2E_VELMORA_MODULE_H_

/*
 * Builds the dotted form in a fresh string, leaving the caller's text untouched.
 */
#include "internal/resources/dns/values.h"

namespace dns {

std::string withTrailingDot(std::string_view name) {
  std::string out(name);
  if (!out.empty() && !out.ends_with('.')) out.push_back('.');
  return out;
}

}  // namespace dns

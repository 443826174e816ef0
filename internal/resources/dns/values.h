// How the DNS resources move values between their models and the API's
// records: the dotted form of a name the platform keeps and is sent.
#ifndef VELMORA_INTERNAL_RESOURCES_DNS_VALUES_H_
#define VELMORA_INTERNAL_RESOURCES_DNS_VALUES_H_

#include <string>
#include <string_view>

namespace dns {

// `name` with one "." appended unless it is empty or already ends in one:
// the form the platform keeps and is sent.
std::string withTrailingDot(std::string_view name);

}  // namespace dns

#endif  // VELMORA_INTERNAL_RESOURCES_DNS_VALUES_H_

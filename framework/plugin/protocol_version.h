// Choosing the application protocol version announced in the handshake.
#ifndef VELMORA_FRAMEWORK_PLUGIN_PROTOCOL_VERSION_H_
#define VELMORA_FRAMEWORK_PLUGIN_PROTOCOL_VERSION_H_

#include <optional>
#include <string>
#include <vector>

namespace tf::plugin {

// `offered` is the client's comma-separated list (PLUGIN_PROTOCOL_VERSIONS),
// `supported` the versions this server speaks (not empty). Returns the
// highest version in both; when they share none, or nothing was offered, the
// highest supported one, so that the client reports the mismatch itself.
// Entries that are not integers are ignored.
int NegotiateProtocolVersion(const std::optional<std::string>& offered, const std::vector<int>& supported);

}  // namespace tf::plugin

#endif  // VELMORA_FRAMEWORK_PLUGIN_PROTOCOL_VERSION_H_

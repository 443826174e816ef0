// What the plugin announces on stdout once it is listening.
#ifndef VELMORA_FRAMEWORK_PLUGIN_HANDSHAKE_H_
#define VELMORA_FRAMEWORK_PLUGIN_HANDSHAKE_H_

#include <string>
#include <string_view>

namespace tf::plugin {

// The plugin host's own protocol version, the first field of the line.
inline constexpr int kCoreProtocolVersion = 1;

// "1|<app_version>|<network>|<address>|grpc|<cert_base64>\n". An empty
// `cert_base64` (plaintext) still leaves the last bar in place.
std::string FormatHandshakeLine(int app_version, std::string_view network, std::string_view address,
                                std::string_view cert_base64);

// The TF_REATTACH_PROVIDERS value for a debug-mode server, keys in this order:
// {"<provider_address>":{"Protocol":"grpc","ProtocolVersion":N,"Pid":N,
//   "Test":true,"Addr":{"Network":"<network>","String":"<address>"}}}
std::string ReattachJson(std::string_view provider_address, int protocol_version, long pid, std::string_view network,
                         std::string_view address);

}  // namespace tf::plugin

#endif  // VELMORA_FRAMEWORK_PLUGIN_HANDSHAKE_H_

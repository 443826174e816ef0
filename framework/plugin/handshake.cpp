/*
 * Builds the two texts that tell a client where the server is: the handshake line and the JSON for
 * reattaching.
 */
#include "framework/plugin/handshake.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace tf::plugin {

std::string FormatHandshakeLine(int app_version, std::string_view network, std::string_view address,
                                std::string_view cert_base64) {
  return fmt::format("{}|{}|{}|{}|grpc|{}\n", kCoreProtocolVersion, app_version, network, address, cert_base64);
}

std::string ReattachJson(std::string_view provider_address, int protocol_version, long pid, std::string_view network,
                         std::string_view address) {
  // Keeps insertion order; plain json would sort the keys and put Addr first.
  nlohmann::ordered_json addr;
  addr["Network"] = network;
  addr["String"] = address;
  nlohmann::ordered_json config;
  config["Protocol"] = "grpc";
  config["ProtocolVersion"] = protocol_version;
  config["Pid"] = pid;
  config["Test"] = true;
  config["Addr"] = std::move(addr);
  nlohmann::ordered_json root;
  root[std::string(provider_address)] = std::move(config);
  // An indent of -1 gives a single line, and invalid UTF-8 is replaced rather than making dump
  // throw.
  return root.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace tf::plugin

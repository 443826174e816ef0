/*
 * Checks that a string is a CIDR block and, in strict mode, that no bits are set beyond its
 * prefix. ParseCIDR turns the text into a Block, NetworkOf clears the host bits and Format writes
 * the result back as text. The validator uses them to report an error with the aligned form, and
 * CIDRNetwork returns that form to other code.
 */
#ifdef _WIN32
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#endif

#include <algorithm>
#include <array>
#include <cstring>

#include <fmt/format.h>

#include "base/error.h"
#include "base/text.h"
#include "framework/validator/typed.h"
#include "internal/validators/validators.h"

namespace validators {
namespace {

// The address is in network byte order, as inet_pton writes it. An IPv4 address fills only the
// first 4 bytes and the rest stay zero.
struct Block {
  std::array<unsigned char, 16> addr{};
  std::size_t len = 4;  // 4 or 16 bytes
  int bits = 0;
};

// An IPv4 address in dotted decimal or an IPv6 address (no zone), "/", and a
// decimal prefix length within the address's width.
base::Result<Block> ParseCIDR(std::string_view s) {
  auto invalid = [&] { return base::Fail("invalid CIDR address: " + std::string(s)); };
  const auto slash = s.find('/');
  if (slash == std::string_view::npos) return invalid();
  const std::string addr(s.substr(0, slash));
  const std::string_view mask = s.substr(slash + 1);
  Block b;
  if (addr.find(':') == std::string::npos) {
    if (inet_pton(AF_INET, addr.c_str(), b.addr.data()) != 1) return invalid();
    b.len = 4;
  } else {
    if (inet_pton(AF_INET6, addr.c_str(), b.addr.data()) != 1) return invalid();
    b.len = 16;
  }
  if (mask.empty()) return invalid();
  int n = 0;
  for (char c : mask) {
    if (c < '0' || c > '9') return invalid();
    n = n * 10 + (c - '0');
    // Checking inside the loop keeps n from overflowing on a long run of digits; the tighter limit
    // of 32 for IPv4 follows after it.
    if (n > 128) return invalid();
  }
  if (n > static_cast<int>(8 * b.len)) return invalid();
  b.bits = n;
  return b;
}

Block NetworkOf(const Block& b) {
  Block net = b;
  for (std::size_t i = 0; i < b.len; ++i) {
    // The number of prefix bits that fall into byte i. For /20 the bytes keep 8, 8, 4 and 0 bits,
    // which gives the masks FF, FF, F0 and 00.
    const int keep = std::clamp(b.bits - static_cast<int>(8 * i), 0, 8);
    const auto mask = static_cast<unsigned char>(keep == 0 ? 0 : (0xFF << (8 - keep)) & 0xFF);
    net.addr[i] = static_cast<unsigned char>(b.addr[i] & mask);
  }
  return net;
}

std::string Format(const Block& b) {
  char buf[INET6_ADDRSTRLEN] = {};
  inet_ntop(b.len == 4 ? AF_INET : AF_INET6, b.addr.data(), buf, sizeof buf);
  return fmt::format("{}/{}", buf, b.bits);
}

class cidrValidator final : public tf::validator::StringValidator {
 public:
  explicit cidrValidator(bool strict) : strict_(strict) {}

  std::string Description() const override {
    return strict_ ? "Validates the value is a network-aligned CIDR block (e.g. `10.0.0.0/16`, not `10.0.0.5/16`)."
                   : "Validates the value parses as a CIDR block.";
  }

  void ValidateString(const base::Context&, const tf::validator::Request& req, const tf::types::StringValue& v,
                      tf::validator::Response& resp) const override {
    // An empty text passes here, so an attribute that must not be empty needs another validator
    // for that.
    if (v.IsNull() || v.IsUnknown() || v.ValueString().empty()) return;
    const std::string& s = v.ValueString();
    auto block = ParseCIDR(s);
    if (!block) {
      resp.diagnostics.AddAttributeError(
          req.path, "Invalid CIDR",
          fmt::format("{} is not a parseable CIDR block: {}", base::Quote(s), block.error().Text()));
      return;
    }
    if (!strict_) return;
    const Block net = NetworkOf(*block);
    if (std::memcmp(net.addr.data(), block->addr.data(), block->len) != 0) {
      resp.diagnostics.AddAttributeError(
          req.path, "CIDR not network-aligned",
          fmt::format("{} has host bits set; the network-aligned form is {}.", base::Quote(s),
                      base::Quote(Format(net))));
    }
  }

 private:
  bool strict_;
};

}  // namespace

tf::validator::ValidatorPtr CIDR(bool strict) { return std::make_shared<cidrValidator>(strict); }

std::optional<std::string> CIDRNetwork(std::string_view cidr) {
  auto block = ParseCIDR(cidr);
  if (!block) return std::nullopt;
  return Format(NetworkOf(*block));
}

}  // namespace validators

/*
 * Handles the subnet's prefix length, which may be asked for by itself or follow from a CIDR
 * block. prefixLengthOf reads it from the block's text, for the stored state and for the check of
 * the configuration. The create body and the create key both let a block overrule the length, so a
 * change to that rule must be made in both.
 */
#include "internal/resources/network/subnet.h"

#include <fmt/format.h>

#include "codegen/generated/resource_subnet_api.h"
#include "internal/resources/common/model_values.h"
#include "internal/velmoraclient/idempotency.h"

namespace network {

namespace types = tf::types;

std::optional<std::int64_t> prefixLengthOf(std::string_view block) {
  const auto slash = block.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view address = block.substr(0, slash);
  const std::string_view length = block.substr(slash + 1);
  const bool v6 = address.find(':') != std::string_view::npos;
  // At most three digits keep n at 999 or less, so the sum below cannot overflow before the range
  // check.
  if (length.empty() || length.size() > 3) return std::nullopt;
  std::int64_t n = 0;
  for (char c : length) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n > (v6 ? 128 : 32)) return std::nullopt;
  if (!v6) {
    int parts = 0;
    std::size_t at = 0;
    // The bound includes the end of the text, so a trailing dot yields one more, empty part:
    // "10.0.0." is refused there, as is an empty address.
    while (at <= address.size()) {
      std::size_t dot = address.find('.', at);
      if (dot == std::string_view::npos) dot = address.size();
      const std::string_view part = address.substr(at, dot - at);
      if (part.empty() || part.size() > 3) return std::nullopt;
      int value = 0;
      for (char c : part) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
      }
      if (value > 255) return std::nullopt;
      ++parts;
      at = dot + 1;
    }
    // Too few or too many parts end here: "10.0.0" gives three.
    if (parts != 4) return std::nullopt;
  }
  return n;
}

// The test is on the built body and not on the plan, so the length is added exactly when the
// request carries no block.
gen::CreateSubnetRequest buildSubnetCreateBody(const SubnetModel& m, tf::diag::Diagnostics& diags) {
  gen::CreateSubnetRequest body = resource_subnet::CreateBody(m, diags);
  // A given block decides the size.
  if (!body.CidrBlock) body.PrefixLength = common::OptionalInt64(m.PrefixLength);
  return body;
}

void syncSubnetState(SubnetModel& m, const gen::Subnet& s, tf::diag::Diagnostics& diags) {
  resource_subnet::Sync(m, s, diags);
  if (auto length = prefixLengthOf(s.CidrBlock)) {
    m.PrefixLength = types::Int64Value::Known(*length);
  } else {
    common::NullIfUnknown(m.PrefixLength);
  }
}

void checkSubnetPrefixLength(const base::Context&, const tf::resource::ValidateConfigRequest& req,
                             tf::resource::ValidateConfigResponse& resp) {
  const auto block_path = tf::tftypes::AttributePath().WithAttributeName("cidr_block");
  const auto length_path = tf::tftypes::AttributePath().WithAttributeName("prefix_length");
  types::StringValue block;
  types::Int64Value length;
  resp.diagnostics.Append(req.config.GetAttribute(block_path, block));
  resp.diagnostics.Append(req.config.GetAttribute(length_path, length));
  // A null or unknown value cannot be compared yet, so nothing is reported for it.
  if (resp.diagnostics.HasError() || !types::Known(block) || !types::Known(length)) return;
  const auto block_length = prefixLengthOf(block.ValueString());
  // A block that does not parse gives no length to compare with, so this check stays silent about
  // it.
  if (!block_length || *block_length == length.ValueInt64()) return;
  resp.diagnostics.AddAttributeError(
      length_path, "Prefix length differs from the CIDR block",
      fmt::format("cidr_block {} is a /{} block, and prefix_length asks for {}. With cidr_block set the subnet "
                  "takes the block's length: remove prefix_length or set it to {}.",
                  block.ValueString(), *block_length, length.ValueInt64(), *block_length));
}

std::string subnetKeyPrefixLength(const SubnetModel& m) {
  // An unset length also gives "0", the same text as a given block.
  return types::Known(m.CidrBlock) ? std::string("0") : velmoraclient::Int64OrZero(m.PrefixLength);
}

}  // namespace network

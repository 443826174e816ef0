#include "internal/resources/network/subnet.h"

#include <string>

#include <fmt/format.h>

#include "codegen/generated/resource_subnet_api.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/network/values.h"
#include "internal/velmoraclient/idempotency.h"

namespace network {

namespace resource = tf::resource;
namespace types = tf::types;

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

void checkSubnetPrefixLength(const base::Context&, const resource::ValidateConfigRequest& req,
                             resource::ValidateConfigResponse& resp) {
  const auto block_path = tf::tftypes::AttributePath().WithAttributeName("cidr_block");
  const auto length_path = tf::tftypes::AttributePath().WithAttributeName("prefix_length");
  types::StringValue block;
  types::Int64Value length;
  resp.diagnostics.Append(req.config.GetAttribute(block_path, block));
  resp.diagnostics.Append(req.config.GetAttribute(length_path, length));
  if (resp.diagnostics.HasError() || !types::Known(block) || !types::Known(length)) return;
  const auto block_length = prefixLengthOf(block.ValueString());
  if (!block_length || *block_length == length.ValueInt64()) return;
  resp.diagnostics.AddAttributeError(
      length_path, "Prefix length differs from the CIDR block",
      fmt::format("cidr_block {} is a /{} block, and prefix_length asks for {}. With cidr_block set the subnet "
                  "takes the block's length: remove prefix_length or set it to {}.",
                  block.ValueString(), *block_length, length.ValueInt64(), *block_length));
}

std::string subnetKeyPrefixLength(const SubnetModel& m) {
  return types::Known(m.CidrBlock) ? std::string("0") : velmoraclient::Int64OrZero(m.PrefixLength);
}

}  // namespace network

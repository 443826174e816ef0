// The copy of a platform instance into the model, and the helpers around it.
#include <map>
#include <optional>
#include <string>
#include <type_traits>

#include "api/gen/images.api.gen.h"
#include "api/gen/images.gen.h"
#include "api/gen/network.api.gen.h"
#include "api/gen/network.gen.h"
#include "codegen/generated/resource_instance_api.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/compute/instance.h"
#include "internal/resources/common/model_values.h"
#include "internal/velmoraclient/idempotency.h"

namespace compute {
namespace {

using tf::types::Int64Value;
using tf::types::StringValue;
namespace fields = common::fields;

}  // namespace

// Merges the reported options with the held ones field by field: a reported value goes through the
// read rule, an absent one keeps the held value only where that equals the default. If only tokens
// "optional" is reported over a held endpoint "enabled" and hop limit 2, the result is "enabled",
// null and "optional".
MetadataOptionsValue metadataOptionsWithDefaults(const std::optional<gen::MetadataOptions>& reported,
                                                 const MetadataOptionsValue& was, tf::diag::Diagnostics& diags) {
  // Nothing on either side stays a null object. Going on would build an object whose four fields
  // are null, which differs from a block that was left out.
  if (!reported && !Known(was)) return MetadataOptionsValue();
  // A missing report counts as one with each field absent, so held defaults still get their test
  // below.
  const gen::MetadataOptions got = reported.value_or(gen::MetadataOptions{});
  const MetadataOptionsValue held = Known(was) ? was : MetadataOptionsValue();
  const auto text = [&](const StringValue& h, const auto& answered, std::string_view fallback) {
    if (answered) return fields::Read<fields::ReadRule::kAsAnswered>(h, answered, diags);
    // A held value other than the default cannot be in force if the platform leaves it out, so it
    // turns null and the difference shows up in the next plan.
    return Known(h) && h.ValueString() == fallback ? h : StringValue();
  };
  // Same rule as for the texts, with 1 as the default: a held 1 survives an absent answer, a held
  // 2 becomes null.
  const Int64Value hops = got.HttpPutResponseHopLimit
                              ? fields::Read<fields::ReadRule::kAsAnswered>(held.HttpPutResponseHopLimit,
                                                                            got.HttpPutResponseHopLimit, diags)
                          : Known(held.HttpPutResponseHopLimit) && held.HttpPutResponseHopLimit.ValueInt64() == 1
                              ? held.HttpPutResponseHopLimit
                              : Int64Value();
  return resource_instance::NewMetadataOptionsValue(
      MetadataOptionsValue::AttributeTypes(),
      {{"http_endpoint", text(held.HttpEndpoint, got.HttpEndpoint, "enabled")},
       {"http_put_response_hop_limit", hops},
       {"http_tokens", text(held.HttpTokens, got.HttpTokens, "required")},
       {"instance_metadata_tags", text(held.InstanceMetadataTags, got.InstanceMetadataTags, "disabled")}},
      diags);
}

void nullInstanceUnknowns(InstanceModel& m) {
  // Copied before NullUnknowns touches the model, because the known fields inside the block are
  // rebuilt from this copy.
  const MetadataOptionsValue options = m.MetadataOptions;
  common::NullUnknowns(m);
  if (!Known(options)) {
    // An unknown block becomes null as a whole; only a known one has fields to clear one by one.
    m.MetadataOptions = options.IsNull() ? options : MetadataOptionsValue();
    return;
  }
  auto endpoint = options.HttpEndpoint;
  auto hops = options.HttpPutResponseHopLimit;
  auto tokens = options.HttpTokens;
  auto tags = options.InstanceMetadataTags;
  common::NullIfUnknown(endpoint);
  common::NullIfUnknown(hops);
  common::NullIfUnknown(tokens);
  common::NullIfUnknown(tags);
  tf::diag::Diagnostics ignored;
  m.MetadataOptions = resource_instance::NewMetadataOptionsValue(
      MetadataOptionsValue::AttributeTypes(),
      {{"http_endpoint", endpoint}, {"http_put_response_hop_limit", hops}, {"http_tokens", tokens},
       {"instance_metadata_tags", tags}},
      ignored);
}

tf::diag::Diagnostics syncInstanceState(const base::Context&, InstanceModel& m, const gen::Instance& in,
                                        common::AnswerTo to) {
  tf::diag::Diagnostics diags;
  // The generated copy comes first. The lines after it adjust single fields and rely on what it
  // left in the model, such as a private address that is still null.
  resource_instance::SyncAnswer(m, in, to, diags);
  m.MetadataOptions = metadataOptionsWithDefaults(in.MetadataOptions, m.MetadataOptions, diags);

  // The platform's default autostart is false: a planned false it leaves
  // out is what it holds.
  if (in.Autostart || !(Known(m.Autostart) && !m.Autostart.ValueBool())) m.Autostart = common::NullableBool(in.Autostart);
  if (in.AgentEnrolledAt) {
    gen::Time utc = *in.AgentEnrolledAt;
    // Only the offset is reset, not the instant, so 12:30:00+02:00 is stored as 10:30:00Z and one
    // moment has one spelling in state.
    utc.offset = 0;
    m.AgentEnrolledAt = StringValue::Known(gen::FormatTime(utc));
  } else {
    m.AgentEnrolledAt = StringValue();
  }
  m.AgentActivation = StringValue::Known(in.AgentActivation ? in.AgentActivation->Value() : "install-command");
  // The primary address is only a fallback: a private address already in the model is not
  // overwritten.
  if (m.PrivateIp.IsNull()) m.PrivateIp = common::NullIfEmpty(in.PrimaryPrivateIP);
  // No answer carries the subnets asked for; a state that holds none (an
  // import, a launch that named none) takes the primary interface's subnet,
  // the one the instance is in, as the security groups are read back.
  if (m.SubnetIds.IsNull() && in.NetworkInterfaces) {
    for (const gen::InstanceNICAttachment& nic : *in.NetworkInterfaces) {
      // Secondary interfaces and those without a subnet are passed over; the first primary one
      // that names a subnet settles it.
      if (!nic.Primary || !nic.SubnetId || nic.SubnetId->empty()) continue;
      m.SubnetIds = common::StringList({*nic.SubnetId});
      break;
    }
  }
  return diags;
}

void syncInstanceAnswer(InstanceModel& model, const gen::Instance& instance, common::AnswerTo to,
                        tf::diag::Diagnostics& diags) {
  diags.Append(syncInstanceState(base::Context::Background(), model, instance, to));
}

// Builds the state to keep when a create fails part way: the plan, overlaid with the last instance
// seen if there was one. With none seen, the result is the plan with its unknowns nulled.
InstanceModel trackedAfterFailedCreate(const base::Context& ctx, const InstanceModel& plan,
                                       const std::optional<gen::Instance>& last_seen) {
  InstanceModel model = plan;
  if (last_seen) {
    // Diagnostics of the copy do not matter here: the create already failed.
    (void)syncInstanceState(ctx, model, *last_seen, common::AnswerTo::kWrite);
  }
  // Has to follow the copy, so that reported values win and only what is left unknown turns null.
  // Terraform does not accept unknown values in a saved state.
  nullInstanceUnknowns(model);
  return model;
}

void readInstanceBack(const common::frameTools& t, const base::Context& ctx, InstanceModel& m,
                      tf::diag::Diagnostics& diags) {
  namespace fields = common::fields;
  const std::string project = m.ProjectId.ValueString();
  // An answer without the record: a 404 leaves the model as it is.
  const auto failed = [&](const auto& got, const char* summary, const std::string& what) {
    // A transport error has no status to look at, so it is tested first. An answer such as 403
    // gives "network interface <id>: http 403" as the start of the detail.
    if (!got) {
      diags.AddError(summary, got.error().Text());
    } else if (got->StatusCode() != 404) {
      diags.AddError(summary, what + ": " + t.client.HTTPError(got->StatusCode(), got->Body).Text());
    }
  };
  // Each block depends only on its own id. A failed interface read adds its error and the volume
  // is still read.
  if (const std::string id = velmoraclient::StringOrEmpty(m.PrimaryNicId); !id.empty()) {
    const auto got = t.client.network->GetNetworkInterfaceWithResponse(ctx, project, id);
    if (got && got->JSON200) {
      m.SecurityGroupIds =
          fields::Read<fields::ReadRule::kSameMembers>(m.SecurityGroupIds, got->JSON200->SecurityGroupIds, diags);
    } else {
      failed(got, "Read security groups", "network interface " + id);
    }
  }
  if (const std::string id = velmoraclient::StringOrEmpty(m.RootVolumeId); !id.empty()) {
    const auto got = t.client.images->GetVolumeWithResponse(ctx, project, id);
    if (got && got->JSON200) {
      m.RootVolumeSizeBytes =
          fields::Read<fields::ReadRule::kAsAnswered>(m.RootVolumeSizeBytes, got->JSON200->SizeBytes, diags);
    } else {
      failed(got, "Read root volume", "volume " + id);
    }
  }
}

void readUpdatedInstanceBack(const common::frameTools& t, const base::Context& ctx, InstanceModel& plan,
                             const InstanceModel&, tf::diag::Diagnostics& diags) {
  // The prior state is left unused: after an update the same two reads apply as after a plain
  // read.
  readInstanceBack(t, ctx, plan, diags);
}

}  // namespace compute

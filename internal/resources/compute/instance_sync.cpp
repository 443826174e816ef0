// The copy of a platform instance into the model, and the helpers around it.
#include <map>
#include <optional>
#include <string>
#include <type_traits>

#include "codegen/generated/resource_instance_api.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/compute/instance.h"
#include "internal/resources/common/model_values.h"

namespace compute {
namespace {

namespace types = tf::types;
using types::Int64Value;
using types::MapValue;
using types::StringValue;

MetadataOptionsValue MakeOptions(StringValue endpoint, Int64Value hops, StringValue tokens, StringValue tags,
                                 tf::diag::Diagnostics& diags) {
  return resource_instance::NewMetadataOptionsValue(MetadataOptionsValue::AttributeTypes(),
                                                    {{"http_endpoint", std::move(endpoint)},
                                                     {"http_put_response_hop_limit", std::move(hops)},
                                                     {"http_tokens", std::move(tokens)},
                                                     {"instance_metadata_tags", std::move(tags)}},
                                                    diags);
}

void NullUnknownMembers(MetadataOptionsValue& v) {
  if (v.IsUnknown()) {
    v = MetadataOptionsValue();
    return;
  }
  if (v.IsNull()) return;
  auto endpoint = v.HttpEndpoint;
  auto hops = v.HttpPutResponseHopLimit;
  auto tokens = v.HttpTokens;
  auto tags = v.InstanceMetadataTags;
  common::NullIfUnknown(endpoint);
  common::NullIfUnknown(hops);
  common::NullIfUnknown(tokens);
  common::NullIfUnknown(tags);
  tf::diag::Diagnostics ignored;
  v = MakeOptions(endpoint, hops, tokens, tags, ignored);
}

}  // namespace

tf::diag::Diagnostics syncInstanceState(const base::Context&, InstanceModel& m, const gen::Instance& in,
                                        common::AnswerTo to) {
  tf::diag::Diagnostics diags;
  resource_instance::SyncAnswer(m, in, to, diags);

  // The platform's default autostart is false: a planned false it leaves
  // out is what it holds.
  if (in.Autostart || !(Known(m.Autostart) && !m.Autostart.ValueBool())) m.Autostart = common::NullableBool(in.Autostart);
  if (in.AgentEnrolledAt) {
    gen::Time utc = *in.AgentEnrolledAt;
    utc.offset = 0;
    m.AgentEnrolledAt = StringValue::Known(gen::FormatTime(utc));
  } else {
    m.AgentEnrolledAt = StringValue();
  }
  m.AgentActivation = StringValue::Known(in.AgentActivation ? in.AgentActivation->Value() : "install-command");
  if (m.PrivateIp.IsNull()) m.PrivateIp = common::NullIfEmpty(in.PrimaryPrivateIP);
  return diags;
}

void syncInstanceAnswer(InstanceModel& model, const gen::Instance& instance, common::AnswerTo to,
                        tf::diag::Diagnostics& diags) {
  diags.Append(syncInstanceState(base::Context::Background(), model, instance, to));
}

void nullUnknowns(InstanceModel& model) {
  // The metadata options keep their known members.
  auto options = model.MetadataOptions;
  common::NullUnknowns(model);
  NullUnknownMembers(options);
  model.MetadataOptions = options;
}

InstanceModel trackedAfterFailedCreate(const base::Context& ctx, const InstanceModel& plan,
                                       const std::optional<gen::Instance>& last_seen) {
  InstanceModel model = plan;
  if (last_seen) {
    // Diagnostics of the copy do not matter here: the create already failed.
    (void)syncInstanceState(ctx, model, *last_seen, common::AnswerTo::kWrite);
  }
  nullUnknowns(model);
  return model;
}

}  // namespace compute

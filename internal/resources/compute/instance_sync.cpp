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

// The platform's default of each metadata option; a member it leaves out
// reads as this.
struct OptionDefaults {
  static constexpr std::string_view kHttpEndpoint = "enabled";
  static constexpr std::int64_t kHopLimit = 1;
  static constexpr std::string_view kHttpTokens = "required";
  static constexpr std::string_view kMetadataTags = "disabled";
};

template <typename E>
StringValue OptionMember(const std::optional<E>& reported, const StringValue& planned, std::string_view fallback) {
  if (reported) return StringValue::Known(reported->Value());
  if (Known(planned) && planned.ValueString() == fallback) return planned;
  return StringValue();
}

Int64Value HopLimitMember(const std::optional<std::int64_t>& reported, const Int64Value& planned) {
  if (reported) return Int64Value::Known(*reported);
  if (Known(planned) && planned.ValueInt64() == OptionDefaults::kHopLimit) return planned;
  return Int64Value();
}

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

MetadataOptionsValue metadataOptionsFromAPI(const std::optional<gen::MetadataOptions>& reported,
                                            const MetadataOptionsValue& planned, tf::diag::Diagnostics& diags) {
  if (!reported && !Known(planned)) return MetadataOptionsValue();
  const gen::MetadataOptions options = reported.value_or(gen::MetadataOptions{});
  const bool use_plan = Known(planned);
  const StringValue none;
  return MakeOptions(
      OptionMember(options.HttpEndpoint, use_plan ? planned.HttpEndpoint : none, OptionDefaults::kHttpEndpoint),
      HopLimitMember(options.HttpPutResponseHopLimit, use_plan ? planned.HttpPutResponseHopLimit : Int64Value()),
      OptionMember(options.HttpTokens, use_plan ? planned.HttpTokens : none, OptionDefaults::kHttpTokens),
      OptionMember(options.InstanceMetadataTags, use_plan ? planned.InstanceMetadataTags : none,
                   OptionDefaults::kMetadataTags),
      diags);
}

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
  m.MetadataOptions = metadataOptionsFromAPI(in.MetadataOptions, m.MetadataOptions, diags);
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

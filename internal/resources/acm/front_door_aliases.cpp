#include "internal/resources/acm/front_door_aliases.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "api/gen/loadbalancing.api.gen.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/acm/values.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"

namespace acm {

namespace resource = tf::resource;
namespace types = tf::types;

namespace {

constexpr std::string_view kAliasesID = "front-door-aliases";

using resource_front_door_aliases::AliasesValue;

// `aliases` (a set of AliasesValue; null for none) as the cluster's whole
// list.
gen::UpdateFrontDoorAliasesRequest aliasesBody(const types::SetValue& aliases) {
  gen::UpdateFrontDoorAliasesRequest body;
  body.Aliases = gen::List<gen::FrontDoorAliasInput>::Empty();
  for (const auto& element : aliases.Elements()) {
    const auto* a = element.As<AliasesValue>();
    gen::FrontDoorAliasInput in;
    in.Name = a->Name.ValueString();
    in.CertificateId = a->CertificateId.ValueString();
    body.Aliases.push_back(std::move(in));
  }
  return body;
}

}  // namespace

void syncFrontDoorAliases(frontDoorAliasesModel& m, const gen::FrontDoorAliases& answer,
                          tf::diag::Diagnostics& diags) {
  m.Id = types::StringValue::Known(std::string(kAliasesID));
  std::vector<types::AnyValue> aliases;
  std::map<std::string, types::AnyValue> states;
  std::map<std::string, types::AnyValue> reasons;
  for (const auto& a : answer.Aliases) {
    aliases.emplace_back(resource_front_door_aliases::NewAliasesValueMust(
        AliasesValue::AttributeTypes(),
        {{"certificate_id", types::StringValue::Known(a.CertificateId)}, {"name", types::StringValue::Known(a.Name)}}));
    states.insert_or_assign(a.Name, types::StringValue::Known(a.State.Value()));
    if (a.StateReason && !a.StateReason->empty()) {
      reasons.insert_or_assign(a.Name, types::StringValue::Known(*a.StateReason));
    }
  }
  m.Aliases = types::SetValue::New(resource_front_door_aliases::AliasesType(), std::move(aliases), diags);
  m.States = types::MapValue::New(types::StringType(), std::move(states), diags);
  m.StateReasons = types::MapValue::New(types::StringType(), std::move(reasons), diags);
}

gen::UpdateFrontDoorAliasesRequest frontDoorAliasesBody(const frontDoorAliasesModel& plan, tf::diag::Diagnostics&) {
  return aliasesBody(plan.Aliases);
}

void emptyFrontDoorAliases(const common::frameTools& t, const base::Context& ctx, const frontDoorAliasesModel&,
                           tf::diag::Diagnostics& diags) {
  const auto answer = t.client.loadbalancing->UpdateFrontDoorAliasesWithResponse(
      ctx, aliasesBody(types::SetValue::Null(resource_front_door_aliases::AliasesType())));
  common::Record(t.client, answer, &gen::UpdateFrontDoorAliasesResponse::JSON202, "Update front door aliases", diags);
}

void importFrontDoorAliases(const base::Context& ctx, const resource::ImportStateRequest& req,
                            resource::ImportStateResponse& resp, std::string_view) {
  importSingleton(ctx, req, resp, kAliasesID, "Import front door aliases",
                  "the front door alias list is a singleton: import it");
}

}  // namespace acm

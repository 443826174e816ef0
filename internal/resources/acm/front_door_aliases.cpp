// velmora_front_door_aliases: the public names the cluster's front door
// answers to, each with the certificate it serves by SNI; a singleton that
// owns the whole list.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "api/gen/loadbalancing.api.gen.h"
#include "api/gen/loadbalancing.gen.h"
#include "codegen/generated/resource_front_door_aliases.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/acm/acm.h"
#include "internal/resources/acm/singleton.h"
#include "internal/resources/acm/values.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/resource_frame.h"

namespace acm {

namespace resource = tf::resource;
namespace types = tf::types;

namespace {

constexpr std::string_view kAliasesID = "front-door-aliases";

using resource_front_door_aliases::AliasesValue;
using frontDoorAliasesModel = resource_front_door_aliases::FrontDoorAliasesModel;

// The answer replaces the planned aliases: the platform's list is what the
// state records.
tf::diag::Diagnostics applyAliases(frontDoorAliasesModel& m, const gen::FrontDoorAliases& answer) {
  tf::diag::Diagnostics diags;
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
  return diags;
}

// Writes `aliases` (a set of AliasesValue; null for none) as the
// cluster's whole list: the list the platform answered with, or nullopt
// after an error added to `diags`.
std::optional<gen::FrontDoorAliases> putAliases(const common::frameTools& t, const base::Context& ctx,
                                                const types::SetValue& aliases, tf::diag::Diagnostics& diags) {
  gen::UpdateFrontDoorAliasesRequest body;
  body.Aliases = gen::List<gen::FrontDoorAliasInput>::Empty();
  for (const auto& element : aliases.Elements()) {
    const auto* a = element.As<AliasesValue>();
    gen::FrontDoorAliasInput in;
    in.Name = a->Name.ValueString();
    in.CertificateId = a->CertificateId.ValueString();
    body.Aliases.push_back(std::move(in));
  }
  const auto answer = t.client.loadbalancing->UpdateFrontDoorAliasesWithResponse(ctx, body);
  const auto* got = common::Record(t.client, answer, &gen::UpdateFrontDoorAliasesResponse::JSON202,
                                   "Update front door aliases", diags);
  if (got == nullptr) return std::nullopt;
  return *got;
}

struct frontDoorAliasesShape {
  using Model = frontDoorAliasesModel;
  static constexpr const char* kTypeSuffix = "_front_door_aliases";
  static constexpr auto Schema = resource_front_door_aliases::FrontDoorAliasesResourceSchema;
  static constexpr std::string_view kID = kAliasesID;
  static constexpr const char* kImport = "Import front door aliases";
  static constexpr const char* kImportWhat = "the front door alias list is a singleton: import it";

  static constexpr const char* kGet = "Read front door aliases";
  static auto Get(const common::frameTools& t, const base::Context& ctx) {
    return t.client.loadbalancing->GetFrontDoorAliasesWithResponse(ctx);
  }
  static void Sync(Model& m, const gen::FrontDoorAliases& answer, tf::diag::Diagnostics& diags) {
    diags.Append(applyAliases(m, answer));
  }

  // The configured list replaces the cluster's.
  static bool Write(const common::frameTools& t, const base::Context& ctx, Model& m, tf::diag::Diagnostics& diags) {
    auto answer = putAliases(t, ctx, m.Aliases, diags);
    if (!answer) return false;
    diags.Append(applyAliases(m, *answer));
    return !diags.HasError();
  }

  // The cluster serves no alias any more.
  static void Reset(const common::frameTools& t, const base::Context& ctx, tf::diag::Diagnostics& diags) {
    putAliases(t, ctx, types::SetValue::Null(resource_front_door_aliases::AliasesType()), diags);
  }
};

using frontDoorAliasesResource = singletonResource<frontDoorAliasesShape>;

}  // namespace

std::unique_ptr<resource::Resource> NewFrontDoorAliasesResource() {
  return std::make_unique<frontDoorAliasesResource>();
}

}  // namespace acm

// velmora_front_door_aliases: the public names the cluster's front door
// answers to, each with the certificate it serves by SNI; a singleton that
// owns the whole list.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "api/gen/loadbalancing.api.gen.h"
#include "api/gen/loadbalancing.gen.h"
#include "framework/planmodifier/standard.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "framework/validator/collection_validators.h"
#include "internal/resources/acm/acm.h"
#include "internal/resources/acm/singleton.h"
#include "internal/resources/acm/values.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/resource_frame.h"

namespace acm {

namespace resource = tf::resource;
namespace schema = tf::schema;
namespace types = tf::types;

namespace {

constexpr std::string_view kAliasesID = "front-door-aliases";

constexpr std::string_view kFrontDoorAliasesMarkdownDescription =
    "The public names that the cluster's front door answers to, each with the certificate it serves for that name "
    "by SNI. The cluster keeps its internal name; an alias is an addition with its own certificate. There is one "
    "alias list per cluster, and only a platform administrator may change it.\n\n"
    "**Applying this resource replaces the cluster's whole alias list: an alias that is not in the configuration "
    "is removed, and destroying the resource empties the list.**\n\n"
    "The certificate must cover the alias name; an alias is `serving` once its name resolves to the front door, "
    "and `states` shows each alias's state.\n\n"
    "Import with the fixed id `front-door-aliases`.";

struct aliasModel {
  types::StringValue Name;
  types::StringValue CertificateID;

  static constexpr auto kFields = std::tuple{
      types::Field{"name", &aliasModel::Name},
      types::Field{"certificate_id", &aliasModel::CertificateID},
  };
};

struct frontDoorAliasesModel {
  types::StringValue ID;
  std::vector<aliasModel> Aliases;
  types::MapValue States = types::MapValue::Null(types::StringType());
  types::MapValue StateReasons = types::MapValue::Null(types::StringType());

  static constexpr auto kFields = std::tuple{
      types::Field{"id", &frontDoorAliasesModel::ID},
      types::Field{"aliases", &frontDoorAliasesModel::Aliases},
      types::Field{"states", &frontDoorAliasesModel::States},
      types::Field{"state_reasons", &frontDoorAliasesModel::StateReasons},
  };
};

// The answer replaces the planned aliases: the platform's list is what the
// state records.
tf::diag::Diagnostics applyAliases(frontDoorAliasesModel& m, const gen::FrontDoorAliases& answer) {
  tf::diag::Diagnostics diags;
  m.ID = types::StringValue::Known(std::string(kAliasesID));
  m.Aliases.clear();
  std::map<std::string, types::AnyValue> states;
  std::map<std::string, types::AnyValue> reasons;
  for (const auto& a : answer.Aliases) {
    m.Aliases.push_back({types::StringValue::Known(a.Name), types::StringValue::Known(a.CertificateId)});
    states.insert_or_assign(a.Name, types::StringValue::Known(a.State.Value()));
    if (a.StateReason && !a.StateReason->empty()) {
      reasons.insert_or_assign(a.Name, types::StringValue::Known(*a.StateReason));
    }
  }
  m.States = types::MapValue::New(types::StringType(), std::move(states), diags);
  m.StateReasons = types::MapValue::New(types::StringType(), std::move(reasons), diags);
  return diags;
}

schema::Schema frontDoorAliasesSchema() {
  schema::Schema s;
  s.markdown_description = std::string(kFrontDoorAliasesMarkdownDescription);
  s.attributes = {
      {"id", schema::StringAttribute({.computed = true,
                                      .markdown_description = "Always `front-door-aliases`.",
                                      .plan_modifiers = {tf::planmodifier::UseStateForUnknown()}})},
      {"aliases",
       schema::SetNestedAttribute(
           {
               {"name", schema::StringAttribute(
                            {.required = true, .markdown_description = "The public DNS name of the alias."})},
               {"certificate_id",
                schema::StringAttribute({.required = true,
                                         .markdown_description =
                                             "The id of the `velmora_certificate` that the alias serves. A "
                                             "certificate of another project is refused unless it is visible to "
                                             "the cluster administrator."})},
           },
           {.required = true,
            .markdown_description = "The aliases; an empty set removes them all.",
            .validators = {tf::validator::SetSizeAtMost(8)}})},
      {"states", schema::MapAttribute(tf::tftypes::Type::String(),
                                      {.computed = true,
                                       .markdown_description =
                                           "Alias name to its state: `pending_dns` (the name does not resolve to "
                                           "the front door yet), `serving`, `names_mismatch` (the certificate "
                                           "does not cover the name) or `expired`."})},
      {"state_reasons", schema::MapAttribute(tf::tftypes::Type::String(),
                                             {.computed = true,
                                              .markdown_description = "Alias name to why it is not `serving`; "
                                                                      "aliases that serve are absent."})},
  };
  return s;
}

// Writes `aliases` as the cluster's whole list: the list the platform
// answered with, or nullopt after an error added to `diags`.
std::optional<gen::FrontDoorAliases> putAliases(const common::frameTools& t, const base::Context& ctx,
                                                const std::vector<aliasModel>& aliases, tf::diag::Diagnostics& diags) {
  gen::UpdateFrontDoorAliasesRequest body;
  body.Aliases = gen::List<gen::FrontDoorAliasInput>::Empty();
  for (const auto& a : aliases) {
    gen::FrontDoorAliasInput in;
    in.Name = a.Name.ValueString();
    in.CertificateId = a.CertificateID.ValueString();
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
  static schema::Schema Schema(const base::Context&) { return frontDoorAliasesSchema(); }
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
    putAliases(t, ctx, {}, diags);
  }
};

using frontDoorAliasesResource = singletonResource<frontDoorAliasesShape>;

}  // namespace

std::unique_ptr<resource::Resource> NewFrontDoorAliasesResource() {
  return std::make_unique<frontDoorAliasesResource>();
}

}  // namespace acm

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
#include "internal/resources/acm/values.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/velmoraclient/provider_data.h"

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

struct frontDoorAliasesShape {
  using Model = frontDoorAliasesModel;
  static constexpr const char* kTypeSuffix = "_front_door_aliases";
  static schema::Schema Schema(const base::Context&) { return frontDoorAliasesSchema(); }
  static void Import(const base::Context& ctx, const resource::ImportStateRequest& req,
                     resource::ImportStateResponse& resp, std::string_view) {
    importSingleton(ctx, req, resp, kAliasesID, "Import front door aliases",
                    "the front door alias list is a singleton: import it");
  }
};

class frontDoorAliasesResource final : public common::resourceFrame<frontDoorAliasesShape> {
 public:
  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    write(ctx, req.plan, resp.state, resp.diagnostics);
  }

  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    write(ctx, req.plan, resp.state, resp.diagnostics);
  }

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    frontDoorAliasesModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    auto answer = client->loadbalancing->GetFrontDoorAliasesWithResponse(ctx);
    if (!answer) {
      resp.diagnostics.AddError("Read front door aliases", answer.error().Text());
      return;
    }
    if (!answer->JSON200) {
      resp.diagnostics.AddError("Read front door aliases", client->HTTPError(answer->StatusCode(), answer->Body).Text());
      return;
    }
    resp.diagnostics.Append(applyAliases(model, *answer->JSON200));
    resp.diagnostics.Append(resp.state.Set(model));
  }

  // The cluster serves no alias any more.
  void Delete(const base::Context& ctx, const resource::DeleteRequest&, resource::DeleteResponse& resp) override {
    if (!velmoraclient::RequireClient(client, resp.diagnostics)) return;
    put(ctx, {}, resp.diagnostics);
  }

 private:
  std::optional<gen::FrontDoorAliases> put(const base::Context& ctx, const std::vector<aliasModel>& aliases,
                                           tf::diag::Diagnostics& diags) const {
    gen::UpdateFrontDoorAliasesRequest body;
    body.Aliases = gen::List<gen::FrontDoorAliasInput>::Empty();
    for (const auto& a : aliases) {
      gen::FrontDoorAliasInput in;
      in.Name = a.Name.ValueString();
      in.CertificateId = a.CertificateID.ValueString();
      body.Aliases.push_back(std::move(in));
    }
    auto answer = client->loadbalancing->UpdateFrontDoorAliasesWithResponse(ctx, body);
    if (!answer) {
      diags.AddError("Update front door aliases", answer.error().Text());
      return std::nullopt;
    }
    if (!answer->JSON202) {
      diags.AddError("Update front door aliases", client->HTTPError(answer->StatusCode(), answer->Body).Text());
      return std::nullopt;
    }
    return std::move(*answer->JSON202);
  }

  // Create and Update alike: the configured list replaces the cluster's.
  void write(const base::Context& ctx, const tf::tfsdk::Plan& plan, tf::tfsdk::State& state,
             tf::diag::Diagnostics& diags) const {
    frontDoorAliasesModel model;
    diags.Append(plan.Get(model));
    if (diags.HasError() || !velmoraclient::RequireClient(client, diags)) return;
    auto answer = put(ctx, model.Aliases, diags);
    if (!answer) return;
    diags.Append(applyAliases(model, *answer));
    if (diags.HasError()) return;
    diags.Append(state.Set(model));
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewFrontDoorAliasesResource() {
  return std::make_unique<frontDoorAliasesResource>();
}

}  // namespace acm

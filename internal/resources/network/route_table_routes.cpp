#include "internal/resources/network/route_table_routes.h"

#include <fmt/format.h>

#include <array>
#include <utility>

#include "api/gen/network.api.gen.h"
#include "framework/validator/string_validators.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/network.h"
#include "internal/resources/network/schema_parts.h"
#include "internal/resources/network/security_group_rules.h"
#include "internal/validators/validators.h"
#include "internal/velmoraclient/poll.h"
#include "internal/velmoraclient/provider_data.h"

namespace network {

namespace resource = tf::resource;
namespace schema = tf::schema;
namespace types = tf::types;
using schema_parts::Described;

namespace {

constexpr const char* kRouteTableRoutesDescription =
    "Owns the entire static-route set for one Velmora route table (VLM-738). The API replaces the route list "
    "atomically (PUT-replace, no per-route mutation), so one TF resource per table manages every route.";

schema::Schema RoutesSchema() {
  schema::Schema s = schema_parts::WithDescription(kRouteTableRoutesDescription);
  s.attributes.emplace("id", schema_parts::ComputedID("Always equal to the parent route table ID."));
  s.attributes.emplace("project_id", schema_parts::ProjectID("Parent project ID."));
  s.attributes.emplace("route_table_id", schema_parts::RequiredReplacing(
                                             validators::ID("rtb"), "Route table whose routes this resource owns."));
  schema::Attributes route;
  schema::Options destination{.required = true};
  destination.validators = {validators::IPv4CIDRShape()};
  route.emplace("destination_cidr",
                schema::StringAttribute(Described(destination, "IPv4 CIDR matched on the destination address.")));
  schema::Options type{.required = true};
  type.validators = {tf::validator::StringOneOf(
      {"internetGateway", "networkInterface", "instance", "natGateway", "vpcPeering"})};
  route.emplace("target_type",
                schema::StringAttribute(Described(type, "`internetGateway`, `networkInterface`, or `instance` "
                                                        "(`natGateway` lands with VLM-739, `vpcPeering` with "
                                                        "VLM-737).")));
  route.emplace("target_id", schema::StringAttribute(Described(
                                 {.optional = true},
                                 "Target resource ID; required for every target type except `internetGateway`.")));
  route.emplace("state", schema::StringAttribute(Described(
                             {.computed = true}, "`active`, or `blackhole` when the target no longer exists.")));
  s.attributes.emplace(
      "routes", schema::SetNestedAttribute(
                    std::move(route),
                    Described({.required = true},
                              "All static routes for the table. Atomic PUT-replace: any change rewrites the entire "
                              "set. Destinations must not lie inside the VPC CIDR (intra-VPC routing is implicit) or "
                              "link-local space; broad routes containing them (e.g. `0.0.0.0/0`) are fine.")));
  return s;
}

types::StringValue StateOf(const gen::Route& r) {
  return r.State ? types::StringValue::Known(r.State->Value()) : types::StringValue();
}

}  // namespace

types::ObjectType routeObjectType() {
  return types::ObjectType({{"destination_cidr", types::StringType()},
                            {"target_type", types::StringType()},
                            {"target_id", types::StringType()},
                            {"state", types::StringType()}});
}

std::optional<gen::List<gen::Route>> routesTFToAPI(const types::SetValue& routes, tf::diag::Diagnostics& diags) {
  if (!types::Known(routes)) return gen::List<gen::Route>();
  gen::List<gen::Route> out = gen::List<gen::Route>::Empty();
  int index = 0;
  for (const types::AnyValue& element : routes.Elements()) {
    const auto* object = element.As<types::ObjectValue>();
    if (object == nullptr) {
      auto path = tf::tftypes::AttributePath().WithAttributeName("routes");
      if (auto wire = element.ToTerraformValue()) path = path.WithElementKeyValue(*wire);
      diags.AddAttributeError(path, "Internal",
                              fmt::format("routes element #{} is not an object: {}", index, element.TypeName()));
      return std::nullopt;
    }
    const types::AttrValues& attrs = object->Attributes();
    gen::Route route;
    route.DestinationCidr = stringFromAttrs(attrs, "destination_cidr");
    route.TargetType = gen::RouteTargetType(stringFromAttrs(attrs, "target_type"));
    route.TargetId = stringFromAttrsOptional(attrs, "target_id");
    out.push_back(std::move(route));
    ++index;
  }
  return out;
}

types::SetValue routesAPIToTF(const std::vector<gen::Route>& routes, tf::diag::Diagnostics& diags) {
  const types::ObjectType type = routeObjectType();
  std::vector<types::AnyValue> elements;
  for (const auto& r : routes) {
    tf::diag::Diagnostics object_diags;
    auto object = types::ObjectValue::New(type.AttributeTypes(),
                                          {{"destination_cidr", types::StringValue::Known(r.DestinationCidr)},
                                           {"target_type", types::StringValue::Known(r.TargetType.Value())},
                                           {"target_id", common::NullableString(r.TargetId)},
                                           {"state", StateOf(r)}},
                                          object_diags);
    diags.Append(object_diags);
    if (object_diags.HasError()) return types::SetValue::Null(type);
    elements.emplace_back(std::move(object));
  }
  tf::diag::Diagnostics set_diags;
  auto set = types::SetValue::New(type, std::move(elements), set_diags);
  diags.Append(set_diags);
  if (set_diags.HasError()) return types::SetValue::Null(type);
  return set;
}

types::SetValue plannedRoutesWithStates(const types::SetValue& planned, const std::vector<gen::Route>& answered,
                                        tf::diag::Diagnostics& diags) {
  const types::ObjectType type = routeObjectType();
  if (!types::Known(planned)) return routesAPIToTF(answered, diags);
  std::vector<types::AnyValue> elements;
  for (const types::AnyValue& element : planned.Elements()) {
    const auto* object = element.As<types::ObjectValue>();
    if (object == nullptr) return routesAPIToTF(answered, diags);
    const types::AttrValues& attrs = object->Attributes();
    const std::string destination = stringFromAttrs(attrs, "destination_cidr");
    const std::string target_type = stringFromAttrs(attrs, "target_type");
    const std::string target = stringFromAttrs(attrs, "target_id");
    types::StringValue state;
    for (const gen::Route& r : answered) {
      if (r.DestinationCidr == destination && r.TargetType.Value() == target_type &&
          r.TargetId.value_or("") == target) {
        state = StateOf(r);
        break;
      }
    }
    types::AttrValues kept = attrs;
    kept.insert_or_assign("state", types::AnyValue(state));
    tf::diag::Diagnostics object_diags;
    auto rebuilt = types::ObjectValue::New(type.AttributeTypes(), std::move(kept), object_diags);
    diags.Append(object_diags);
    if (object_diags.HasError()) return types::SetValue::Null(type);
    elements.emplace_back(std::move(rebuilt));
  }
  tf::diag::Diagnostics set_diags;
  auto set = types::SetValue::New(type, std::move(elements), set_diags);
  diags.Append(set_diags);
  if (set_diags.HasError()) return types::SetValue::Null(type);
  return set;
}

base::Result<std::vector<gen::Route>> walkRoutes(
    const base::Context& ctx, const routePageFn& page,
    const std::function<base::Error(int status, std::string_view body)>& http_error, bool& gone) {
  gone = false;
  auto fetch = [&](const base::Context& c,
                   const std::optional<std::string>& token) -> base::Result<velmoraclient::Page<gen::Route>> {
    auto answer = page(c, token);
    if (!answer) return std::unexpected(std::move(answer.error()));
    if (answer->StatusCode() == 404) {
      gone = true;
      return velmoraclient::Page<gen::Route>{};
    }
    if (!answer->JSON200) return std::unexpected(http_error(answer->StatusCode(), answer->Body));
    return velmoraclient::Page<gen::Route>{std::move(answer->JSON200->Items), std::move(answer->JSON200->NextPageToken)};
  };
  return velmoraclient::WalkPages(ctx, fetch);
}

namespace {

struct routeTableRoutesShape {
  using Model = routeTableRoutesModel;
  static constexpr const char* kTypeSuffix = "_network_route_table_routes";
  static tf::schema::Schema Schema(const base::Context&) { return RoutesSchema(); }
  static constexpr std::array kImportParts = {"route_table_id"};
};

class routeTableRoutesResource final : public common::resourceFrame<routeTableRoutesShape> {
 public:
  using resourceFrame::resourceFrame;

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    routeTableRoutesModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&model.ProjectID, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    model = putRoutes(ctx, std::move(model), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    routeTableRoutesModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    const std::string project = model.ProjectID.ValueString();
    const std::string table = model.RouteTableID.ValueString();
    bool gone = false;
    auto routes = walkRoutes(
        ctx,
        [&](const base::Context& c, const std::optional<std::string>& token) {
          gen::ListRoutesParams params;
          params.PageToken = token;
          return client->network->ListRoutesWithResponse(c, project, table, &params);
        },
        [&](int status, std::string_view body) { return client->HTTPError(status, body); }, gone);
    if (!routes) {
      resp.diagnostics.AddError("Read routes", routes.error().Text());
      return;
    }
    if (gone) {
      resp.state.RemoveResource();
      return;
    }
    model.Routes = routesAPIToTF(*routes, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    model.ID = model.RouteTableID;
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    routeTableRoutesModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    model = putRoutes(ctx, std::move(model), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    routeTableRoutesModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    gen::RouteList empty{.Items = gen::List<gen::Route>::Empty()};
    auto answer = client->network->ReplaceRoutesWithResponse(ctx, model.ProjectID.ValueString(),
                                                             model.RouteTableID.ValueString(), empty);
    if (!answer) {
      resp.diagnostics.AddError("Delete routes", answer.error().Text());
      return;
    }
    if (answer->StatusCode() == 404 || answer->JSON200) return;
    resp.diagnostics.AddError("Delete routes", client->HTTPError(answer->StatusCode(), answer->Body).Text());
  }

 private:
  // The PUT of Create and Update; the planned routes are stored with the
  // states the answer gives them.
  routeTableRoutesModel putRoutes(const base::Context& ctx, routeTableRoutesModel model,
                                  tf::diag::Diagnostics& diags) const {
    auto routes = routesTFToAPI(model.Routes, diags);
    if (diags.HasError() || !routes) return model;
    gen::RouteList body{.Items = std::move(*routes)};
    auto answer = client->network->ReplaceRoutesWithResponse(ctx, model.ProjectID.ValueString(),
                                                             model.RouteTableID.ValueString(), body);
    const auto* got = common::Record(*client, answer, "Replace routes", diags);
    if (!got) return model;
    tf::diag::Diagnostics converted;
    types::SetValue stored = plannedRoutesWithStates(model.Routes, got->Items, converted);
    diags.Append(converted);
    if (converted.HasError()) return model;
    model.Routes = std::move(stored);
    model.ID = model.RouteTableID;
    return model;
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewRouteTableRoutesResource() {
  return std::make_unique<routeTableRoutesResource>();
}

std::unique_ptr<resource::Resource> NewRouteTableRoutesResourceForTest(
    std::shared_ptr<const common::clientAPI> client) {
  return std::make_unique<routeTableRoutesResource>(std::move(client));
}

}  // namespace network

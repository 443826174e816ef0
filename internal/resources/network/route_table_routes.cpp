#include "internal/resources/network/route_table_routes.h"

#include <array>
#include <utility>

#include "api/gen/network.api.gen.h"
#include "codegen/generated/resource_network_route_table_routes_api.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/network.h"
#include "internal/velmoraclient/poll.h"
#include "internal/velmoraclient/provider_data.h"

namespace network {

namespace resource = tf::resource;
namespace types = tf::types;
namespace routes = resource_network_route_table_routes;

types::SetValue plannedRoutesWithStates(const types::SetValue& planned, const gen::List<gen::Route>& answered,
                                        tf::diag::Diagnostics& diags) {
  routeTableRoutesModel stored;
  routes::Sync(stored, gen::RouteList{.Items = answered}, diags);
  if (!types::Known(planned)) return stored.Routes;
  std::vector<types::AnyValue> elements;
  for (const types::AnyValue& element : planned.Elements()) {
    const auto* route = element.As<routes::RoutesValue>();
    if (route == nullptr) return stored.Routes;
    const std::string destination = route->DestinationCidr.ValueString();
    const std::string target_type = route->TargetType.ValueString();
    const std::string target = route->TargetId.ValueString();
    types::StringValue state;
    for (const gen::Route& r : answered) {
      if (r.DestinationCidr == destination && r.TargetType.Value() == target_type &&
          r.TargetId.value_or("") == target) {
        state = common::fields::Read<common::fields::ReadRule::kAsAnswered>(state, r.State, diags);
        break;
      }
    }
    routes::RoutesValue kept = *route;
    kept.State = state;
    elements.emplace_back(std::move(kept));
  }
  tf::diag::Diagnostics set_diags;
  auto set = types::SetValue::New(planned.ElementType(), std::move(elements), set_diags);
  diags.Append(set_diags);
  if (set_diags.HasError()) return types::SetValue::Null(planned.ElementType());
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
  static constexpr auto Schema = routes::NetworkRouteTableRoutesResourceSchema;
  static constexpr std::array kImportParts = {"route_table_id"};
};

class routeTableRoutesResource final : public common::resourceFrame<routeTableRoutesShape> {
 public:
  using resourceFrame::resourceFrame;

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    routeTableRoutesModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&model.ProjectId, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    model = putRoutes(ctx, std::move(model), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    routeTableRoutesModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    const std::string project = model.ProjectId.ValueString();
    const std::string table = model.RouteTableId.ValueString();
    bool gone = false;
    auto listed = walkRoutes(
        ctx,
        [&](const base::Context& c, const std::optional<std::string>& token) {
          gen::ListRoutesParams params;
          params.PageToken = token;
          return client->network->ListRoutesWithResponse(c, project, table, &params);
        },
        [&](int status, std::string_view body) { return client->HTTPError(status, body); }, gone);
    if (!listed) {
      resp.diagnostics.AddError("Read routes", listed.error().Text());
      return;
    }
    if (gone) {
      resp.state.RemoveResource();
      return;
    }
    routes::Sync(model, gen::RouteList{.Items = std::move(*listed)}, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    model.Id = model.RouteTableId;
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
    auto answer = client->network->ReplaceRoutesWithResponse(ctx, model.ProjectId.ValueString(),
                                                             model.RouteTableId.ValueString(), empty);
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
    const gen::RouteList body = routes::ReplaceBody(model, diags);
    if (diags.HasError()) return model;
    auto answer = client->network->ReplaceRoutesWithResponse(ctx, model.ProjectId.ValueString(),
                                                             model.RouteTableId.ValueString(), body);
    const auto* got = common::Record(*client, answer, "Replace routes", diags);
    if (!got) return model;
    tf::diag::Diagnostics converted;
    types::SetValue stored = plannedRoutesWithStates(model.Routes, got->Items, converted);
    diags.Append(converted);
    if (converted.HasError()) return model;
    model.Routes = std::move(stored);
    model.Id = model.RouteTableId;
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

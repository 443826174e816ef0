/*
 * Stores a planned set of routes with the states the platform answers, and lists a table's routes
 * for the read. syncPutRoutes passes the model's own set through plannedRoutesWithStates and keeps
 * the result only when it converted. findRoutes feeds walkRoutes with list calls for the model's
 * project and table, then returns the joined pages as one list.
 */
#include "internal/resources/network/route_table_routes.h"

#include <utility>

#include "api/gen/network.api.gen.h"
#include "codegen/generated/resource_network_route_table_routes_api.h"
#include "internal/resources/common/listed.h"

namespace network {

namespace types = tf::types;
namespace routes = resource_network_route_table_routes;

types::SetValue plannedRoutesWithStates(const types::SetValue& planned, const gen::List<gen::Route>& answered,
                                        tf::diag::Diagnostics& diags) {
  routeTableRoutesModel stored;
  // Converted before the planned set is looked at: the result is the fallback when that set is not
  // known or holds an element of another type, and conversion errors reach diags either way.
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
        // The first answered route that matches decides; a later duplicate is not looked at.
        break;
      }
    }
    routes::RoutesValue kept = *route;
    kept.State = state;
    elements.emplace_back(std::move(kept));
  }
  // Kept apart from diags so that HasError judges this construction alone, not errors the caller
  // had collected before.
  tf::diag::Diagnostics set_diags;
  auto set = types::SetValue::New(planned.ElementType(), std::move(elements), set_diags);
  diags.Append(set_diags);
  if (set_diags.HasError()) return types::SetValue::Null(planned.ElementType());
  return set;
}

base::Result<std::vector<gen::Route>> walkRoutes(
    const base::Context& ctx, const routePageFn& page,
    const std::function<base::Error(int status, std::string_view body)>& http_error, bool& gone) {
  return common::WalkPaged(ctx, common::ListMissing::kGone, page, http_error, gone);
}

void syncPutRoutes(routeTableRoutesModel& model, const gen::RouteList& answered, tf::diag::Diagnostics& diags) {
  tf::diag::Diagnostics converted;
  types::SetValue stored = plannedRoutesWithStates(model.Routes, answered.Items, converted);
  diags.Append(converted);
  // Leaves before either assignment, so a failed conversion changes neither the routes nor the id.
  if (converted.HasError()) return;
  model.Routes = std::move(stored);
  model.Id = model.RouteTableId;
}

base::Result<std::optional<gen::RouteList>> findRoutes(const common::frameTools& t, const base::Context& ctx,
                                                       const routeTableRoutesModel& model) {
  const std::string project = model.ProjectId.ValueString();
  const std::string table = model.RouteTableId.ValueString();
  bool gone = false;
  auto listed = walkRoutes(
      ctx,
      [&](const base::Context& c, const std::optional<std::string>& token) {
        gen::ListRoutesParams params;
        params.PageToken = token;
        return t.client.network->ListRoutesWithResponse(c, project, table, &params);
      },
      [&](int status, std::string_view body) { return t.client.HTTPError(status, body); }, gone);
  if (!listed) return std::unexpected(std::move(listed.error()));
  // A missing table is a result and not an error; a table without routes gives an empty list
  // instead.
  if (gone) return std::nullopt;
  return gen::RouteList{.Items = std::move(*listed)};
}

}  // namespace network

// velmora_network_route_table_routes: every static route of one route
// table, as one unordered set. The platform replaces a table's routes only
// whole, so Create and Update PUT the planned set, Delete PUTs an empty list
// and Read walks the table's paged route list into the state. The id is the
// table's id; ImportState takes "<project_id>/<route_table_id>" (or the
// table's id alone with a default project).
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_ROUTE_TABLE_ROUTES_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_ROUTE_TABLE_ROUTES_H_

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "api/gen/network.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "framework/types/collection.h"
#include "framework/types/object.h"
#include "framework/types/primitive.h"
#include "framework/types/reflect.h"
#include "internal/resources/common/client_api.h"

namespace network {

// One route: destination_cidr, target_type, target_id and the platform's
// state, all strings. The whole object is a route's identity.
tf::types::ObjectType routeObjectType();

struct routeTableRoutesModel {
  tf::types::StringValue ID;
  tf::types::StringValue ProjectID;
  tf::types::StringValue RouteTableID;
  tf::types::SetValue Routes = tf::types::SetValue::Null(routeObjectType());

  static constexpr auto kFields = std::tuple{
      tf::types::Field{"id", &routeTableRoutesModel::ID},
      tf::types::Field{"project_id", &routeTableRoutesModel::ProjectID},
      tf::types::Field{"route_table_id", &routeTableRoutesModel::RouteTableID},
      tf::types::Field{"routes", &routeTableRoutesModel::Routes}};
};

// The routes of the set as the PUT sends them, in the set's order, without
// `state`; a `target_id` goes when known (also ""). A null or unknown set
// gives a never-set list (JSON null), a known empty one an empty list. An
// element that is not an object adds "Internal" at its path and gives none.
std::optional<gen::List<gen::Route>> routesTFToAPI(const tf::types::SetValue& routes, tf::diag::Diagnostics& diags);

// The platform's routes as a set (none: a known, empty set); an absent
// targetId or state is null.
tf::types::SetValue routesAPIToTF(const std::vector<gen::Route>& routes, tf::diag::Diagnostics& diags);

// The planned set as it is stored after the PUT: each planned route as
// configured, its `state` that of the answered route of the same
// destination, target type and target (an absent target and "" count as
// one), null when the answer has no such route or no state. The platform
// may write a destination in its own form or drop an empty target; the
// next Read shows its list.
tf::types::SetValue plannedRoutesWithStates(const tf::types::SetValue& planned, const std::vector<gen::Route>& answered,
                                            tf::diag::Diagnostics& diags);

// One page of a table's routes: the page token (none for the first page)
// to the list call's answer.
using routePageFn = std::function<base::Result<gen::ListRoutesResponse>(const base::Context&,
                                                                        const std::optional<std::string>&)>;

// Every route of the table, in page order, through velmoraclient::WalkPages.
// A 404 on any page sets `gone` and ends the walk without an error (what
// earlier pages gave is then of no meaning). Errors: the call's, the
// unexpected-answer text `http_error` gives for a status and body, a
// repeated page token, 10,000 pages without an end.
base::Result<std::vector<gen::Route>> walkRoutes(
    const base::Context& ctx, const routePageFn& page,
    const std::function<base::Error(int status, std::string_view body)>& http_error, bool& gone);

std::unique_ptr<tf::resource::Resource> NewRouteTableRoutesResourceForTest(
    std::shared_ptr<const common::clientAPI> client);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_ROUTE_TABLE_ROUTES_H_

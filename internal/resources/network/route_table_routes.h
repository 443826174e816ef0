// velmora_network_route_table_routes (on common::writtenFrame, whose Create
// and Update PUT the planned set and whose Delete PUTs an empty list): the
// copy of the PUT's answer and the Read that walks the table's route pages.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_ROUTE_TABLE_ROUTES_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_ROUTE_TABLE_ROUTES_H_

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "api/gen/network.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "codegen/generated/resource_network_route_table_routes.h"
#include "framework/diag/diagnostics.h"
#include "framework/types/collection.h"
#include "internal/resources/common/resource_frame.h"

namespace network {

using routeTableRoutesModel = resource_network_route_table_routes::NetworkRouteTableRoutesModel;

// The planned set as it is stored after the PUT: each planned route as
// configured, its `state` that of the answered route of the same
// destination, target type and target (an absent target and "" count as
// one), null when the answer has no such route or no state. The platform
// may write a destination in its own form or drop an empty target; the
// next Read shows its list.
tf::types::SetValue plannedRoutesWithStates(const tf::types::SetValue& planned, const gen::List<gen::Route>& answered,
                                            tf::diag::Diagnostics& diags);

// One page of a table's routes: the page token (none for the first page)
// to the list call's answer.
using routePageFn = std::function<base::Result<gen::ListRoutesResponse>(const base::Context&,
                                                                        const std::optional<std::string>&)>;

// Every route of the table, in page order (common::WalkPaged: a 404 on any
// page sets `gone`; an answer without the list is `http_error`'s error).
base::Result<std::vector<gen::Route>> walkRoutes(
    const base::Context& ctx, const routePageFn& page,
    const std::function<base::Error(int status, std::string_view body)>& http_error, bool& gone);

// The copy of the PUT's answer of Create and Update: the planned routes are
// stored with the states the answer gives them (nothing is changed when
// they do not convert).
void syncPutRoutes(routeTableRoutesModel& model, const gen::RouteList& answered, tf::diag::Diagnostics& diags);

// The read: every route of the model's table (walkRoutes), nullopt when the
// table is gone.
base::Result<std::optional<gen::RouteList>> findRoutes(const common::frameTools& t, const base::Context& ctx,
                                                       const routeTableRoutesModel& model);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_ROUTE_TABLE_ROUTES_H_

// velmora_network_route_table_association: one subnet bound to a custom
// route table. It is no object of its own: Create calls the table's
// associate action, Delete its disassociate action (200, 404 and 409 all
// count as done), and Read keeps it only while the table lists the subnet.
// The id is "<route_table_id>/<subnet_id>"; there is no import and no
// update.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_ROUTE_TABLE_ASSOCIATION_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_ROUTE_TABLE_ASSOCIATION_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "api/gen/declarations.gen.h"
#include "codegen/generated/resource_network_route_table_association.h"
#include "framework/resource/resource.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/client_api.h"

namespace network {

using routeTableAssociationModel = resource_network_route_table_association::NetworkRouteTableAssociationModel;

// The synthetic identifier of an association: parent, "/", value.
std::string associationID(std::string_view parent, std::string_view value);

// Whether `list` is present and holds `value` byte for byte.
bool listHolds(const std::optional<gen::List<std::string>>& list, std::string_view value);

std::unique_ptr<tf::resource::Resource> NewRouteTableAssociationResourceForTest(
    std::shared_ptr<const common::clientAPI> client);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_ROUTE_TABLE_ASSOCIATION_H_

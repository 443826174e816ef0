// The models of the region and zone lists and their copies of the
// platform's answers: every item in the platform's order, whatever its
// state; no items at all is a null list.
#ifndef VELMORA_INTERNAL_DATASOURCES_CATALOG_TOPOLOGY_H_
#define VELMORA_INTERNAL_DATASOURCES_CATALOG_TOPOLOGY_H_

#include <optional>
#include <tuple>
#include <vector>

#include "api/gen/tenancy.gen.h"
#include "framework/types/primitive.h"
#include "framework/types/reflect.h"

namespace catalog {

struct regionItem {
  tf::types::StringValue Name;
  tf::types::StringValue DisplayName;
  tf::types::StringValue State;

  static constexpr auto kFields = std::tuple{tf::types::Field{"name", &regionItem::Name},
                                             tf::types::Field{"display_name", &regionItem::DisplayName},
                                             tf::types::Field{"state", &regionItem::State}};
};

struct regionsModel {
  std::optional<std::vector<regionItem>> Items;

  static constexpr auto kFields = std::tuple{tf::types::Field{"items", &regionsModel::Items}};
};

struct azItem {
  tf::types::StringValue Name;
  tf::types::StringValue Region;
  tf::types::StringValue DisplayName;
  tf::types::StringValue State;

  static constexpr auto kFields = std::tuple{
      tf::types::Field{"name", &azItem::Name}, tf::types::Field{"region", &azItem::Region},
      tf::types::Field{"display_name", &azItem::DisplayName}, tf::types::Field{"state", &azItem::State}};
};

struct azsModel {
  tf::types::StringValue Region;
  std::optional<std::vector<azItem>> Items;

  static constexpr auto kFields = std::tuple{tf::types::Field{"region", &azsModel::Region},
                                             tf::types::Field{"items", &azsModel::Items}};
};

std::optional<std::vector<regionItem>> regionsFromAPI(const gen::RegionList& list);
std::optional<std::vector<azItem>> zonesFromAPI(const gen::AvailabilityZoneList& list);

}  // namespace catalog

#endif  // VELMORA_INTERNAL_DATASOURCES_CATALOG_TOPOLOGY_H_

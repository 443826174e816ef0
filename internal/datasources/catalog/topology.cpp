// The states of velmora_regions and velmora_availability_zones (the rest of
// the two data sources is generated from codegen/data_sources).
#include "internal/datasources/catalog/topology.h"

#include <string>
#include <utility>
#include <vector>

namespace catalog {

namespace types = tf::types;

regionsModel regionsFromAPI(const gen::RegionList& list, tf::diag::Diagnostics& diags) {
  using data_source_regions::ItemsValue;
  // Without this early return the list would be built from an empty vector instead of being null.
  if (list.Items.empty()) return regionsModel{.Items = types::ListValue::Null(data_source_regions::ItemsType())};
  std::vector<types::AnyValue> items;
  for (const auto& r : list.Items) {
    // The keys have to match the attributes of the generated item type, so a change to that schema
    // needs one here. A problem with an item goes to diags and the loop carries on, so the caller
    // must check diags before using the model.
    items.emplace_back(data_source_regions::NewItemsValue(
        ItemsValue::AttributeTypes(),
        {{"name", types::StringValue::Known(r.Name)},
         {"display_name", types::StringValue::Known(r.DisplayName)},
         {"state", types::StringValue::Known(std::string(r.State.Value()))}},
        diags));
  }
  return regionsModel{.Items = types::ListValue::New(data_source_regions::ItemsType(), std::move(items), diags)};
}

azsModel zonesFromAPI(const gen::AvailabilityZoneList& list, const azsModel& config, tf::diag::Diagnostics& diags) {
  using data_source_availability_zones::ItemsValue;
  // Starting from the configuration keeps the inputs in the state; just Items is replaced below,
  // on both return paths. With a configured region and two zones in the answer, the model holds
  // that region and two items.
  azsModel model = config;
  if (list.Items.empty()) {
    model.Items = types::ListValue::Null(data_source_availability_zones::ItemsType());
    return model;
  }
  std::vector<types::AnyValue> items;
  for (const auto& z : list.Items) {
    // The region of an item comes from the zone's own record, not from the configured region.
    items.emplace_back(data_source_availability_zones::NewItemsValue(
        ItemsValue::AttributeTypes(),
        {{"name", types::StringValue::Known(z.Name)},
         {"region", types::StringValue::Known(z.Region)},
         {"display_name", types::StringValue::Known(z.DisplayName)},
         {"state", types::StringValue::Known(std::string(z.State.Value()))}},
        diags));
  }
  model.Items = types::ListValue::New(data_source_availability_zones::ItemsType(), std::move(items), diags);
  return model;
}

}  // namespace catalog

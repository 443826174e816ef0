// velmora_regions and velmora_availability_zones.
#include "internal/datasources/catalog/topology.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "api/gen/tenancy.api.gen.h"
#include "internal/datasources/catalog/catalog.h"
#include "internal/datasources/common/datasource_frame.h"
#include "internal/resources/common/client_api.h"

namespace catalog {

namespace datasource = tf::datasource;
namespace types = tf::types;

tf::types::ListValue regionsFromAPI(const gen::RegionList& list, tf::diag::Diagnostics& diags) {
  using data_source_regions::ItemsValue;
  if (list.Items.empty()) return types::ListValue::Null(data_source_regions::ItemsType());
  std::vector<types::AnyValue> items;
  for (const auto& r : list.Items) {
    items.emplace_back(data_source_regions::NewItemsValue(
        ItemsValue::AttributeTypes(),
        {{"name", types::StringValue::Known(r.Name)},
         {"display_name", types::StringValue::Known(r.DisplayName)},
         {"state", types::StringValue::Known(std::string(r.State.Value()))}},
        diags));
  }
  return types::ListValue::New(data_source_regions::ItemsType(), std::move(items), diags);
}

tf::types::ListValue zonesFromAPI(const gen::AvailabilityZoneList& list, tf::diag::Diagnostics& diags) {
  using data_source_availability_zones::ItemsValue;
  if (list.Items.empty()) return types::ListValue::Null(data_source_availability_zones::ItemsType());
  std::vector<types::AnyValue> items;
  for (const auto& z : list.Items) {
    items.emplace_back(data_source_availability_zones::NewItemsValue(
        ItemsValue::AttributeTypes(),
        {{"name", types::StringValue::Known(z.Name)},
         {"region", types::StringValue::Known(z.Region)},
         {"display_name", types::StringValue::Known(z.DisplayName)},
         {"state", types::StringValue::Known(std::string(z.State.Value()))}},
        diags));
  }
  return types::ListValue::New(data_source_availability_zones::ItemsType(), std::move(items), diags);
}

namespace {

struct regionsShape {
  using Model = regionsModel;
  static constexpr const char* kTypeSuffix = "_regions";
  static constexpr auto Schema = data_source_regions::RegionsDataSourceSchema;

  static constexpr const char* kRead = "Read regions";
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model&) {
    return c.tenancy->ListRegionsWithResponse(ctx);
  }
  static Model Convert(const gen::RegionList& list, tf::diag::Diagnostics& diags) {
    return regionsModel{.Items = regionsFromAPI(list, diags)};
  }
};

using regionsDataSource = common::dataSourceFrame<regionsShape>;

struct azsShape {
  using Model = azsModel;
  static constexpr const char* kTypeSuffix = "_availability_zones";
  static constexpr auto Schema = data_source_availability_zones::AvailabilityZonesDataSourceSchema;

  static constexpr const char* kRead = "Read availability zones";
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {
    return c.tenancy->ListAvailabilityZonesWithResponse(ctx, config.Region.ValueString());
  }
  static Model Convert(const gen::AvailabilityZoneList& list, const Model& config, tf::diag::Diagnostics& diags) {
    Model model = config;
    model.Items = zonesFromAPI(list, diags);
    return model;
  }
};

using azsDataSource = common::dataSourceFrame<azsShape>;

}  // namespace

std::unique_ptr<datasource::DataSource> NewRegionsDataSource() { return std::make_unique<regionsDataSource>(); }
std::unique_ptr<datasource::DataSource> NewAvailabilityZonesDataSource() { return std::make_unique<azsDataSource>(); }

}  // namespace catalog

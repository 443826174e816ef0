// velmora_regions and velmora_availability_zones.
#include "internal/datasources/catalog/topology.h"

#include <memory>
#include <string>
#include <utility>

#include "api/gen/tenancy.api.gen.h"
#include "internal/datasources/catalog/catalog.h"
#include "internal/datasources/common/datasource_frame.h"
#include "internal/datasources/common/lookup.h"
#include "internal/resources/common/client_api.h"

namespace catalog {

namespace datasource = tf::datasource;
namespace schema = tf::schema;
namespace types = tf::types;

std::optional<std::vector<regionItem>> regionsFromAPI(const gen::RegionList& list) {
  if (list.Items.empty()) return std::nullopt;
  std::vector<regionItem> out;
  for (const auto& r : list.Items) {
    out.push_back({.Name = types::StringValue::Known(r.Name),
                   .DisplayName = types::StringValue::Known(r.DisplayName),
                   .State = types::StringValue::Known(std::string(r.State.Value()))});
  }
  return out;
}

std::optional<std::vector<azItem>> zonesFromAPI(const gen::AvailabilityZoneList& list) {
  if (list.Items.empty()) return std::nullopt;
  std::vector<azItem> out;
  for (const auto& z : list.Items) {
    out.push_back({.Name = types::StringValue::Known(z.Name),
                   .Region = types::StringValue::Known(z.Region),
                   .DisplayName = types::StringValue::Known(z.DisplayName),
                   .State = types::StringValue::Known(std::string(z.State.Value()))});
  }
  return out;
}

namespace {

struct regionsShape {
  using Model = regionsModel;
  static constexpr const char* kTypeSuffix = "_regions";
  static constexpr const char* kDescription =
      "Lists every region known to the install (SPEC-010). Operator-managed; not creatable via Terraform.";
  static schema::Attributes Attributes() {
    return {{"items", schema::ListNestedAttribute({{"name", common::ComputedString()},
                                                   {"display_name", common::ComputedString()},
                                                   {"state", common::ComputedString()}},
                                                  {.computed = true})}};
  }

  static constexpr const char* kRead = "Read regions";
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model&) {
    return c.tenancy->ListRegionsWithResponse(ctx);
  }
  static Model Convert(const gen::RegionList& list, tf::diag::Diagnostics&) {
    return regionsModel{.Items = regionsFromAPI(list)};
  }
};

using regionsDataSource = common::dataSourceFrame<regionsShape>;

struct azsShape {
  using Model = azsModel;
  static constexpr const char* kTypeSuffix = "_availability_zones";
  static constexpr const char* kDescription =
      "Lists availability zones within a region (SPEC-010). Operator-managed; not creatable via Terraform.";
  static schema::Attributes Attributes() {
    return {
        {"region", schema::StringAttribute({.required = true,
                                            .description = "Region whose AZs to list.",
                                            .markdown_description = "Region whose AZs to list."})},
        {"items", schema::ListNestedAttribute({{"name", common::ComputedString()},
                                               {"region", common::ComputedString()},
                                               {"display_name", common::ComputedString()},
                                               {"state", common::ComputedString()}},
                                              {.computed = true})},
    };
  }

  static constexpr const char* kRead = "Read availability zones";
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {
    return c.tenancy->ListAvailabilityZonesWithResponse(ctx, config.Region.ValueString());
  }
  static Model Convert(const gen::AvailabilityZoneList& list, const Model& config, tf::diag::Diagnostics&) {
    Model model = config;
    model.Items = zonesFromAPI(list);
    return model;
  }
};

using azsDataSource = common::dataSourceFrame<azsShape>;

}  // namespace

std::unique_ptr<datasource::DataSource> NewRegionsDataSource() { return std::make_unique<regionsDataSource>(); }
std::unique_ptr<datasource::DataSource> NewAvailabilityZonesDataSource() { return std::make_unique<azsDataSource>(); }

}  // namespace catalog

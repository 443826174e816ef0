// velmora_compute_instance_type: one entry of the instance type catalogue,
// by name.
#include <memory>

#include "api/gen/hosts.api.gen.h"
#include "api/gen/hosts.gen.h"
#include "codegen/generated/data_source_compute_instance_type.h"
#include "codegen/generated/data_source_compute_instance_type_api.h"
#include "internal/datasources/common/datasource_frame.h"
#include "internal/datasources/compute/compute.h"
#include "internal/resources/common/client_api.h"

namespace compute {

namespace datasource = tf::datasource;

namespace {

// The frame's compile-time parameter: static members only, so no object of it holds state.
// dataSourceFrame supplies the rest of the data source.
struct itShape {
  using Model = data_source_compute_instance_type::ComputeInstanceTypeModel;
  // Begins with an underscore because the provider's name goes in front: "velmora" and this give
  // velmora_compute_instance_type.
  static constexpr const char* kTypeSuffix = "_compute_instance_type";
  static constexpr auto Schema = data_source_compute_instance_type::ComputeInstanceTypeDataSourceSchema;

  static constexpr const char* kRead = "Read instance type";
  // The name from the configuration is the whole lookup key; the result is handed back as the
  // client gives it, with no error handling here.
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {
    return c.hosts->GetInstanceTypeWithResponse(ctx, config.Name.ValueString());
  }
  static constexpr auto Sync = data_source_compute_instance_type::Sync;
};

using itDataSource = common::dataSourceFrame<itShape>;

}  // namespace

// Callers see only the interface, since the concrete type is local to this unit.
std::unique_ptr<datasource::DataSource> NewInstanceTypeDataSource() { return std::make_unique<itDataSource>(); }

}  // namespace compute

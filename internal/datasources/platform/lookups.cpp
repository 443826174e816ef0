// velmora_project_quotas: the quotas of a project, by its identifier. Every
// answer without its body, a 404 included, is an error.
#include <memory>
#include <string>
#include <utility>

#include "api/gen/tenancy.api.gen.h"
#include "internal/datasources/common/datasource_frame.h"
#include "internal/datasources/common/lookup.h"
#include "internal/datasources/platform/platform.h"
#include "internal/datasources/platform/tenancy_models.h"
#include "internal/resources/common/client_api.h"

namespace platform {

namespace datasource = tf::datasource;
namespace schema = tf::schema;

namespace {

using common::Described;

struct projectQuotasShape {
  using Model = projectQuotasModel;
  static constexpr const char* kTypeSuffix = "_project_quotas";
  static constexpr const char* kDescription =
      "The project's effective quotas across every service (SPEC-052): each registered dimension with its "
      "limit, whether that limit is the registered `default` or an operator `override`, and current usage "
      "where the service reports it.";
  static schema::Attributes Attributes() {
    schema::Attributes quota = {
        {"dimension", common::ComputedString()},
        {"service", common::ComputedString()},
        {"unit", common::ComputedString()},
        {"limit", schema::Int64Attribute({.computed = true})},
        {"source", Described(common::ComputedString(), "`default` or `override`.")},
        {"usage", Described(schema::Int64Attribute({.computed = true}),
                            "Current usage; null when the service does not report it.")},
    };
    return {
        {"project_id", schema::StringAttribute({.required = true})},
        {"quotas", schema::ListNestedAttribute(std::move(quota), {.computed = true})},
    };
  }

  static constexpr const char* kRead = "Read project quotas";
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {
    return c.tenancy->GetProjectQuotasWithResponse(ctx, config.ProjectID.ValueString());
  }
  static Model Convert(const gen::ProjectQuotaList& quotas, const Model& config, tf::diag::Diagnostics&) {
    Model model = config;
    model.Quotas = quotasFromAPI(quotas);
    return model;
  }
};

}  // namespace

std::unique_ptr<datasource::DataSource> NewProjectQuotasDataSource() {
  return std::make_unique<common::dataSourceFrame<projectQuotasShape>>();
}

}  // namespace platform

// velmora_organization, velmora_project and velmora_project_quotas: one
// lookup each by identifier. Every answer without its body, a 404
// included, is an error.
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

struct orgShape {
  using Model = orgModel;
  static constexpr const char* kTypeSuffix = "_organization";
  static constexpr auto Schema = data_source_organization::OrganizationDataSourceSchema;

  static constexpr const char* kRead = "Read organization";
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {
    return c.tenancy->GetOrganizationWithResponse(ctx, config.Id.ValueString());
  }
  static constexpr auto Convert = orgFromAPI;
};

using orgDataSource = common::dataSourceFrame<orgShape>;

struct projectShape {
  using Model = projectModel;
  static constexpr const char* kTypeSuffix = "_project";
  static constexpr auto Schema = data_source_project::ProjectDataSourceSchema;

  static constexpr const char* kRead = "Read project";
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {
    return c.tenancy->GetProjectWithResponse(ctx, config.Id.ValueString());
  }
  static constexpr auto Convert = projectFromAPI;
};

using projectDataSource = common::dataSourceFrame<projectShape>;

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

std::unique_ptr<datasource::DataSource> NewOrganizationDataSource() { return std::make_unique<orgDataSource>(); }
std::unique_ptr<datasource::DataSource> NewProjectDataSource() { return std::make_unique<projectDataSource>(); }
std::unique_ptr<datasource::DataSource> NewProjectQuotasDataSource() {
  return std::make_unique<common::dataSourceFrame<projectQuotasShape>>();
}

}  // namespace platform

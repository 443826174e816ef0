// velmora_organization, velmora_project and velmora_project_quotas: one
// lookup each by identifier. Every answer without its body, a 404
// included, is an error.
#include <memory>
#include <string>
#include <utility>

#include "api/gen/tenancy.api.gen.h"
#include "internal/datasources/common/lookup.h"
#include "internal/datasources/platform/platform.h"
#include "internal/datasources/platform/tenancy_models.h"
#include "internal/resources/common/client_api.h"
#include "internal/velmoraclient/provider_data.h"

namespace platform {

namespace datasource = tf::datasource;
namespace schema = tf::schema;
using tf::tftypes::Type;

namespace {

schema::Attribute Described(schema::Attribute a, std::string_view text) {
  a.options.description = std::string(text);
  a.options.markdown_description = std::string(text);
  return a;
}

void Describe(schema::Schema& s, std::string_view text) {
  s.description = std::string(text);
  s.markdown_description = std::string(text);
}

// What the three share: the client and its Configure.
class lookup : public datasource::DataSource {
 public:
  void Configure(const base::Context&, const datasource::ConfigureRequest& req,
                 datasource::ConfigureResponse& resp) override {
    common::ConfigureClient(req, resp, client);
  }

 protected:
  // Adds `summary` with the error of an answer without its body.
  template <typename Answer>
  bool Answered(const Answer& answer, bool has_body, const char* summary, tf::diag::Diagnostics& diags) const {
    if (!answer) {
      diags.AddError(summary, answer.error().Text());
      return false;
    }
    if (!has_body) {
      diags.AddError(summary, client->HTTPError(answer->StatusCode(), answer->Body).Text());
      return false;
    }
    return true;
  }

  std::shared_ptr<const common::clientAPI> client;
};

class orgDataSource final : public lookup {
 public:
  void Metadata(const base::Context&, const datasource::MetadataRequest& req,
                datasource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_organization";
  }

  void Schema(const base::Context&, const datasource::SchemaRequest&, datasource::SchemaResponse& resp) override {
    Describe(resp.schema,
             "Looks up an organization by ID. The Velmora API does not currently expose GET-by-name for "
             "organizations; iterate `list` if you only have the slug.");
    auto& a = resp.schema.attributes;
    a.emplace("id", Described(schema::StringAttribute({.required = true}), "Organization ID (e.g. `o-acme`)."));
    for (const char* name : {"name", "display_name", "description", "owner_user_id", "state", "created_at",
                             "updated_at", "created_by"}) {
      a.emplace(name, common::ComputedString());
    }
    a.emplace("regions", schema::ListAttribute(Type::String(), {.computed = true}));
  }

  void Read(const base::Context& ctx, const datasource::ReadRequest& req, datasource::ReadResponse& resp) override {
    orgModel model;
    resp.diagnostics.Append(req.config.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    auto answer = client->tenancy->GetOrganizationWithResponse(ctx, model.ID.ValueString());
    if (!Answered(answer, answer && answer->JSON200, "Read organization", resp.diagnostics)) return;
    orgModel found = orgFromAPI(*answer->JSON200, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(resp.state.Set(found));
  }
};

class projectDataSource final : public lookup {
 public:
  void Metadata(const base::Context&, const datasource::MetadataRequest& req,
                datasource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_project";
  }

  void Schema(const base::Context&, const datasource::SchemaRequest&, datasource::SchemaResponse& resp) override {
    Describe(resp.schema,
             "Looks up a project by ID. The Velmora API does not currently expose GET-by-name for projects; "
             "iterate `list` if you only have the slug.");
    auto& a = resp.schema.attributes;
    a.emplace("id", Described(schema::StringAttribute({.required = true}), "Project ID (e.g. `p-prod`)."));
    for (const char* name : {"organization_id", "name", "display_name", "description", "owner_user_id", "state",
                             "created_at", "updated_at", "created_by"}) {
      a.emplace(name, common::ComputedString());
    }
    a.emplace("regions", schema::ListAttribute(Type::String(), {.computed = true}));
    a.emplace("tags", schema::MapAttribute(Type::String(), {.computed = true}));
  }

  void Read(const base::Context& ctx, const datasource::ReadRequest& req, datasource::ReadResponse& resp) override {
    projectModel model;
    resp.diagnostics.Append(req.config.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    auto answer = client->tenancy->GetProjectWithResponse(ctx, model.ID.ValueString());
    if (!Answered(answer, answer && answer->JSON200, "Read project", resp.diagnostics)) return;
    projectModel found = projectFromAPI(*answer->JSON200, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(resp.state.Set(found));
  }
};

class projectQuotasDataSource final : public lookup {
 public:
  void Metadata(const base::Context&, const datasource::MetadataRequest& req,
                datasource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_project_quotas";
  }

  void Schema(const base::Context&, const datasource::SchemaRequest&, datasource::SchemaResponse& resp) override {
    Describe(resp.schema,
             "The project's effective quotas across every service (SPEC-052): each registered dimension with its "
             "limit, whether that limit is the registered `default` or an operator `override`, and current usage "
             "where the service reports it.");
    schema::Attributes quota = {
        {"dimension", common::ComputedString()},
        {"service", common::ComputedString()},
        {"unit", common::ComputedString()},
        {"limit", schema::Int64Attribute({.computed = true})},
        {"source", Described(common::ComputedString(), "`default` or `override`.")},
        {"usage", Described(schema::Int64Attribute({.computed = true}),
                            "Current usage; null when the service does not report it.")},
    };
    resp.schema.attributes.emplace("project_id", schema::StringAttribute({.required = true}));
    resp.schema.attributes.emplace("quotas", schema::ListNestedAttribute(std::move(quota), {.computed = true}));
  }

  void Read(const base::Context& ctx, const datasource::ReadRequest& req, datasource::ReadResponse& resp) override {
    projectQuotasModel model;
    resp.diagnostics.Append(req.config.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    auto answer = client->tenancy->GetProjectQuotasWithResponse(ctx, model.ProjectID.ValueString());
    if (!Answered(answer, answer && answer->JSON200, "Read project quotas", resp.diagnostics)) return;
    model.Quotas = quotasFromAPI(*answer->JSON200);
    resp.diagnostics.Append(resp.state.Set(model));
  }
};

}  // namespace

std::unique_ptr<datasource::DataSource> NewOrganizationDataSource() { return std::make_unique<orgDataSource>(); }
std::unique_ptr<datasource::DataSource> NewProjectDataSource() { return std::make_unique<projectDataSource>(); }
std::unique_ptr<datasource::DataSource> NewProjectQuotasDataSource() {
  return std::make_unique<projectQuotasDataSource>();
}

}  // namespace platform

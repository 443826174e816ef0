// velmora_regions and velmora_availability_zones.
#include "internal/datasources/catalog/topology.h"

#include <memory>
#include <string>
#include <utility>

#include "api/gen/tenancy.api.gen.h"
#include "internal/datasources/catalog/catalog.h"
#include "internal/datasources/common/lookup.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/velmoraclient/provider_data.h"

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

void Describe(schema::Schema& s, std::string_view text) {
  s.description = std::string(text);
  s.markdown_description = std::string(text);
}

class regionsDataSource final : public datasource::DataSource {
 public:
  void Metadata(const base::Context&, const datasource::MetadataRequest& req,
                datasource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_regions";
  }

  void Schema(const base::Context&, const datasource::SchemaRequest&, datasource::SchemaResponse& resp) override {
    Describe(resp.schema, "Lists every region known to the install (SPEC-010). Operator-managed; not creatable via Terraform.");
    resp.schema.attributes.emplace(
        "items", schema::ListNestedAttribute(
                     {{"name", common::ComputedString()},
                      {"display_name", common::ComputedString()},
                      {"state", common::ComputedString()}},
                     {.computed = true}));
  }

  void Configure(const base::Context&, const datasource::ConfigureRequest& req,
                 datasource::ConfigureResponse& resp) override {
    common::ConfigureClient(req, resp, client);
  }

  void Read(const base::Context& ctx, const datasource::ReadRequest&, datasource::ReadResponse& resp) override {
    if (!velmoraclient::RequireClient(client, resp.diagnostics)) return;
    auto answer = client->tenancy->ListRegionsWithResponse(ctx);
    const auto* got = common::Record(*client, answer, "Read regions", resp.diagnostics);
    if (!got) return;
    regionsModel model{.Items = regionsFromAPI(*got)};
    resp.diagnostics.Append(resp.state.Set(model));
  }

 private:
  std::shared_ptr<const common::clientAPI> client;
};

class azsDataSource final : public datasource::DataSource {
 public:
  void Metadata(const base::Context&, const datasource::MetadataRequest& req,
                datasource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_availability_zones";
  }

  void Schema(const base::Context&, const datasource::SchemaRequest&, datasource::SchemaResponse& resp) override {
    Describe(resp.schema,
             "Lists availability zones within a region (SPEC-010). Operator-managed; not creatable via Terraform.");
    resp.schema.attributes.emplace("region", schema::StringAttribute({.required = true,
                                                                      .description = "Region whose AZs to list.",
                                                                      .markdown_description = "Region whose AZs to list."}));
    resp.schema.attributes.emplace(
        "items", schema::ListNestedAttribute({{"name", common::ComputedString()},
                                              {"region", common::ComputedString()},
                                              {"display_name", common::ComputedString()},
                                              {"state", common::ComputedString()}},
                                             {.computed = true}));
  }

  void Configure(const base::Context&, const datasource::ConfigureRequest& req,
                 datasource::ConfigureResponse& resp) override {
    common::ConfigureClient(req, resp, client);
  }

  void Read(const base::Context& ctx, const datasource::ReadRequest& req, datasource::ReadResponse& resp) override {
    azsModel model;
    resp.diagnostics.Append(req.config.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    auto answer = client->tenancy->ListAvailabilityZonesWithResponse(ctx, model.Region.ValueString());
    const auto* got = common::Record(*client, answer, "Read availability zones", resp.diagnostics);
    if (!got) return;
    model.Items = zonesFromAPI(*got);
    resp.diagnostics.Append(resp.state.Set(model));
  }

 private:
  std::shared_ptr<const common::clientAPI> client;
};

}  // namespace

std::unique_ptr<datasource::DataSource> NewRegionsDataSource() { return std::make_unique<regionsDataSource>(); }
std::unique_ptr<datasource::DataSource> NewAvailabilityZonesDataSource() { return std::make_unique<azsDataSource>(); }

}  // namespace catalog

#include "internal/datasources/db/catalogues.h"

#include <memory>
#include <string>
#include <utility>

#include "api/gen/database.api.gen.h"
#include "framework/datasource/datasource.h"
#include "framework/schema/schema.h"
#include "internal/datasources/common/lookup.h"
#include "internal/datasources/db/db.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/time_values.h"
#include "internal/velmoraclient/provider_data.h"

namespace db {

namespace datasource = tf::datasource;
namespace schema = tf::schema;
namespace types = tf::types;

std::vector<engineVersionItem> engineVersionItems(const gen::DBEngineVersionList& list) {
  std::vector<engineVersionItem> out;
  for (const auto& v : list.Items) {
    out.push_back({.Engine = types::StringValue::Known(v.Engine),
                   .Version = types::StringValue::Known(v.Version),
                   .Family = types::StringValue::Known(v.Family),
                   .Status = types::StringValue::Known(v.Status.value),
                   .MajorStatus = types::StringValue::Known(v.MajorStatus ? v.MajorStatus->value : ""),
                   .ImageId = common::NullIfEmpty(v.ImageId),
                   .PublishedAt = common::nullableUTCTime(v.PublishedAt)});
  }
  return out;
}

std::vector<instanceClassItem> instanceClassItems(const gen::DBInstanceClassList& list) {
  std::vector<instanceClassItem> out;
  for (const auto& c : list.Items) {
    out.push_back({.Name = types::StringValue::Known(c.Name),
                   .InstanceType = types::StringValue::Known(c.InstanceType),
                   .Vcpus = types::Int64Value::Known(c.Vcpus),
                   .MemoryBytes = types::Int64Value::Known(c.MemoryBytes),
                   .Status = types::StringValue::Known(c.Status.value),
                   .Description = common::NullIfEmpty(c.Description)});
  }
  return out;
}

namespace {

class engineVersionsDataSource final : public datasource::DataSource {
 public:
  void Metadata(const base::Context&, const datasource::MetadataRequest& req,
                datasource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_db_engine_versions";
  }

  void Schema(const base::Context&, const datasource::SchemaRequest&, datasource::SchemaResponse& resp) override {
    schema::Attributes item = {
        {"engine", common::ComputedString()},
        {"version", common::ComputedString()},
        {"family", common::ComputedString()},
        {"status", common::ComputedString("`available` or `deprecated`.")},
        {"major_status", common::ComputedString("`current`, `legacy` or `next`.")},
        {"image_id", common::ComputedString()},
        {"published_at", common::ComputedString()},
    };
    resp.schema.markdown_description =
        "Lists the database engine versions the operator has published (SPEC-068 D-DB-3): one current minor per "
        "major, plus deprecated ones. Pick `version` for `velmora_db_instance.engine_version` (a major alone, `16`, "
        "is enough).";
    resp.schema.attributes = {
        {"engine", schema::StringAttribute({.optional = true, .markdown_description = "Only this engine (`postgres`)."})},
        {"items", schema::ListNestedAttribute(std::move(item), {.computed = true})},
    };
  }

  void Configure(const base::Context&, const datasource::ConfigureRequest& req,
                 datasource::ConfigureResponse& resp) override {
    common::ConfigureClient(req, resp, client_);
  }

  void Read(const base::Context& ctx, const datasource::ReadRequest& req, datasource::ReadResponse& resp) override {
    engineVersionsModel model;
    resp.diagnostics.Append(req.config.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client_, resp.diagnostics)) return;
    gen::ListDBEngineVersionsParams params;
    if (types::Known(model.Engine)) params.Engine = gen::ListDBEngineVersionsParamsEngine(model.Engine.ValueString());
    auto answer = client_->database->ListDBEngineVersionsWithResponse(ctx, &params);
    const auto* got = common::Record(*client_, answer, "List db engine versions", resp.diagnostics);
    if (!got) return;
    model.Items = engineVersionItems(*got);
    resp.diagnostics.Append(resp.state.Set(model));
  }

 private:
  std::shared_ptr<const common::clientAPI> client_;
};

class instanceClassesDataSource final : public datasource::DataSource {
 public:
  void Metadata(const base::Context&, const datasource::MetadataRequest& req,
                datasource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_db_instance_classes";
  }

  void Schema(const base::Context&, const datasource::SchemaRequest&, datasource::SchemaResponse& resp) override {
    schema::Attributes item = {
        {"name", common::ComputedString()},
        {"instance_type", common::ComputedString()},
        {"vcpus", schema::Int64Attribute({.computed = true})},
        {"memory_bytes", schema::Int64Attribute({.computed = true})},
        {"status", common::ComputedString()},
        {"description", common::ComputedString()},
    };
    resp.schema.markdown_description =
        "Lists the database instance classes (SPEC-068 D-DB-5): `db.m1.small` … with the instance type, vCPUs and "
        "memory behind each. A class whose instance type this install lacks is not listed.";
    resp.schema.attributes = {{"items", schema::ListNestedAttribute(std::move(item), {.computed = true})}};
  }

  void Configure(const base::Context&, const datasource::ConfigureRequest& req,
                 datasource::ConfigureResponse& resp) override {
    common::ConfigureClient(req, resp, client_);
  }

  void Read(const base::Context& ctx, const datasource::ReadRequest&, datasource::ReadResponse& resp) override {
    if (!velmoraclient::RequireClient(client_, resp.diagnostics)) return;
    auto answer = client_->database->ListDBInstanceClassesWithResponse(ctx);
    const auto* got = common::Record(*client_, answer, "List db instance classes", resp.diagnostics);
    if (!got) return;
    instanceClassesModel model{.Items = instanceClassItems(*got)};
    resp.diagnostics.Append(resp.state.Set(model));
  }

 private:
  std::shared_ptr<const common::clientAPI> client_;
};

}  // namespace

std::unique_ptr<datasource::DataSource> NewEngineVersionsDataSource() {
  return std::make_unique<engineVersionsDataSource>();
}

std::unique_ptr<datasource::DataSource> NewInstanceClassesDataSource() {
  return std::make_unique<instanceClassesDataSource>();
}

}  // namespace db

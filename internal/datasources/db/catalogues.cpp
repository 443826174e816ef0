#include "internal/datasources/db/catalogues.h"

#include <memory>
#include <string>
#include <utility>

#include "api/gen/database.api.gen.h"
#include "codegen/generated/data_source_db_engine_versions.h"
#include "codegen/generated/data_source_db_instance_classes.h"
#include "framework/datasource/datasource.h"
#include "internal/datasources/common/datasource_frame.h"
#include "internal/datasources/db/db.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/time_values.h"

namespace db {

namespace datasource = tf::datasource;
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

struct engineVersionsShape {
  using Model = engineVersionsModel;
  static constexpr const char* kTypeSuffix = "_db_engine_versions";
  static constexpr auto Schema = data_source_db_engine_versions::DbEngineVersionsDataSourceSchema;

  static constexpr const char* kRead = "List db engine versions";
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {
    gen::ListDBEngineVersionsParams params;
    if (types::Known(config.Engine)) params.Engine = gen::ListDBEngineVersionsParamsEngine(config.Engine.ValueString());
    return c.database->ListDBEngineVersionsWithResponse(ctx, &params);
  }
  static Model Convert(const gen::DBEngineVersionList& list, const Model& config, tf::diag::Diagnostics&) {
    Model model = config;
    model.Items = engineVersionItems(list);
    return model;
  }
};

struct instanceClassesShape {
  using Model = instanceClassesModel;
  static constexpr const char* kTypeSuffix = "_db_instance_classes";
  static constexpr auto Schema = data_source_db_instance_classes::DbInstanceClassesDataSourceSchema;

  static constexpr const char* kRead = "List db instance classes";
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model&) {
    return c.database->ListDBInstanceClassesWithResponse(ctx);
  }
  static Model Convert(const gen::DBInstanceClassList& list, tf::diag::Diagnostics&) {
    return instanceClassesModel{.Items = instanceClassItems(list)};
  }
};

}  // namespace

std::unique_ptr<datasource::DataSource> NewEngineVersionsDataSource() {
  return std::make_unique<common::dataSourceFrame<engineVersionsShape>>();
}

std::unique_ptr<datasource::DataSource> NewInstanceClassesDataSource() {
  return std::make_unique<common::dataSourceFrame<instanceClassesShape>>();
}

}  // namespace db

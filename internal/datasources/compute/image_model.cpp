#include "internal/datasources/compute/image_model.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "api/gen/images.api.gen.h"
#include "api/gen/images.gen.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/model_values.h"

namespace compute {

namespace types = tf::types;

namespace {

template <typename Enum>
types::StringValue nullableEnum(const std::optional<Enum>& value) {
  return value ? types::StringValue::Known(value->Value()) : types::StringValue::Null();
}

}  // namespace

imgModel imgFromAPI(const gen::Image& img) {
  imgModel m;
  m.Id = types::StringValue::Known(img.Id);
  m.ProjectId = types::StringValue::Known(img.ProjectId);
  m.Name = types::StringValue::Known(img.Name);
  m.DisplayName = types::StringValue::Known(img.DisplayName);
  m.Description = common::NullableString(img.Description);
  m.SizeBytes = types::Int64Value::Known(img.SizeBytes);
  m.Format = types::StringValue::Known(img.Format.Value());
  m.Architecture = types::StringValue::Known(img.Architecture.Value());
  m.OsFamily = common::NullableString(img.OsFamily);
  m.OsDistribution = common::NullableString(img.OsDistribution);
  m.OsVersion = common::NullableString(img.OsVersion);
  m.StorageClass = types::StringValue::Known(img.StorageClass);
  m.Driver = nullableEnum(img.Driver);
  m.Pool = common::NullableString(img.Pool);
  m.Region = common::NullableString(img.Region);
  m.Scope = types::StringValue::Known(img.Scope.Value());
  m.SourceUrl = common::NullableString(img.SourceUrl);
  m.SourceUrlSha256 = common::NullableString(img.SourceUrlSha256);
  m.SourceSnapshotId = common::NullableString(img.SourceSnapshotId);
  m.SourceInstanceId = common::NullableString(img.SourceInstanceId);
  m.State = types::StringValue::Known(img.State.Value());
  m.Visibility = types::StringValue::Known(img.Visibility ? img.Visibility->Value() : std::string("private"));
  m.OwnerProjectId = types::StringValue::Known(img.OwnerProjectId ? *img.OwnerProjectId : img.ProjectId);
  std::vector<types::AnyValue> shared;
  if (img.SharedWith) {
    for (const std::string& project : *img.SharedWith) shared.emplace_back(types::StringValue::Known(project));
  }
  m.SharedWith = types::SetValue::Must(types::StringType(), std::move(shared));
  std::map<std::string, types::AnyValue> tags;
  if (img.Tags) {
    for (const auto& [key, value] : *img.Tags) tags.emplace(key, types::StringValue::Known(value));
  }
  m.Tags = types::MapValue::Must(types::StringType(), std::move(tags));
  m.PublishedAt = nullableTime(img.PublishedAt);
  m.DeprecateAt = nullableTime(img.DeprecateAt);
  m.DeprecatedAt = nullableTime(img.DeprecatedAt);
  m.DisabledAt = nullableTime(img.DisabledAt);
  m.LastLaunchedAt = nullableTime(img.LastLaunchedAt);
  m.CreatedAt = types::StringValue::Known(stateTime(img.CreatedAt));
  m.UpdatedAt = types::StringValue::Known(stateTime(img.UpdatedAt));
  m.CreatedBy = types::StringValue::Known(img.CreatedBy);
  return m;
}

std::string chooseProject(const types::StringValue& project_id, std::string_view default_project) {
  if (Known(project_id) && !project_id.ValueString().empty()) {
    return project_id.ValueString();
  }
  return std::string(default_project);
}

void readImage(const common::clientAPI& client, const base::Context& ctx, const imgModel& model,
               tf::datasource::ReadResponse& resp) {
  const std::string project = chooseProject(model.ProjectId, client.DefaultProject());
  if (project.empty()) {
    resp.diagnostics.AddError("Read image", std::string(kProjectRequired));
    return;
  }
  auto answer = client.images->GetImageWithResponse(ctx, project, model.Id.ValueString());
  const auto* got = common::Record(client, answer, "Read image", resp.diagnostics);
  if (!got) return;
  imgModel found = imgFromAPI(*got);
  found.ProjectId = types::StringValue::Known(project);
  resp.diagnostics.Append(resp.state.Set(found));
}

}  // namespace compute

#include "internal/datasources/compute/image_model.h"

#include <map>
#include <utility>
#include <vector>

#include "internal/datasources/common/lookup.h"
#include "internal/resources/common/model_values.h"

namespace compute {

namespace schema = tf::schema;
namespace types = tf::types;
using tf::tftypes::Type;

namespace {

using common::ComputedString;

template <typename Enum>
types::StringValue nullableEnum(const std::optional<Enum>& value) {
  return value ? types::StringValue::Known(value->Value()) : types::StringValue::Null();
}

}  // namespace

schema::Attributes imgReadOnlyAttributes() {
  return {
      {"name", ComputedString()},
      {"display_name", ComputedString()},
      {"description", ComputedString()},
      {"size_bytes", schema::Int64Attribute({.computed = true})},
      {"format", ComputedString("`qcow2` or `raw`.")},
      {"architecture", ComputedString("`amd64` or `arm64`.")},
      {"os_family", ComputedString()},
      {"os_distribution", ComputedString()},
      {"os_version", ComputedString()},
      {"storage_class", ComputedString()},
      {"driver", ComputedString()},
      {"pool", ComputedString()},
      {"region", ComputedString()},
      {"scope", ComputedString("`global`, `region`, or `project`.")},
      {"source_url", ComputedString()},
      {"source_url_sha256", ComputedString()},
      {"source_snapshot_id", ComputedString()},
      {"source_instance_id", ComputedString()},
      {"state", ComputedString()},
      {"visibility", ComputedString("`private`, `shared` (private with shares) or `public` (SPEC-070 D-IMG-5).")},
      {"owner_project_id", ComputedString()},
      {"shared_with", schema::SetAttribute(Type::String(), {.computed = true,
                                                            .markdown_description =
                                                                "Projects the image is shared with; only visible "
                                                                "to the owner."})},
      {"tags", schema::MapAttribute(Type::String(), {.computed = true})},
      {"published_at", ComputedString()},
      {"deprecate_at", ComputedString()},
      {"deprecated_at", ComputedString()},
      {"disabled_at", ComputedString()},
      {"last_launched_at", ComputedString()},
      {"created_at", ComputedString()},
      {"updated_at", ComputedString()},
      {"created_by", ComputedString()},
  };
}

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

}  // namespace compute

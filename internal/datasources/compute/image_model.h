// What the compute data sources share: optional API fields and times as
// state values; and for the two image data sources (velmora_compute_image
// and velmora_compute_images) the model of one image, its 31 read-only
// attributes, the copy of an API image into it, and the choice of the
// project a lookup runs in.
#ifndef VELMORA_INTERNAL_DATASOURCES_COMPUTE_IMAGE_MODEL_H_
#define VELMORA_INTERNAL_DATASOURCES_COMPUTE_IMAGE_MODEL_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "api/gen/compute.gen.h"
#include "framework/diag/diagnostics.h"
#include "framework/schema/schema.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/time_values.h"

namespace compute {

struct imgModel {
  tf::types::StringValue Id;
  tf::types::StringValue ProjectId;
  tf::types::StringValue Name;
  tf::types::StringValue DisplayName;
  tf::types::StringValue Description;
  tf::types::Int64Value SizeBytes;
  tf::types::StringValue Format;
  tf::types::StringValue Architecture;
  tf::types::StringValue OsFamily;
  tf::types::StringValue OsDistribution;
  tf::types::StringValue OsVersion;
  tf::types::StringValue StorageClass;
  tf::types::StringValue Driver;
  tf::types::StringValue Pool;
  tf::types::StringValue Region;
  tf::types::StringValue Scope;
  tf::types::StringValue SourceUrl;
  tf::types::StringValue SourceUrlSha256;
  tf::types::StringValue SourceSnapshotId;
  tf::types::StringValue SourceInstanceId;
  tf::types::StringValue State;
  tf::types::StringValue Visibility;
  tf::types::StringValue OwnerProjectId;
  tf::types::SetValue SharedWith = tf::types::SetValue::Null(tf::types::StringType());
  tf::types::MapValue Tags = tf::types::MapValue::Null(tf::types::StringType());
  tf::types::StringValue PublishedAt;
  tf::types::StringValue DeprecateAt;
  tf::types::StringValue DeprecatedAt;
  tf::types::StringValue DisabledAt;
  tf::types::StringValue LastLaunchedAt;
  tf::types::StringValue CreatedAt;
  tf::types::StringValue UpdatedAt;
  tf::types::StringValue CreatedBy;

  static constexpr auto kFields = std::tuple{
      tf::types::Field{"id", &imgModel::Id},
      tf::types::Field{"project_id", &imgModel::ProjectId},
      tf::types::Field{"name", &imgModel::Name},
      tf::types::Field{"display_name", &imgModel::DisplayName},
      tf::types::Field{"description", &imgModel::Description},
      tf::types::Field{"size_bytes", &imgModel::SizeBytes},
      tf::types::Field{"format", &imgModel::Format},
      tf::types::Field{"architecture", &imgModel::Architecture},
      tf::types::Field{"os_family", &imgModel::OsFamily},
      tf::types::Field{"os_distribution", &imgModel::OsDistribution},
      tf::types::Field{"os_version", &imgModel::OsVersion},
      tf::types::Field{"storage_class", &imgModel::StorageClass},
      tf::types::Field{"driver", &imgModel::Driver},
      tf::types::Field{"pool", &imgModel::Pool},
      tf::types::Field{"region", &imgModel::Region},
      tf::types::Field{"scope", &imgModel::Scope},
      tf::types::Field{"source_url", &imgModel::SourceUrl},
      tf::types::Field{"source_url_sha256", &imgModel::SourceUrlSha256},
      tf::types::Field{"source_snapshot_id", &imgModel::SourceSnapshotId},
      tf::types::Field{"source_instance_id", &imgModel::SourceInstanceId},
      tf::types::Field{"state", &imgModel::State},
      tf::types::Field{"visibility", &imgModel::Visibility},
      tf::types::Field{"owner_project_id", &imgModel::OwnerProjectId},
      tf::types::Field{"shared_with", &imgModel::SharedWith},
      tf::types::Field{"tags", &imgModel::Tags},
      tf::types::Field{"published_at", &imgModel::PublishedAt},
      tf::types::Field{"deprecate_at", &imgModel::DeprecateAt},
      tf::types::Field{"deprecated_at", &imgModel::DeprecatedAt},
      tf::types::Field{"disabled_at", &imgModel::DisabledAt},
      tf::types::Field{"last_launched_at", &imgModel::LastLaunchedAt},
      tf::types::Field{"created_at", &imgModel::CreatedAt},
      tf::types::Field{"updated_at", &imgModel::UpdatedAt},
      tf::types::Field{"created_by", &imgModel::CreatedBy},
  };
};

// A new map of the 31 computed attributes both image data sources show;
// each adds its own `id` and `project_id`.
tf::schema::Attributes imgReadOnlyAttributes();

// API times as state text (internal/resources/common/time_values.h).
using common::nullableTime;
using common::stateTime;

// The model of an API image. Absent optional texts and times are null,
// except `visibility` ("private"), `owner_project_id` (the image's
// project), `shared_with` (an empty set) and `tags` (an empty map).
imgModel imgFromAPI(const gen::Image& image);

// The project of a lookup: `project_id` when known and non-empty, else the
// default project; empty when neither is set (the caller then fails with
// kProjectRequired).
std::string chooseProject(const tf::types::StringValue& project_id, std::string_view default_project);
inline constexpr std::string_view kProjectRequired = "project_id is required when the provider has no default project";

}  // namespace compute

#endif  // VELMORA_INTERNAL_DATASOURCES_COMPUTE_IMAGE_MODEL_H_

// velmora_compute_image: a project's machine image, promoted from a snapshot
// or captured from an instance, with its publication, deprecation and
// disabling driven by three attributes. The constructor is in images.h; the
// model and the steps are here for the tests.
#ifndef VELMORA_INTERNAL_RESOURCES_IMAGES_IMAGE_H_
#define VELMORA_INTERNAL_RESOURCES_IMAGES_IMAGE_H_

#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "api/gen/compute.models.gen.h"
#include "api/gen/declarations.gen.h"
#include "api/gen/types.h"
#include "base/context.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "framework/types/reflect.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/idempotency_inputs.h"
#include "internal/velmoraclient/wait_clock.h"

namespace images {

struct blockDeviceMappingModel {
  tf::types::Int64Value DeviceIndex;
  tf::types::StringValue VolumeID;
  tf::types::BoolValue DeleteOnTermination;

  static constexpr auto kFields =
      std::tuple{tf::types::Field{"device_index", &blockDeviceMappingModel::DeviceIndex},
                 tf::types::Field{"volume_id", &blockDeviceMappingModel::VolumeID},
                 tf::types::Field{"delete_on_termination", &blockDeviceMappingModel::DeleteOnTermination}};
};

struct imageModel {
  tf::types::StringValue ID;
  tf::types::StringValue ProjectID;
  tf::types::StringValue Name;
  tf::types::StringValue DisplayName;
  tf::types::StringValue Description;
  tf::types::StringValue Architecture;
  tf::types::StringValue OSFamily;
  tf::types::StringValue OSDistribution;
  tf::types::StringValue OSVersion;
  tf::types::StringValue SourceSnapshotID;
  tf::types::StringValue SourceInstanceID;
  tf::types::BoolValue NoReboot;
  tf::types::ListValue BlockDeviceMapping;  // of blockDeviceMappingModel
  tf::types::StringValue Visibility;
  tf::types::StringValue DeprecateAt;
  tf::types::BoolValue Disabled;
  tf::types::BoolValue DeregisterKeepSnapshots;
  tf::types::BoolValue DeregisterDeleteSnapshots;
  tf::types::MapValue Tags = tf::types::MapValue::Null(tf::types::StringType());
  tf::types::StringValue State;
  tf::types::Int64Value SizeBytes;
  tf::types::StringValue Format;
  tf::types::StringValue StorageClass;
  tf::types::StringValue Scope;
  tf::types::StringValue OwnerProjectID;
  tf::types::SetValue SharedWith = tf::types::SetValue::Null(tf::types::StringType());
  tf::types::StringValue DeprecatedAt;
  tf::types::StringValue DisabledAt;
  tf::types::StringValue LastLaunchedAt;
  tf::types::StringValue CreatedAt;
  tf::types::StringValue UpdatedAt;

  static constexpr auto kFields = std::tuple{
      tf::types::Field{"id", &imageModel::ID},
      tf::types::Field{"project_id", &imageModel::ProjectID},
      tf::types::Field{"name", &imageModel::Name},
      tf::types::Field{"display_name", &imageModel::DisplayName},
      tf::types::Field{"description", &imageModel::Description},
      tf::types::Field{"architecture", &imageModel::Architecture},
      tf::types::Field{"os_family", &imageModel::OSFamily},
      tf::types::Field{"os_distribution", &imageModel::OSDistribution},
      tf::types::Field{"os_version", &imageModel::OSVersion},
      tf::types::Field{"source_snapshot_id", &imageModel::SourceSnapshotID},
      tf::types::Field{"source_instance_id", &imageModel::SourceInstanceID},
      tf::types::Field{"no_reboot", &imageModel::NoReboot},
      tf::types::Field{"block_device_mapping", &imageModel::BlockDeviceMapping},
      tf::types::Field{"visibility", &imageModel::Visibility},
      tf::types::Field{"deprecate_at", &imageModel::DeprecateAt},
      tf::types::Field{"disabled", &imageModel::Disabled},
      tf::types::Field{"deregister_keep_snapshots", &imageModel::DeregisterKeepSnapshots},
      tf::types::Field{"deregister_delete_snapshots", &imageModel::DeregisterDeleteSnapshots},
      tf::types::Field{"tags", &imageModel::Tags},
      tf::types::Field{"state", &imageModel::State},
      tf::types::Field{"size_bytes", &imageModel::SizeBytes},
      tf::types::Field{"format", &imageModel::Format},
      tf::types::Field{"storage_class", &imageModel::StorageClass},
      tf::types::Field{"scope", &imageModel::Scope},
      tf::types::Field{"owner_project_id", &imageModel::OwnerProjectID},
      tf::types::Field{"shared_with", &imageModel::SharedWith},
      tf::types::Field{"deprecated_at", &imageModel::DeprecatedAt},
      tf::types::Field{"disabled_at", &imageModel::DisabledAt},
      tf::types::Field{"last_launched_at", &imageModel::LastLaunchedAt},
      tf::types::Field{"created_at", &imageModel::CreatedAt},
      tf::types::Field{"updated_at", &imageModel::UpdatedAt}};
};

tf::schema::Schema imageSchema();

// The configuration rules that span attributes (missing or conflicting
// source, instance-only options on the snapshot path, deprecate_at not
// RFC 3339), each adding its diagnostic.
void validateImageConfig(const imageModel& config, tf::diag::Diagnostics& diags);

// Create: scope "velmora_compute_image/<project>/<source>/<name>",
// fingerprint name|source, then the replacing inputs the create also sends:
// architecture (snapshot path), no_reboot and block_device_mapping
// (instance path). Update: scope "velmora_compute_image/update/<id>",
// fingerprint display_name|description, then os_family, os_distribution,
// os_version and tags.
common::IdempotencyInputs imageCreateIdempotency(const imageModel& m);
common::IdempotencyInputs imageUpdateIdempotency(const imageModel& m);

// True when `text` parses as RFC 3339 and names the same instant as `time`,
// whatever the two offsets.
bool sameInstant(std::string_view text, const gen::Time& time);

// Writes the platform's image into `model`.
void syncImageState(imageModel& model, const gen::Image& image);

// The latest image of a lifecycle step and whether every action succeeded.
struct LifecycleResult {
  gen::Image image;
  bool ok = true;
};

// Brings the image's visibility, deprecation and disabling to what `plan`
// asks, in that order, each judged against the image the previous action
// returned; the first failure adds its error to `diags` and stops the rest.
LifecycleResult applyLifecycle(const base::Context& ctx, const common::clientAPI& client, const imageModel& plan,
                               gen::Image image, const imageModel& prior, tf::diag::Diagnostics& diags);

std::unique_ptr<tf::resource::Resource> NewImageResourceWith(std::shared_ptr<const common::clientAPI> client,
                                                             const velmoraclient::WaitClock& clock);

}  // namespace images

#endif  // VELMORA_INTERNAL_RESOURCES_IMAGES_IMAGE_H_

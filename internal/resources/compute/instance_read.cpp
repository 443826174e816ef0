// The read-back of velmora_instance's primary network interface and
// root volume that follows every sync.
#include <fmt/format.h>

#include "api/gen/compute.api.gen.h"
#include "api/gen/images.api.gen.h"
#include "api/gen/network.api.gen.h"
#include "api/gen/network.gen.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/compute/instance.h"
#include "internal/velmoraclient/idempotency.h"

namespace compute {

// The interface and the volume are read independently: an error on the first goes into diags and
// the volume is still asked for, so one pass can report both.
void readBackNetworkAndDisk(const common::frameTools& t, const base::Context& ctx, InstanceModel& model,
                            tf::diag::Diagnostics& diags) {
  namespace types = tf::types;
  const std::string project = model.ProjectId.ValueString();
  // The sync copied the interface (null when the answer has none) and the
  // volume as the answer names them.
  if (Known(model.PrimaryNicId)) {
    const std::string nic = model.PrimaryNicId.ValueString();
    auto got = t.client.network->GetNetworkInterfaceWithResponse(ctx, project, nic);
    if (!got) {
      diags.AddError("Read security groups", got.error().Text());
    } else if (got->JSON200) {
      const std::vector<std::string> groups(got->JSON200->SecurityGroupIds.begin(),
                                            got->JSON200->SecurityGroupIds.end());
      // The held list is replaced only when its members differ, so an answer of sg-b, sg-a leaves
      // a state of sg-a, sg-b in its own order and the plan shows no change.
      if (!common::sameMembers(ctx, model.SecurityGroupIds, groups)) {
        model.SecurityGroupIds = common::StringList(groups);
      }
    } else if (got->StatusCode() != 404) {
      // A 404 never gets here: the model then keeps the groups it holds. Any other status that
      // came without a decoded record ends the read with an error naming the interface.
      diags.AddError("Read security groups",
                     fmt::format("network interface {}: {}", nic,
                                 t.client.HTTPError(got->StatusCode(), got->Body).Text()));
    }
  }
  // With an empty id there is no volume to ask for, so the size stays as the sync left it.
  if (const std::string volume = velmoraclient::StringOrEmpty(model.RootVolumeId); !volume.empty()) {
    auto got = t.client.images->GetVolumeWithResponse(ctx, project, volume);
    if (!got) {
      diags.AddError("Read root volume", got.error().Text());
    } else if (got->JSON200) {
      model.RootVolumeSizeBytes = types::Int64Value::Known(got->JSON200->SizeBytes);
    } else if (got->StatusCode() != 404) {
      diags.AddError("Read root volume", fmt::format("volume {}: {}", volume,
                                                     t.client.HTTPError(got->StatusCode(), got->Body).Text()));
    }
  }
}

}  // namespace compute

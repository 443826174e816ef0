// Read and Delete of velmora_instance, and the read-back of the primary
// network interface and the root volume that follows every sync.
#include <fmt/format.h>

#include "api/gen/compute.api.gen.h"
#include "api/gen/images.api.gen.h"
#include "api/gen/network.api.gen.h"
#include "api/gen/network.gen.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/read_delete.h"
#include "internal/resources/compute/instance.h"
#include "internal/resources/compute/instance_wait.h"
#include "internal/velmoraclient/provider_data.h"

namespace compute {

tf::diag::Diagnostics instanceResource::readBackNetworkAndDisk(const base::Context& ctx, InstanceModel& model,
                                                               const gen::Instance& instance) const {
  namespace types = tf::types;
  tf::diag::Diagnostics diags;
  const std::string project = model.ProjectId.ValueString();
  if (instance.PrimaryNicId && !instance.PrimaryNicId->empty()) {
    const std::string& nic = *instance.PrimaryNicId;
    auto got = client->network->GetNetworkInterfaceWithResponse(ctx, project, nic);
    if (!got) {
      diags.AddError("Read security groups", got.error().Text());
    } else if (got->JSON200) {
      const std::vector<std::string> groups(got->JSON200->SecurityGroupIds.begin(),
                                            got->JSON200->SecurityGroupIds.end());
      if (!common::sameMembers(ctx, model.SecurityGroupIds, groups)) {
        model.SecurityGroupIds = common::StringList(groups);
      }
    } else if (got->StatusCode() != 404) {
      diags.AddError("Read security groups",
                     fmt::format("network interface {}: {}", nic,
                                 client->HTTPError(got->StatusCode(), got->Body).Text()));
    }
  }
  if (!instance.RootVolumeId.empty()) {
    const std::string& volume = instance.RootVolumeId;
    auto got = client->images->GetVolumeWithResponse(ctx, project, volume);
    if (!got) {
      diags.AddError("Read root volume", got.error().Text());
    } else if (got->JSON200) {
      model.RootVolumeSizeBytes = types::Int64Value::Known(got->JSON200->SizeBytes);
    } else if (got->StatusCode() != 404) {
      diags.AddError("Read root volume", fmt::format("volume {}: {}", volume,
                                                     client->HTTPError(got->StatusCode(), got->Body).Text()));
    }
  }
  return diags;
}

void instanceResource::Read(const base::Context& ctx, const tf::resource::ReadRequest& req,
                            tf::resource::ReadResponse& resp) {
  common::ReadResource<InstanceModel>(
      ctx, req, resp, client, "Read instance",
      [&](InstanceModel& model, const gen::Instance& instance, tf::diag::Diagnostics& diags) {
        diags.Append(syncInstanceState(ctx, model, instance, common::AnswerTo::kRead));
        diags.Append(readBackNetworkAndDisk(ctx, model, instance));
      },
      [&](const InstanceModel& model) {
        return client->compute->GetInstanceWithResponse(ctx, model.ProjectId.ValueString(), model.Id.ValueString());
      });
}

void instanceResource::Delete(const base::Context& ctx, const tf::resource::DeleteRequest& req,
                              tf::resource::DeleteResponse& resp) {
  if (!velmoraclient::RequireClient(client, resp.diagnostics)) return;
  InstanceModel model;
  resp.diagnostics.Append(req.state.Get(model));
  if (resp.diagnostics.HasError()) return;
  const std::string project = model.ProjectId.ValueString();
  const std::string id = model.Id.ValueString();
  auto got = client->compute->TerminateInstanceWithResponse(ctx, project, id);
  if (got && got->StatusCode() == 404) return;
  if (!common::Record(*client, got, &gen::TerminateInstanceResponse::JSON202, "Terminate instance", resp.diagnostics)) {
    return;
  }
  waitTerminated(ctx, *client, *clock_, project, id, resp.diagnostics);
}

}  // namespace compute

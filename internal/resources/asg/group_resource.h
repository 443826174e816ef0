// The group resource's record, shared by the units that define its
// operations (group.cpp, group_create.cpp, group_update.cpp).
#ifndef VELMORA_INTERNAL_RESOURCES_ASG_GROUP_RESOURCE_H_
#define VELMORA_INTERNAL_RESOURCES_ASG_GROUP_RESOURCE_H_

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "api/gen/autoscaling.gen.h"
#include "framework/resource/resource.h"
#include "internal/resources/asg/group.h"
#include "internal/resources/common/client_api.h"
#include "internal/velmoraclient/wait_clock.h"

namespace asg {

class groupResource final : public tf::resource::Resource,
                            public tf::resource::ResourceWithImportState,
                            public tf::resource::ResourceWithModifyPlan {
 public:
  groupResource() = default;
  groupResource(std::shared_ptr<const common::clientAPI> c, const velmoraclient::WaitClock& clock)
      : client(std::move(c)), clock_(&clock) {}

  void Metadata(const base::Context& ctx, const tf::resource::MetadataRequest& req,
                tf::resource::MetadataResponse& resp) override;
  void Schema(const base::Context& ctx, const tf::resource::SchemaRequest& req,
              tf::resource::SchemaResponse& resp) override;
  void Configure(const base::Context& ctx, const tf::resource::ConfigureRequest& req,
                 tf::resource::ConfigureResponse& resp) override;
  // A block left out of the configuration is planned away, not kept from
  // the state (it is Optional+Computed), so that removing it tears the
  // front door down and a group without one plans none. The zones are
  // planned unknown when the subnets change.
  void ModifyPlan(const base::Context& ctx, const tf::resource::ModifyPlanRequest& req,
                  tf::resource::ModifyPlanResponse& resp) override;
  void Create(const base::Context& ctx, const tf::resource::CreateRequest& req,
              tf::resource::CreateResponse& resp) override;
  void Read(const base::Context& ctx, const tf::resource::ReadRequest& req,
            tf::resource::ReadResponse& resp) override;
  void Update(const base::Context& ctx, const tf::resource::UpdateRequest& req,
              tf::resource::UpdateResponse& resp) override;
  void Delete(const base::Context& ctx, const tf::resource::DeleteRequest& req,
              tf::resource::DeleteResponse& resp) override;
  void ImportState(const base::Context& ctx, const tf::resource::ImportStateRequest& req,
                   tf::resource::ImportStateResponse& resp) override;

 private:
  struct created {
    std::optional<gen::AutoScalingGroup> made;
    std::optional<gen::AutoScalingGroup> settled;
    bool gone = false;
    std::string wait_error;
    std::string error;
  };
  created createOnce(const base::Context& ctx, const std::string& project,
                     const gen::AutoScalingGroupCreateRequest& body, bool front_door,
                     const gen::RequestEditorFn& editor) const;

  std::shared_ptr<const common::clientAPI> client;
  const velmoraclient::WaitClock* clock_ = &velmoraclient::SystemWaitClock();
  const tf::log::Logger* logger_ = nullptr;
};

}  // namespace asg

#endif  // VELMORA_INTERNAL_RESOURCES_ASG_GROUP_RESOURCE_H_

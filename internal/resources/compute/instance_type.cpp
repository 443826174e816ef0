#include "internal/resources/compute/instance_type.h"

#include <memory>
#include <string>
#include <utility>

#include "api/gen/hosts.api.gen.h"
#include "codegen/generated/resource_instance_type_api.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/attribute_path.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/read_delete.h"
#include "internal/resources/common/replacement.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/compute/compute.h"
#include "internal/velmoraclient/idempotency.h"

namespace compute {

namespace resource = tf::resource;
namespace types = tf::types;
using resource_instance_type::InstanceTypeModel;

namespace {

struct instanceTypeShape : resource_instance_type::Frame {
  static tf::schema::Schema Schema(const base::Context& ctx) {
    tf::schema::Schema s = resource_instance_type::InstanceTypeResourceSchema(ctx);
    // The API has no call that changes an entry: a configured change of any
    // of these can only be applied by a new entry.
    common::ReplaceOnChange(s, {"default_root_volume_bytes", "description", "disk_iops", "disk_throughput_mbps",
                                "display_name", "network_performance", "network_throughput_mbps", "tags"});
    return s;
  }

  // The catalogue answers a removal with the removed entry: any other
  // answer but a 404 left it in place.
  static constexpr const char* kDelete = "Remove instance type";
  static base::Result<gen::RemoveInstanceTypeResponse> Delete(const common::frameTools& t, const base::Context& ctx,
                                                              const Model& m) {
    auto answer = t.client.hosts->RemoveInstanceTypeWithResponse(ctx, m.Name.ValueString());
    if (answer && answer->StatusCode() != 404 && !answer->JSON200) {
      return std::unexpected(t.client.HTTPError(answer->StatusCode(), answer->Body));
    }
    return answer;
  }

  static constexpr const char* kCreate = "Create instance type";
  static common::CreatedObject<gen::InstanceType> Create(const common::frameTools& t, const base::Context& ctx,
                                                         Model& m, tf::diag::Diagnostics& diags) {
    const gen::CreateInstanceTypeRequest body = resource_instance_type::CreateBody(m, diags);
    if (diags.HasError()) return {};
    const auto read = [&](const std::string& name) { return t.client.hosts->GetInstanceTypeWithResponse(ctx, name); };
    bool asked_again = false;
    return common::CreateUnderKey(
        t.client, t.logger,
        {.what = "velmora_instance_type create",
         .key = resource_instance_type::CreateKey(m),
         .noun = "instance type",
         .status = 201,
         .gone = "instance type " + body.Name + " is gone after its create",
         .settle_failed = ""},
        [&](const gen::RequestEditorFn& editor) -> base::Result<gen::CreateInstanceTypeResponse> {
          auto answer = t.client.hosts->CreateInstanceTypeWithResponse(ctx, body, {editor});
          const bool unread = !answer || !answer->JSON201;
          // A 201 whose body cannot be read even when asked for again
          // still made the entry: the read by its name finds it.
          if (asked_again && answer && answer->StatusCode() == 201 && !answer->JSON201) {
            auto entry = read(body.Name);
            if (!entry || !entry->JSON200) {
              const base::Error error =
                  entry ? t.client.HTTPError(entry->StatusCode(), entry->Body) : std::move(entry.error());
              return std::unexpected(
                  base::Error("the create's answer could not be read, nor the entry after it: " + error.Text()));
            }
            answer->JSON201 = std::move(entry->JSON200);
          }
          asked_again = unread;
          return answer;
        },
        &gen::CreateInstanceTypeResponse::JSON201, common::ReadBackBy(t.client, &gen::InstanceType::Name, read));
  }

  // No call changes an entry: an update only reads it again.
  static constexpr const char* kUpdate = "Update instance type";
  static auto Update(const common::frameTools& t, const base::Context& ctx, const Model& plan, const Model&,
                     tf::diag::Diagnostics&) {
    return t.client.hosts->GetInstanceTypeWithResponse(ctx, plan.Name.ValueString());
  }
};

using instanceTypeResource = common::resourceFrame<instanceTypeShape>;

}  // namespace

std::unique_ptr<resource::Resource> NewInstanceTypeResource() { return std::make_unique<instanceTypeResource>(); }

}  // namespace compute

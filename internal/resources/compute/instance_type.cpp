#include "internal/resources/compute/instance_type.h"

#include <string>
#include <utility>

#include "codegen/generated/resource_instance_type_api.h"

namespace compute {

common::CreatedObject<gen::InstanceType> createInstanceType(const common::frameTools& t, const base::Context& ctx,
                                                            instanceTypeModel& m, tf::diag::Diagnostics& diags) {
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

base::Result<gen::RemoveInstanceTypeResponse> removeInstanceType(const common::frameTools& t,
                                                                 const base::Context& ctx, const instanceTypeModel& m) {
  auto answer = t.client.hosts->RemoveInstanceTypeWithResponse(ctx, m.Name.ValueString());
  if (answer && answer->StatusCode() != 404 && !answer->JSON200) {
    return std::unexpected(t.client.HTTPError(answer->StatusCode(), answer->Body));
  }
  return answer;
}

base::Result<gen::GetInstanceTypeResponse> rereadInstanceType(const common::frameTools& t, const base::Context& ctx,
                                                              const instanceTypeModel& plan, const instanceTypeModel&,
                                                              tf::diag::Diagnostics&) {
  return resource_instance_type::Frame::Get(t, ctx, plan);
}

}  // namespace compute

#include "internal/resources/compute/ssh_ca.h"

#include <memory>
#include <string>
#include <utility>

#include "api/gen/compute.api.gen.h"
#include "codegen/generated/resource_ssh_ca_api.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/attribute_path.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/read_delete.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/compute/compute.h"
#include "internal/velmoraclient/provider_data.h"

namespace compute {

namespace resource = tf::resource;
namespace types = tf::types;
using resource_ssh_ca::SshCaModel;

namespace {

struct sshCAShape {
  using Model = SshCaModel;
  static constexpr const char* kTypeSuffix = "_ssh_ca";
  static constexpr const char* kMarkdownDescription =
      "Manages a Velmora project's SSH Certificate Authority (SPEC-033): its validity ceilings and rotation grace "
      "window. The CA is lazily provisioned on apply; its signing key lives only in OpenBao and is never exposed — "
      "the user/host CA public keys and generations are surfaced as read-only attributes. A per-project singleton: "
      "destroying the resource removes it from Terraform state but does not delete the CA. The sign-rate quota is "
      "operator-managed and read-only here.";
  static constexpr auto Schema = resource_ssh_ca::SshCaResourceSchema;

  static constexpr const char* kRead = "Read SSH CA";
  static constexpr auto Sync = resource_ssh_ca::Sync;
  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.compute->GetSSHCAConfigWithResponse(ctx, m.ProjectId.ValueString());
  }

  // The authority is the project's own: the identifier names the project.
  static void Import(const base::Context&, const resource::ImportStateRequest& req,
                     resource::ImportStateResponse& resp, std::string_view) {
    resp.diagnostics.Append(resp.state.SetAttribute(common::Attr("project_id"), types::StringValue::Known(req.id)));
    resp.diagnostics.Append(resp.state.SetAttribute(common::Attr("id"), types::StringValue::Known(req.id)));
  }

  // The project is the prior state's: a change of it replaces the authority.
  static constexpr const char* kUpdate = "Set SSH CA config";
  static auto Update(const common::frameTools& t, const base::Context& ctx, const Model& plan, const Model&,
                     tf::diag::Diagnostics& diags) {
    return t.client.compute->PutSSHCAConfigWithResponse(ctx, plan.ProjectId.ValueString(),
                                                        resource_ssh_ca::PutBody(plan, diags));
  }
};

class sshCAResource final : public common::resourceFrame<sshCAShape> {
 public:
  // The settings are written with the same PUT as an update's, once the
  // project is filled in.
  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    SshCaModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&model.ProjectId, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    auto answer = sshCAShape::Update(tools(), ctx, model, model, resp.diagnostics);
    const auto* got = common::Record(*client, answer, sshCAShape::kUpdate, resp.diagnostics);
    if (!got) return;
    resource_ssh_ca::Sync(model, *got, resp.diagnostics);
    resp.diagnostics.Append(resp.state.Set(model));
  }

  // The authority stays on the platform; the framework drops the state.
  void Delete(const base::Context&, const resource::DeleteRequest&, resource::DeleteResponse&) override {}
};

}  // namespace

std::unique_ptr<resource::Resource> NewSSHCAResource() { return std::make_unique<sshCAResource>(); }

}  // namespace compute

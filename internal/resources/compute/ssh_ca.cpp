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

struct sshCAShape : resource_ssh_ca::Frame {
  // The authority is the project's own: the identifier names the project.
  static void Import(const base::Context&, const resource::ImportStateRequest& req,
                     resource::ImportStateResponse& resp, std::string_view) {
    resp.diagnostics.Append(resp.state.SetAttribute(common::Attr("project_id"), types::StringValue::Known(req.id)));
    resp.diagnostics.Append(resp.state.SetAttribute(common::Attr("id"), types::StringValue::Known(req.id)));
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

// velmora_quota_override: the operator's limit on one dimension for one
// project.
#include <memory>
#include <string>
#include <utility>

#include "api/gen/tenancy.api.gen.h"
#include "codegen/generated/resource_quota_override_api.h"
#include "base/text.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/platform/platform.h"
#include "internal/resources/platform/quota_settings.h"
#include "internal/velmoraclient/provider_data.h"

namespace platform {

namespace resource = tf::resource;
namespace types = tf::types;
using tf::tftypes::AttributePath;

base::Result<std::pair<std::string, std::string>> parseQuotaOverrideImportID(std::string_view id) {
  const auto slash = id.find('/');
  if (slash == std::string_view::npos || slash == 0 || slash + 1 == id.size()) {
    return base::Fail("import ID must be <project-id>/<dimension>, got " + base::Quote(id));
  }
  return std::pair{std::string(id.substr(0, slash)), std::string(id.substr(slash + 1))};
}

namespace {

// The delete and the update (the create's write as well) are the
// description's.
struct quotaOverrideShape : resource_quota_override::Frame {
  // The id joins the project the model names to the answered dimension.
  static void SyncUpdated(Model& m, const gen::QuotaOverride& got, tf::diag::Diagnostics& diags) {
    resource_quota_override::Sync(m, got, diags);
    m.Id = types::StringValue::Known(m.ProjectId.ValueString() + "/" + got.Dimension);
  }

  static void Import(const base::Context&, const resource::ImportStateRequest& req,
                     resource::ImportStateResponse& resp, std::string_view) {
    auto parts = parseQuotaOverrideImportID(req.id);
    if (!parts) {
      resp.diagnostics.AddError("Import velmora_quota_override", parts.error().Text());
      return;
    }
    const std::pair<const char*, std::string> values[] = {
        {"project_id", parts->first}, {"dimension", parts->second}, {"id", req.id}};
    for (const auto& [name, value] : values) {
      resp.diagnostics.Append(
          resp.state.SetAttribute(AttributePath().WithAttributeName(name), types::StringValue::Known(value)));
    }
  }
};

class quotaOverrideResource final : public common::resourceFrame<quotaOverrideShape> {
 public:
  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    quotaOverrideModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&model.ProjectId, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    auto answer = quotaOverrideShape::Update(tools(), ctx, model, model, resp.diagnostics);
    const auto* got = common::Record(*client, answer, "Create quota override", resp.diagnostics);
    if (!got) return;
    quotaOverrideShape::SyncUpdated(model, *got, resp.diagnostics);
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    quotaOverrideModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    const std::string project = model.ProjectId.ValueString();
    auto answer = client->tenancy->ListQuotaOverridesWithResponse(ctx, project);
    const auto* got = common::Record(*client, answer, "Read quota override", resp.diagnostics);
    if (!got) return;
    for (const auto& item : got->Items) {
      if (item.Dimension != model.Dimension.ValueString()) continue;
      quotaOverrideShape::SyncUpdated(model, item, resp.diagnostics);
      resp.diagnostics.Append(resp.state.Set(model));
      return;
    }
    resp.state.RemoveResource();
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewQuotaOverrideResource() { return std::make_unique<quotaOverrideResource>(); }

}  // namespace platform

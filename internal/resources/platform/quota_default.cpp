// velmora_quota_default: the install-wide default of one quota dimension.
#include <memory>
#include <string>
#include <utility>

#include "api/gen/tenancy.api.gen.h"
#include "codegen/generated/resource_quota_default_api.h"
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

std::optional<std::int64_t> quotaDefaultRestoreLimit(const std::optional<gen::QuotaDefault>& found) {
  if (!found || found->Limit == found->BuiltinLimit) return std::nullopt;
  return found->BuiltinLimit;
}

namespace {

// The write of `limit` for the model's dimension.
auto putDefault(const common::frameTools& t, const base::Context& ctx, const quotaDefaultModel& m, std::int64_t limit) {
  return t.client.tenancy->PutQuotaDefaultWithResponse(ctx, m.Dimension.ValueString(),
                                                       gen::PutQuotaDefaultRequest{.Limit = limit});
}

// The write of a limit takes a body of its own (the delete writes the
// built-in one); the description's Sync copies the answer.
struct quotaDefaultShape : resource_quota_default::Frame {
  static void Import(const base::Context&, const resource::ImportStateRequest& req,
                     resource::ImportStateResponse& resp, std::string_view) {
    if (req.id.empty()) {
      resp.diagnostics.AddError("Import velmora_quota_default",
                                "import ID must be the dimension key, e.g. network.vpcs.count");
      return;
    }
    for (const char* name : {"dimension", "id"}) {
      resp.diagnostics.Append(
          resp.state.SetAttribute(AttributePath().WithAttributeName(name), types::StringValue::Known(req.id)));
    }
  }

  static constexpr const char* kUpdate = "Update quota default";
  static auto Update(const common::frameTools& t, const base::Context& ctx, const Model& plan, const Model&,
                     tf::diag::Diagnostics&) {
    return putDefault(t, ctx, plan, plan.Limit.ValueInt64());
  }
};

class quotaDefaultResource final : public common::resourceFrame<quotaDefaultShape> {
 public:
  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    quotaDefaultModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError()) return;
    if (!put(ctx, model, model.Limit.ValueInt64(), "Create", resp.diagnostics)) return;
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    quotaDefaultModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError()) return;
    std::optional<gen::QuotaDefault> found = find(ctx, model.Dimension.ValueString(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    if (!found) {
      resp.state.RemoveResource();
      return;
    }
    resource_quota_default::Sync(model, *found, resp.diagnostics);
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    quotaDefaultModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError()) return;
    std::optional<gen::QuotaDefault> found = find(ctx, model.Dimension.ValueString(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    if (auto builtin = quotaDefaultRestoreLimit(found)) put(ctx, model, *builtin, "Delete", resp.diagnostics);
  }

 private:
  // Writes `limit` for the model's dimension and copies the answer in;
  // false after an error headed "<verb> quota default".
  bool put(const base::Context& ctx, quotaDefaultModel& model, std::int64_t limit, std::string_view verb,
           tf::diag::Diagnostics& diags) const {
    if (!velmoraclient::RequireClient(client, diags)) return false;
    const std::string summary = std::string(verb) + " quota default";
    auto answer = putDefault(tools(), ctx, model, limit);
    const auto* got = common::Record(*client, answer, summary, diags);
    if (!got) return false;
    resource_quota_default::Sync(model, *got, diags);
    return true;
  }

  // The listed default of `dimension`, or nullopt (also after an error).
  std::optional<gen::QuotaDefault> find(const base::Context& ctx, const std::string& dimension,
                                        tf::diag::Diagnostics& diags) const {
    if (!velmoraclient::RequireClient(client, diags)) return std::nullopt;
    auto answer = client->tenancy->ListQuotaDefaultsWithResponse(ctx);
    const auto* got = common::Record(*client, answer, "Read quota default", diags);
    if (!got) return std::nullopt;
    for (const auto& item : got->Items) {
      if (item.Dimension == dimension) return item;
    }
    return std::nullopt;
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewQuotaDefaultResource() { return std::make_unique<quotaDefaultResource>(); }

}  // namespace platform

#include "internal/resources/secrets/secret_version.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "api/gen/secrets.api.gen.h"
#include "codegen/generated/resource_secrets_secret_version_api.h"
#include "framework/types/collection.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/read_delete.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/secrets/secrets.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"
#include "internal/velmoraclient/replay.h"

namespace secrets {

namespace resource = tf::resource;
namespace types = tf::types;
using velmoraclient::StringOrEmpty;

void syncVersionState(const base::Context&, SecretsSecretVersionModel& model, const gen::SecretVersion& v,
                      tf::diag::Diagnostics& diags) {
  resource_secrets_secret_version::Sync(model, v, diags);
  if (!Known(model.VersionStage)) model.VersionStage = types::StringValue::Known("CURRENT");
  std::vector<types::AnyValue> stages;
  for (const std::string& stage : v.VersionStages) stages.emplace_back(types::StringValue::Known(stage));
  model.VersionStages = types::ListValue::New(types::StringType(), std::move(stages), diags);
}

namespace {

// The read's call is the description's; the stages' copy and the put under
// a sealed key are the version's own.
struct secretVersionShape : resource_secrets_secret_version::Frame {
  static constexpr auto Sync = syncVersionState;

  static constexpr const char* kCreate = "Put secret value";
  static constexpr auto kProject = &Model::ProjectId;
  static auto Create(const common::frameTools& t, const base::Context& ctx, Model& m, tf::diag::Diagnostics& diags) {
    const gen::SecretValuePutRequest body = resource_secrets_secret_version::CreateBody(m, diags);
    const std::string project = m.ProjectId.ValueString();
    const std::string secret = m.SecretId.ValueString();
    const std::string stage = Known(m.VersionStage) ? m.VersionStage.ValueString() : std::string("CURRENT");
    const velmoraclient::IdempotentRequest key = secretVersionCreateRequest(t.client, m);
    // A version that is gone, or no longer carries the stage asked for, was
    // the answer of an earlier put of the same value, since superseded (A,
    // then B, then A again must make A current once more).
    return common::CreateUnderKey(
        t.client, t.logger, {.what = key.what, .key = common::InputsOf(key), .noun = "secret version"},
        [&](const gen::RequestEditorFn& editor) {
          return t.client.secrets->PutSecretValueWithResponse(ctx, project, secret, body, {editor});
        },
        &gen::PutSecretValueResponse::JSON201, [&](const gen::SecretVersion& made) {
          return common::LiveRecord(t.client,
                                    t.client.secrets->GetSecretVersionWithResponse(ctx, project, secret, made.Id),
                                    [&](const gen::SecretVersion& now) {
                                      const auto& stages = now.VersionStages;
                                      return std::find(stages.begin(), stages.end(), stage) != stages.end();
                                    });
        });
  }
};

class secretVersionResource final : public common::resourceFrame<secretVersionShape> {
 public:
  using resourceFrame::resourceFrame;

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    SecretsSecretVersionModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    const std::string id = StringOrEmpty(model.Id);
    auto answer = client->secrets->DeleteSecretVersionWithResponse(ctx, StringOrEmpty(model.ProjectId),
                                                                   StringOrEmpty(model.SecretId), id);
    if (!answer) {
      resp.diagnostics.AddError("Delete secret version", answer.error().Text());
      return;
    }
    const int status = answer->StatusCode();
    if (status == 204 || status == 404) return;
    if (status == 409) {
      resp.diagnostics.AddWarning(
          "Secret version kept on the platform",
          fmt::format("version {} still carries a stage label, so the platform keeps it until it is superseded; it "
                      "was removed from Terraform state only",
                      id));
      return;
    }
    resp.diagnostics.AddError("Delete secret version", client->HTTPError(status, answer->Body).Text());
  }
};

}  // namespace

velmoraclient::IdempotentRequest secretVersionCreateRequest(const common::clientBase& client,
                                                            const SecretsSecretVersionModel& plan) {
  // Every input replaces the version, so each is in; the value is a secret,
  // so the fingerprint is sealed under the provider's key.
  return {.what = "velmora_secrets_secret_version create",
          .scope = "velmora_secrets_secret_version/" + StringOrEmpty(plan.ProjectId) + "/" +
                   StringOrEmpty(plan.SecretId),
          .fingerprint = client.SealedFingerprint(velmoraclient::Fingerprint(
              {StringOrEmpty(plan.SecretString), StringOrEmpty(plan.ValueKind), StringOrEmpty(plan.VersionStage)})),
          .revision = {}};
}

std::unique_ptr<resource::Resource> NewSecretVersionResource() { return std::make_unique<secretVersionResource>(); }

}  // namespace secrets

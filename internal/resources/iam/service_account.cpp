#include "internal/resources/iam/service_account.h"

#include <memory>
#include <string>

#include "api/gen/identity.api.gen.h"
#include "codegen/generated/resource_iam_service_account_key_api.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/iam/iam.h"

namespace iam {

namespace resource = tf::resource;
namespace types = tf::types;

void applyCreatedKey(serviceAccountKeyModel& model, const gen::SigningKey& key) {
  model.Id = types::StringValue::Known(key.Id);
  if (key.Label) {
    model.Label = types::StringValue::Known(*key.Label);
  } else if (!Known(model.Label)) {
    model.Label = types::StringValue::Known("");
  }
  if (!Known(model.Ttl)) model.Ttl = types::StringValue::Known("");
  model.Secret = common::NullableString(key.Secret);
}

namespace {

// The label's copy, the create under the key's own key and the refused
// update; the read's call, the revoke and the import are the description's.
struct serviceAccountKeyShape : resource_iam_service_account_key::Frame {
  static void Sync(Model& m, const gen::SigningKey& key) {
    if (key.Label) m.Label = types::StringValue::Known(*key.Label);
  }

  static constexpr const char* kCreate = "Create signing key";
  static constexpr auto kProject = &Model::ProjectId;
  static auto Create(const common::frameTools& t, const base::Context& ctx, Model& m, tf::diag::Diagnostics& diags) {
    const gen::CreateSigningKeyRequest body = resource_iam_service_account_key::CreateBody(m, diags);
    const std::string project = m.ProjectId.ValueString();
    const std::string account = m.ServiceAccountId.ValueString();
    // The platform replays the whole answer, secret included, so a create
    // repeated after a lost answer gets the secret it made; the read, which
    // carries none, only judges: a key that reads 404 or revoked was the
    // replay of an earlier create, whose key was revoked since.
    return common::CreateUnderKey(
        t.client, t.logger,
        {.what = "velmora_iam_service_account_key create", .key = resource_iam_service_account_key::CreateKey(m),
         .noun = "signing key", .body = common::AnswerBody::kWithheld},
        [&](const gen::RequestEditorFn& editor) {
          return t.client.identity->CreateSigningKeyWithResponse(ctx, project, account, body, {editor});
        },
        &gen::CreateSigningKeyResponse::JSON201, common::KeepingTheAnswer([&](const gen::SigningKey& made) {
          return common::LiveRecord(t.client,
                                    t.client.identity->GetSigningKeyWithResponse(ctx, project, account, made.Id),
                                    [](const gen::SigningKey& now) { return !now.RevokedAt; });
        }));
  }
  static constexpr auto SyncCreated = applyCreatedKey;
};

class serviceAccountKeyResource final : public common::resourceFrame<serviceAccountKeyShape> {
 public:
  using resourceFrame::resourceFrame;

  void Update(const base::Context&, const resource::UpdateRequest&, resource::UpdateResponse& resp) override {
    resp.diagnostics.AddError("Update signing key",
                              "signing keys are immutable; use lifecycle.replace_triggered_by or destroy+create");
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewServiceAccountKeyResource() {
  return std::make_unique<serviceAccountKeyResource>();
}

}  // namespace iam

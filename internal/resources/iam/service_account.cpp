#include "internal/resources/iam/service_account.h"

#include <memory>
#include <string>
#include <utility>

#include "api/gen/identity.api.gen.h"
#include "framework/planmodifier/standard.h"
#include "framework/validator/string_validators.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/created_read_back.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/read_delete.h"
#include "internal/resources/iam/iam.h"
#include "internal/resources/iam/schema_attributes.h"
#include "internal/validators/validators.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"
#include "internal/velmoraclient/replay.h"

namespace iam {

namespace resource = tf::resource;
namespace schema = tf::schema;
namespace types = tf::types;
using velmoraclient::StringOrEmpty;

IdempotencyInputs serviceAccountIdempotency(const serviceAccountModel& m) {
  const std::string project = StringOrEmpty(m.ProjectID), name = StringOrEmpty(m.DisplayName);
  return {.scope = "velmora_iam_service_account/" + project + "/" + name,
          .fingerprint = velmoraclient::Fingerprint({project, name})};
}

IdempotencyInputs serviceAccountKeyIdempotency(const serviceAccountKeyModel& m) {
  const std::string project = StringOrEmpty(m.ProjectID), account = StringOrEmpty(m.ServiceAccountID);
  return {.scope = "velmora_iam_service_account_key/" + project + "/" + account,
          .fingerprint = velmoraclient::Fingerprint({StringOrEmpty(m.Label), StringOrEmpty(m.TTL)})};
}

gen::UpdateServiceAccountRequest buildServiceAccountUpdate(const serviceAccountModel& plan,
                                                           const serviceAccountModel& prior) {
  gen::UpdateServiceAccountRequest body;
  if (StringOrEmpty(plan.DisplayName) != StringOrEmpty(prior.DisplayName)) body.DisplayName = StringOrEmpty(plan.DisplayName);
  if (!plan.Description.IsUnknown() && StringOrEmpty(plan.Description) != StringOrEmpty(prior.Description)) {
    body.Description = StringOrEmpty(plan.Description);
  }
  if (Known(plan.State) && !plan.State.Equal(prior.State)) {
    body.State = gen::UpdateServiceAccountRequestState(plan.State.ValueString());
  }
  return body;
}

void applyAPI(serviceAccountModel& model, const gen::ServiceAccount& a) {
  model.ID = types::StringValue::Known(a.Id);
  model.ProjectID = types::StringValue::Known(a.ProjectId);
  model.DisplayName = types::StringValue::Known(a.DisplayName);
  model.Description = types::StringValue::Known(a.Description.value_or(""));
  model.State = types::StringValue::Known(a.State.Value());
}

void applyCreatedKey(serviceAccountKeyModel& model, const gen::SigningKey& key) {
  model.ID = types::StringValue::Known(key.Id);
  if (key.Label) {
    model.Label = types::StringValue::Known(*key.Label);
  } else if (!Known(model.Label)) {
    model.Label = types::StringValue::Known("");
  }
  if (!Known(model.TTL)) model.TTL = types::StringValue::Known("");
  model.Secret = common::NullableString(key.Secret);
}

namespace {

// Fills the project of a plan; false (with "Missing project") when there is none.
template <typename M>
bool fillProject(const common::clientAPI& client, M& model, tf::diag::Diagnostics& diags) {
  projectscope::Fill(&model.ProjectID, client.DefaultProject(), diags);
  return !diags.HasError();
}

class serviceAccountResource final : public resource::Resource, public resource::ResourceWithImportState {
 public:
  void Metadata(const base::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_iam_service_account";
  }

  void Schema(const base::Context&, const resource::SchemaRequest&, resource::SchemaResponse& resp) override {
    schema::Schema s;
    s.markdown_description =
        "Manages a project-scoped Velmora service account: a non-human principal for pipelines, sidecars and "
        "scheduled jobs. It carries no rights of its own (grant them with `velmora_role_binding`); its signing "
        "keys are `velmora_iam_service_account_key`.";
    s.attributes.emplace("id", idAttribute("The account's identifier (sa-...)."));
    s.attributes.emplace("project_id", projectAttribute());
    s.attributes.emplace("display_name", schema::StringAttribute({
                                             .required = true,
                                             .description = "Operator-facing name, unique within the project.",
                                             .markdown_description = "Operator-facing name, unique within the project.",
                                             .validators = {tf::validator::StringLengthBetween(1, 100)},
                                         }));
    s.attributes.emplace("description", schema::StringAttribute({
                                            .optional = true,
                                            .computed = true,
                                            .description = "Free-form text.",
                                            .markdown_description = "Free-form text.",
                                            .validators = {tf::validator::StringLengthAtMost(1024)},
                                        }));
    s.attributes.emplace("state", schema::StringAttribute({
                                      .optional = true,
                                      .computed = true,
                                      .description = "Lifecycle state; the platform creates accounts active.",
                                      .markdown_description =
                                          "Lifecycle state; the platform creates accounts `active`.",
                                      .validators = {tf::validator::StringOneOf({"active", "disabled"})},
                                  }));
    resp.schema = std::move(s);
  }

  void Configure(const base::Context&, const resource::ConfigureRequest& req,
                 resource::ConfigureResponse& resp) override {
    common::ConfigureClient(req, resp, client);
    logger_ = req.logger;
  }

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    serviceAccountModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    if (!fillProject(*client, model, resp.diagnostics)) return;
    const serviceAccountModel plan = model;
    common::CreatedObject<gen::ServiceAccount> got = create(ctx, model);
    if (!got.object) {
      resp.diagnostics.AddError("Create service account", got.error);
      return;
    }
    const gen::ServiceAccount* created = &*got.object;
    applyAPI(model, *created);
    if (!got.error.empty()) {
      // The account exists: it stays tracked, and the error taints it.
      resp.diagnostics.AddError("Create service account", got.error);
      common::NullUnknowns(model);
      resp.diagnostics.Append(resp.state.Set(model));
      return;
    }
    // The create takes no state: a differing desired one follows as an update.
    if (Known(plan.State) && plan.State.ValueString() != created->State.Value()) {
      gen::UpdateServiceAccountRequest body;
      body.State = gen::UpdateServiceAccountRequestState(plan.State.ValueString());
      auto updated = update(ctx, model, body);
      if (!updated) {
        // The account exists: it stays tracked, and the error taints it.
        resp.diagnostics.AddError("Create service account", updated.error().Text());
        resp.diagnostics.Append(resp.state.Set(model));
        return;
      }
      applyAPI(model, *updated);
    }
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    common::ReadResource<serviceAccountModel>(
        ctx, req, resp, client, "Read service account",
        static_cast<void (*)(serviceAccountModel&, const gen::ServiceAccount&)>(applyAPI), [&](const serviceAccountModel& m) {
          return client->identity->GetServiceAccountWithResponse(ctx, m.ProjectID.ValueString(), m.ID.ValueString());
        });
  }

  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    serviceAccountModel plan, prior;
    resp.diagnostics.Append(req.plan.Get(plan));
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(req.state.Get(prior));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    auto updated = update(ctx, plan, buildServiceAccountUpdate(plan, prior));
    if (!updated) {
      resp.diagnostics.AddError("Update service account", updated.error().Text());
      return;
    }
    applyAPI(plan, *updated);
    resp.diagnostics.Append(resp.state.Set(plan));
  }

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    common::DeleteResource<serviceAccountModel>(
        req, resp, client, "Delete service account", [&](const serviceAccountModel& m) {
          return client->identity->DeleteServiceAccountWithResponse(ctx, m.ProjectID.ValueString(), m.ID.ValueString());
        });
  }

  void ImportState(const base::Context& ctx, const resource::ImportStateRequest& req,
                   resource::ImportStateResponse& resp) override {
    projectscope::ImportComposite(ctx, req, resp, client ? client->DefaultProject() : std::string(), {"id"});
  }

 private:
  // The create under the account's deterministic key and the read-back of
  // the account it names; sent once more with a fresh key when that account
  // is gone (the answer was the replay of an earlier create's).
  common::CreatedObject<gen::ServiceAccount> create(const base::Context& ctx, const serviceAccountModel& m) const {
    gen::CreateServiceAccountRequest body;
    body.DisplayName = m.DisplayName.ValueString();
    body.Description = common::OptionalString(m.Description);
    const IdempotencyInputs key = serviceAccountIdempotency(m);
    const std::string project = m.ProjectID.ValueString();
    return velmoraclient::SendIdempotent(
        {.what = "velmora_iam_service_account create", .scope = key.scope, .fingerprint = key.fingerprint,
         .revision = {}},
        logger_,
        [&](const gen::RequestEditorFn& editor) {
          return common::CreateThenReadBack(
              *client, "service account",
              [&] { return client->identity->CreateServiceAccountWithResponse(ctx, project, body, {editor}); },
              &gen::CreateServiceAccountResponse::JSON201, &gen::ServiceAccount::Id,
              [&](const std::string& id) { return client->identity->GetServiceAccountWithResponse(ctx, project, id); },
              &gen::GetServiceAccountResponse::JSON200);
        },
        common::JudgeCreated<gen::ServiceAccount>);
  }

  base::Result<gen::ServiceAccount> update(const base::Context& ctx, const serviceAccountModel& m,
                                           const gen::UpdateServiceAccountRequest& body) const {
    auto answer = client->identity->UpdateServiceAccountWithResponse(ctx, m.ProjectID.ValueString(), m.ID.ValueString(),
                                                                     body);
    if (!answer) return std::unexpected(std::move(answer.error()));
    if (!answer->JSON200) return std::unexpected(client->HTTPError(answer->StatusCode(), answer->Body));
    return std::move(*answer->JSON200);
  }

  std::shared_ptr<const common::clientAPI> client;
  const tf::log::Logger* logger_ = nullptr;
};

class serviceAccountKeyResource final : public resource::Resource, public resource::ResourceWithImportState {
 public:
  void Metadata(const base::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_iam_service_account_key";
  }

  void Schema(const base::Context&, const resource::SchemaRequest&, resource::SchemaResponse& resp) override {
    schema::Schema s;
    s.markdown_description =
        "Manages a signing key of a Velmora service account. The platform hands out the key's secret once, when "
        "the key is created; it is kept in the state, so whoever can read the state file can authenticate as the "
        "service account. Rotate a key by creating a new one, switching its consumers, then deleting the old one.";
    s.attributes.emplace("id", idAttribute("The key's identifier (sak-...)."));
    s.attributes.emplace("project_id", projectAttribute());
    s.attributes.emplace("service_account_id",
                         schema::StringAttribute({.required = true,
                                                  .description = "The service account that owns the key.",
                                                  .markdown_description = "The service account that owns the key.",
                                                  .plan_modifiers = {tf::planmodifier::RequiresReplace()},
                                                  .validators = {validators::AlnumID("sa")}}));
    const auto replacing = [](std::string doc, std::vector<tf::validator::ValidatorPtr> v) {
      return schema::StringAttribute({.optional = true,
                                      .computed = true,
                                      .description = doc,
                                      .markdown_description = doc,
                                      .plan_modifiers = {tf::planmodifier::UseStateForUnknown(),
                                                         tf::planmodifier::RequiresReplace()},
                                      .validators = std::move(v)});
    };
    s.attributes.emplace("label", replacing("Operator-facing label of the key.",
                                            {tf::validator::StringLengthAtMost(100)}));
    s.attributes.emplace("ttl", replacing("Lifetime of the key as a duration such as 24h or 720h; empty means no "
                                          "expiry.",
                                          {}));
    s.attributes.emplace("secret", schema::StringAttribute({.computed = true,
                                                            .sensitive = true,
                                                            .description = "The plaintext signing-key secret, set "
                                                                           "once from the create's answer.",
                                                            .markdown_description =
                                                                "The plaintext signing-key secret, set once from the "
                                                                "create's answer.",
                                                            .plan_modifiers = {
                                                                tf::planmodifier::UseStateForUnknown()}}));
    resp.schema = std::move(s);
  }

  void Configure(const base::Context&, const resource::ConfigureRequest& req,
                 resource::ConfigureResponse& resp) override {
    common::ConfigureClient(req, resp, client);
    logger_ = req.logger;
  }

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    serviceAccountKeyModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    if (!fillProject(*client, model, resp.diagnostics)) return;
    common::CreatedObject<gen::SigningKey> got = createKey(ctx, model);
    if (!got.object) {
      resp.diagnostics.AddError("Create signing key", got.error);
      return;
    }
    applyCreatedKey(model, *got.object);
    // The key exists: when its read-back failed, it goes into state with the
    // error, so that Terraform keeps tracking it.
    if (!got.error.empty()) resp.diagnostics.AddError("Create signing key", got.error);
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    serviceAccountKeyModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    auto answer = client->identity->GetSigningKeyWithResponse(ctx, model.ProjectID.ValueString(),
                                                              model.ServiceAccountID.ValueString(),
                                                              model.ID.ValueString());
    const auto* got = common::ReadOrRemove(*client, answer, "Read signing key", resp);
    if (!got) return;
    if (got->Label) model.Label = types::StringValue::Known(*got->Label);
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Update(const base::Context&, const resource::UpdateRequest&, resource::UpdateResponse& resp) override {
    resp.diagnostics.AddError("Update signing key",
                              "signing keys are immutable; use lifecycle.replace_triggered_by or destroy+create");
  }

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    common::DeleteResource<serviceAccountKeyModel>(
        req, resp, client, "Revoke signing key", [&](const serviceAccountKeyModel& m) {
          return client->identity->RevokeSigningKeyWithResponse(ctx, m.ProjectID.ValueString(),
                                                                m.ServiceAccountID.ValueString(),
                                                                m.ID.ValueString());
        });
  }

  void ImportState(const base::Context& ctx, const resource::ImportStateRequest& req,
                   resource::ImportStateResponse& resp) override {
    projectscope::ImportComposite(ctx, req, resp, client ? client->DefaultProject() : std::string(),
                                  {"service_account_id", "id"});
  }

 private:
  // The create under the key's deterministic key, then a read of the key its
  // answer names; sent once more with a fresh key when that key reads 404
  // or revoked (the answer was the replay of an earlier create, whose key
  // was revoked since). The platform replays the whole answer, secret
  // included, so a create repeated after a lost answer gets the secret it
  // made; the read, which carries none, only judges.
  common::CreatedObject<gen::SigningKey> createKey(const base::Context& ctx, const serviceAccountKeyModel& m) const {
    gen::CreateSigningKeyRequest body;
    body.Label = common::OptionalString(m.Label);
    body.Ttl = common::OptionalString(m.TTL);
    const std::string project = m.ProjectID.ValueString();
    const std::string account = m.ServiceAccountID.ValueString();
    const IdempotencyInputs key = serviceAccountKeyIdempotency(m);
    return velmoraclient::SendIdempotent(
        {.what = "velmora_iam_service_account_key create", .scope = key.scope, .fingerprint = key.fingerprint,
         .revision = {}},
        logger_,
        [&](const gen::RequestEditorFn& editor) {
          return common::CreateThenReadBack(
              *client, "signing key",
              [&] { return client->identity->CreateSigningKeyWithResponse(ctx, project, account, body, {editor}); },
              &gen::CreateSigningKeyResponse::JSON201,
              [&](const gen::SigningKey& made) -> base::Result<std::optional<gen::SigningKey>> {
                auto now = common::LiveRecord(
                    *client, client->identity->GetSigningKeyWithResponse(ctx, project, account, made.Id),
                    [](const gen::SigningKey& now_key) { return !now_key.RevokedAt; });
                if (!now || !*now) return now;
                return made;  // the read carries no secret
              },
              common::AnswerBody::kWithheld);
        },
        common::JudgeCreated<gen::SigningKey>);
  }

  std::shared_ptr<const common::clientAPI> client;
  const tf::log::Logger* logger_ = nullptr;
};

}  // namespace

std::unique_ptr<resource::Resource> NewServiceAccountResource() { return std::make_unique<serviceAccountResource>(); }

std::unique_ptr<resource::Resource> NewServiceAccountKeyResource() {
  return std::make_unique<serviceAccountKeyResource>();
}

}  // namespace iam

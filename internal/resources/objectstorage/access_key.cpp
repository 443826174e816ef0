#include "internal/resources/objectstorage/access_key.h"

#include <memory>

#include <fmt/format.h>

#include "api/gen/objectstorage.api.gen.h"
#include "base/text.h"
#include "framework/planmodifier/standard.h"
#include "framework/resource/resource.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/created_read_back.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/read_delete.h"
#include "internal/resources/objectstorage/import_id.h"
#include "internal/resources/objectstorage/objectstorage.h"
#include "internal/validators/validators.h"
#include "internal/velmoraclient/headers.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"
#include "internal/velmoraclient/replay.h"
#include "internal/velmoraclient/replay_create.h"

namespace objectstorage {

namespace resource = tf::resource;
namespace types = tf::types;
using tf::tftypes::AttributePath;
using velmoraclient::StringOrEmpty;

tf::schema::Schema s3AccessKeySchema() {
  namespace pm = tf::planmodifier;
  tf::schema::Schema s;
  s.markdown_description =
      "Manages a per-project S3 access key (SPEC-058 D-S3-4). The `secret_access_key` is returned ONLY at create "
      "time and persisted in the Terraform state file — treat the state file as a secret. Rotation = create a new "
      "key + update consumers + delete the old key.";
  s.attributes.emplace("access_key_id", tf::schema::StringAttribute({
                                            .computed = true,
                                            .markdown_description = "The S3 access key id.",
                                            .plan_modifiers = {pm::UseStateForUnknown()},
                                        }));
  s.attributes.emplace("display_name", tf::schema::StringAttribute({
                                           .optional = true,
                                           .computed = true,
                                           .markdown_description = "Operator-facing label for the key. Immutable.",
                                           .plan_modifiers = {pm::UseStateForUnknown(), pm::RequiresReplace()},
                                       }));
  s.attributes.emplace("project_id", tf::schema::StringAttribute({
                                         .optional = true,
                                         .computed = true,
                                         .markdown_description = "Project the key belongs to. Immutable.",
                                         .plan_modifiers = {pm::UseStateForUnknown(), pm::RequiresReplace()},
                                         .validators = {validators::ProjectID()},
                                     }));
  s.attributes.emplace("secret_access_key",
                       tf::schema::StringAttribute({
                           .computed = true,
                           .sensitive = true,
                           .markdown_description =
                               "The S3 secret access key. Surfaced ONCE at create time. Treat the state file as a secret.",
                           .plan_modifiers = {pm::UseStateForUnknown()},
                       }));
  return s;
}

std::string accessKeyCreateFailure(const gen::CreateS3AccessKeyResponse& a) {
  const bool problem = a.ApplicationproblemJSON400 || a.ApplicationproblemJSON403 || a.ApplicationproblemJSON409 ||
                       a.ApplicationproblemJSON503;
  if (problem) return velmoraclient::HTTPErrorFromBody(a.StatusCode(), a.Body).Text();
  std::string text = velmoraclient::HTTPErrorFromBody(a.StatusCode(), "").Text();
  if (!base::TrimSpace(a.Body).empty()) text += " (the answer's body is not shown: it may hold the secret access key)";
  return text;
}

listed findAccessKey(s3AccessKeyModel& model, const gen::S3AccessKeyList& list) {
  if (list.Items) {
    for (const gen::S3AccessKey& key : *list.Items) {
      if (key.AccessKeyId != StringOrEmpty(model.AccessKeyID)) continue;
      if (key.DisplayName) model.DisplayName = types::StringValue::Known(*key.DisplayName);
      return listed::kFound;
    }
  }
  return list.IsTruncated.value_or(false) ? listed::kUnsure : listed::kMissing;
}

velmoraclient::IdempotentRequest accessKeyCreateRequest(const s3AccessKeyModel& plan) {
  // The display name is the key's only input and replaces it; the project
  // is in the scope. Nothing secret is sent: the fingerprint stays plain.
  return {.what = "velmora_s3_access_key create",
          .scope = "velmora_s3_access_key/" + StringOrEmpty(plan.ProjectID),
          .fingerprint = velmoraclient::Fingerprint({StringOrEmpty(plan.DisplayName)}),
          .revision = {}};
}

namespace {

class s3AccessKeyResource final : public resource::Resource, public resource::ResourceWithImportState {
 public:
  void Metadata(const base::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_s3_access_key";
  }

  void Schema(const base::Context&, const resource::SchemaRequest&, resource::SchemaResponse& resp) override {
    resp.schema = s3AccessKeySchema();
  }

  void Configure(const base::Context&, const resource::ConfigureRequest& req,
                 resource::ConfigureResponse& resp) override {
    common::ConfigureClient(req, resp, client);
    logger_ = req.logger;
  }

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    s3AccessKeyModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&model.ProjectID, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    common::CreatedObject<gen::S3AccessKeyCreated> got = create(ctx, model);
    if (!got.object) {
      resp.diagnostics.AddError("Create access key", got.error);
      return;
    }
    const gen::S3AccessKeyCreated& made = *got.object;
    model.AccessKeyID = types::StringValue::Known(made.AccessKeyId);
    model.SecretAccessKey = types::StringValue::Known(made.SecretAccessKey);
    model.DisplayName = types::StringValue::Known(made.DisplayName.value_or(""));
    // The key exists: when its read-back failed, it goes into state with
    // the error, so that Terraform keeps tracking it.
    if (!got.error.empty()) resp.diagnostics.AddError("Create access key", got.error);
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    s3AccessKeyModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    const std::string project = StringOrEmpty(model.ProjectID);
    auto answer = client->objectstorage->ListS3AccessKeysWithResponse(ctx, project);
    const auto* got = common::Record(*client, answer, "Read access key", resp.diagnostics);
    if (!got) return;
    switch (findAccessKey(model, *got)) {
      case listed::kMissing:
        resp.state.RemoveResource();
        return;
      case listed::kUnsure:
        // A key the listing may show on a page it left out is not known to
        // be gone: it stays as it was.
        resp.diagnostics.AddWarning(
            "Access key not in a complete listing",
            fmt::format("the platform's listing of the access keys of project {} was truncated and does not show "
                        "access key {}; it stays in state as it was until a complete listing shows it gone",
                        project, StringOrEmpty(model.AccessKeyID)));
        break;
      case listed::kFound:
        break;
    }
    resp.diagnostics.Append(resp.state.Set(model));
  }

  // Every input replaces the key: an update has nothing to send.
  void Update(const base::Context&, const resource::UpdateRequest&, resource::UpdateResponse&) override {}

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    common::DeleteResource<s3AccessKeyModel>(req, resp, client, "Delete access key", [&](const s3AccessKeyModel& m) {
      return client->objectstorage->DeleteS3AccessKeyWithResponse(ctx, StringOrEmpty(m.ProjectID),
                                                                  StringOrEmpty(m.AccessKeyID));
    });
  }

  void ImportState(const base::Context&, const resource::ImportStateRequest& req,
                   resource::ImportStateResponse& resp) override {
    auto split = splitS3ImportID(req.id, client ? client->DefaultProject() : std::string());
    if (!split) {
      resp.diagnostics.AddError("Import access key",
                                "expected `<project_id>/<access_key_id>` (or `<access_key_id>` when the provider has "
                                "a `project`), got " +
                                    base::Quote(req.id));
      return;
    }
    resp.diagnostics.Append(resp.state.SetAttribute(AttributePath().WithAttributeName("project_id"),
                                                    types::StringValue::Known(split->project)));
    resp.diagnostics.Append(resp.state.SetAttribute(AttributePath().WithAttributeName("access_key_id"),
                                                    types::StringValue::Known(split->id)));
  }

 private:
  // The create under the key's deterministic key, then the listing that
  // shows whether the key its answer names is still there; sent once more
  // with a fresh key when a complete listing lacks it (the answer was the
  // replay of an earlier create, whose key is deleted). The platform
  // replays the whole answer, secret included, so a create repeated after
  // a lost answer gets the secret it made.
  common::CreatedObject<gen::S3AccessKeyCreated> create(const base::Context& ctx, const s3AccessKeyModel& m) const {
    gen::S3AccessKeyCreateRequest body;
    body.DisplayName = common::OptionalString(m.DisplayName);
    const std::string project = m.ProjectID.ValueString();
    return velmoraclient::SendIdempotent(
        accessKeyCreateRequest(m), logger_,
        [&](const gen::RequestEditorFn& editor) {
          common::CreatedObject<gen::S3AccessKeyCreated> out;
          auto answer = velmoraclient::SendReadable(
              [&] { return client->objectstorage->CreateS3AccessKeyWithResponse(ctx, project, body, {editor}); },
              [](const gen::CreateS3AccessKeyResponse& a) { return a.StatusCode() == 201 && !a.JSON201; });
          if (!answer) {
            out.error = answer.error().Text();
            return out;
          }
          if (!answer->JSON201) {
            out.error = accessKeyCreateFailure(*answer);
            return out;
          }
          out.object = std::move(*answer->JSON201);
          auto listed_now = client->objectstorage->ListS3AccessKeysWithResponse(ctx, project);
          if (!listed_now || !listed_now->JSON200) {
            out.error = "read the access key back after its create: " +
                        (listed_now ? client->HTTPError(listed_now->StatusCode(), listed_now->Body).Text()
                                    : listed_now.error().Text());
            return out;
          }
          s3AccessKeyModel probe;
          probe.AccessKeyID = types::StringValue::Known(out.object->AccessKeyId);
          if (findAccessKey(probe, *listed_now->JSON200) == listed::kMissing) {
            out.gone = true;
            out.error = "the access key the create answered with is gone: a complete listing does not show it";
            out.object.reset();
          }
          return out;
        },
        common::JudgeCreated<gen::S3AccessKeyCreated>);
  }

  std::shared_ptr<const common::clientAPI> client;
  const tf::log::Logger* logger_ = nullptr;
};

}  // namespace

std::unique_ptr<resource::Resource> NewS3AccessKeyResource() { return std::make_unique<s3AccessKeyResource>(); }

}  // namespace objectstorage

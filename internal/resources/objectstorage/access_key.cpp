#include "internal/resources/objectstorage/access_key.h"

#include <memory>
#include <string_view>

#include <fmt/format.h>

#include "api/gen/objectstorage.api.gen.h"
#include "codegen/generated/resource_s3_access_key_api.h"
#include "base/text.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/read_delete.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/objectstorage/import_id.h"
#include "internal/resources/objectstorage/objectstorage.h"
#include "internal/velmoraclient/headers.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"

namespace objectstorage {

namespace resource = tf::resource;
namespace types = tf::types;
using tf::tftypes::AttributePath;
using velmoraclient::StringOrEmpty;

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
      if (key.AccessKeyId != StringOrEmpty(model.AccessKeyId)) continue;
      if (key.DisplayName) model.DisplayName = types::StringValue::Known(*key.DisplayName);
      return listed::kFound;
    }
  }
  return list.IsTruncated.value_or(false) ? listed::kUnsure : listed::kMissing;
}

namespace {

// The description's delete; the shape adds the import's texts and the create
// under a deterministic key.
struct s3AccessKeyShape : resource_s3_access_key::Frame {
  static void Import(const base::Context&, const resource::ImportStateRequest& req,
                     resource::ImportStateResponse& resp, std::string_view default_project) {
    auto split = splitS3ImportID(req.id, std::string(default_project));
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

  // The create under the key's deterministic key, then the listing that
  // shows whether the key its answer names is still there; sent once more
  // with a fresh key when a complete listing lacks it (the answer was the
  // replay of an earlier create, whose key is deleted). The platform
  // replays the whole answer, secret included, so a create repeated after
  // a lost answer gets the secret it made, which no read gives again: the
  // answer is what is kept.
  static constexpr const char* kCreate = "Create access key";
  static constexpr auto kProject = &s3AccessKeyModel::ProjectId;
  static common::CreatedObject<gen::S3AccessKeyCreated> Create(const common::frameTools& t, const base::Context& ctx,
                                                               Model& m, tf::diag::Diagnostics& diags) {
    const gen::S3AccessKeyCreateRequest body = resource_s3_access_key::CreateBody(m, diags);
    const std::string project = m.ProjectId.ValueString();
    return common::CreateUnderKey(
        t.client, t.logger,
        {.what = "velmora_s3_access_key create",
         .key = resource_s3_access_key::CreateKey(m),
         .noun = "access key",
         .status = 201,
         .gone = "the access key the create answered with is gone: a complete listing does not show it"},
        [&](const gen::RequestEditorFn& editor) {
          return t.client.objectstorage->CreateS3AccessKeyWithResponse(ctx, project, body, {editor});
        },
        &gen::CreateS3AccessKeyResponse::JSON201,
        [&](const gen::S3AccessKeyCreated& made) -> common::Settled<gen::S3AccessKeyCreated> {
          auto listed_now = t.client.objectstorage->ListS3AccessKeysWithResponse(ctx, project);
          if (!listed_now) return std::unexpected(listed_now.error());
          if (!listed_now->JSON200) {
            return std::unexpected(t.client.HTTPError(listed_now->StatusCode(), listed_now->Body));
          }
          s3AccessKeyModel probe;
          probe.AccessKeyId = types::StringValue::Known(made.AccessKeyId);
          if (findAccessKey(probe, *listed_now->JSON200) == listed::kMissing) return std::nullopt;
          return made;
        },
        accessKeyCreateFailure);
  }
  static void SyncCreated(s3AccessKeyModel& model, const gen::S3AccessKeyCreated& made, tf::diag::Diagnostics& diags) {
    resource_s3_access_key::Sync(model, made, diags);
    model.DisplayName = types::StringValue::Known(made.DisplayName.value_or(""));
  }
};

class s3AccessKeyResource final : public common::resourceFrame<s3AccessKeyShape> {
 public:
  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    s3AccessKeyModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    const std::string project = StringOrEmpty(model.ProjectId);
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
                        project, StringOrEmpty(model.AccessKeyId)));
        break;
      case listed::kFound:
        break;
    }
    resp.diagnostics.Append(resp.state.Set(model));
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewS3AccessKeyResource() { return std::make_unique<s3AccessKeyResource>(); }

}  // namespace objectstorage

/*
 * Settles a new access key, judges a read and starts an import, working only on what the caller
 * passes in. findAccessKey is the one place that matches a key against a project's listing;
 * accessKeySettled uses it after a create and accessKeyListed on a read. Both keep the key when a
 * truncated listing leaves its fate open, but only the read warns about it. accessKeyCreateFailure
 * stands apart and words a failed create answer without its raw body.
 */
#include "internal/resources/objectstorage/access_key.h"

#include <fmt/format.h>

#include "api/gen/objectstorage.api.gen.h"
#include "base/text.h"
#include "internal/resources/common/problem_answer.h"
#include "internal/velmoraclient/headers.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/resources/common/project_scoped_id.h"

namespace objectstorage {

namespace types = tf::types;
using velmoraclient::StringOrEmpty;

std::string accessKeyCreateFailure(const gen::CreateS3AccessKeyResponse& a) {
  if (auto problem = common::ReadProblem(a.StatusCode(), a.Body)) return common::ProblemText(a.StatusCode(), *problem);
  // The empty string stands in for the body, so the error text is built from the status alone.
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
  // Also reached when the listing has no Items. An absent truncation flag counts as a complete
  // listing, so the key is then reported missing.
  return list.IsTruncated.value_or(false) ? listed::kUnsure : listed::kMissing;
}

common::Settled<gen::S3AccessKeyCreated> accessKeySettled(const common::frameTools& t, const base::Context& ctx,
                                                           const s3AccessKeyModel& m,
                                                           const gen::S3AccessKeyCreated& made) {
  auto listed_now = t.client.objectstorage->ListS3AccessKeysWithResponse(ctx, m.ProjectId.ValueString());
  if (!listed_now) return std::unexpected(listed_now.error());
  if (!listed_now->JSON200) return std::unexpected(t.client.HTTPError(listed_now->StatusCode(), listed_now->Body));
  // `m` is const and findAccessKey may write a display name, so a throwaway model carrying just
  // the new identifier is matched instead.
  s3AccessKeyModel probe;
  probe.AccessKeyId = types::StringValue::Known(made.AccessKeyId);
  // Only a proven absence gives nullopt. kUnsure settles as made, because sending the create again
  // could leave a second key beside a first that still exists.
  if (findAccessKey(probe, *listed_now->JSON200) == listed::kMissing) return std::nullopt;
  return made;
}

bool accessKeyListed(s3AccessKeyModel& model, const gen::S3AccessKeyList& list, tf::diag::Diagnostics& diags) {
  switch (findAccessKey(model, list)) {
    case listed::kMissing:
      return false;
    case listed::kUnsure:
      // A key the listing may show on a page it left out is not known to
      // be gone: it stays as it was.
      diags.AddWarning(
          "Access key not in a complete listing",
          fmt::format("the platform's listing of the access keys of project {} was truncated and does not show "
                      "access key {}; it stays in state as it was until a complete listing shows it gone",
                      StringOrEmpty(model.ProjectId), StringOrEmpty(model.AccessKeyId)));
      return true;
    case listed::kFound:
      return true;
  }
  // Reached only by a value outside the three cases; the key then stays in state rather than being
  // dropped.
  return true;
}

void importAccessKey(const base::Context&, const tf::resource::ImportStateRequest& req,
                     tf::resource::ImportStateResponse& resp, std::string_view default_project) {
  common::ImportProjectOrDefault(
      req, resp, default_project, "access_key_id", "Import access key",
      "expected `<project_id>/<access_key_id>` (or `<access_key_id>` when the provider has a `project`), got ", {});
}

}  // namespace objectstorage

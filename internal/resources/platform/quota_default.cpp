// velmora_quota_default: the install-wide default of one quota dimension.
// The write of a limit, its read in the list and the import are the
// description's; this is its destroy, which writes the built-in limit back.
#include <memory>
#include <string>
#include <utility>

#include "api/gen/tenancy.api.gen.h"
#include "codegen/generated/resource_quota_default_api.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/platform/quota_settings.h"
#include "internal/resources/common/pair_import.h"
#include "internal/resources/common/project_scoped_id.h"

namespace platform {

std::optional<std::int64_t> quotaDefaultRestoreLimit(const std::optional<gen::QuotaDefault>& found) {
  if (!found || found->Limit == found->BuiltinLimit) return std::nullopt;
  return found->BuiltinLimit;
}

namespace {

// The listed default of `dimension`, or nullopt.
std::optional<gen::QuotaDefault> listedDefault(const gen::QuotaDefaultList& list, const std::string& dimension) {
  for (const auto& item : list.Items) {
    if (item.Dimension == dimension) return item;
  }
  return std::nullopt;
}

}  // namespace

void restoreQuotaDefault(const common::frameTools& t, const base::Context& ctx, const quotaDefaultModel& m,
                         tf::diag::Diagnostics& diags) {
  auto answer = t.client.tenancy->ListQuotaDefaultsWithResponse(ctx);
  const auto* got = common::Record(t.client, answer, "Read quota default", diags);
  if (!got) return;
  std::optional<std::int64_t> builtin = quotaDefaultRestoreLimit(listedDefault(*got, m.Dimension.ValueString()));
  if (!builtin) return;
  // The state goes: only a refusal of the write matters.
  auto put = t.client.tenancy->PutQuotaDefaultWithResponse(ctx, m.Dimension.ValueString(),
                                                           gen::PutQuotaDefaultRequest{.Limit = *builtin});
  common::Record(t.client, put, "Delete quota default", diags);
}

void importQuotaOverride(const base::Context&, const tf::resource::ImportStateRequest& req,
                         tf::resource::ImportStateResponse& resp, std::string_view) {
  common::ImportPairAs(req, resp, {.first = "project_id",
                                  .second = "dimension",
                                  .expected = "import ID must be <project-id>/<dimension>, got ",
                                  .separator = '/',
                                  .summary = "Import velmora_quota_override",
                                  .quoted = true,
                                  .sets_id = true});
}

void importQuotaDefault(const base::Context&, const tf::resource::ImportStateRequest& req,
                        tf::resource::ImportStateResponse& resp, std::string_view) {
  common::ImportWholeKey(req, resp, {"dimension", "id"}, "Import velmora_quota_default",
                         "import ID must be the dimension key, e.g. network.vpcs.count");
}

}  // namespace platform

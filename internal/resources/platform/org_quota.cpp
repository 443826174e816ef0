#include "internal/resources/platform/org_quota.h"

#include "api/gen/tenancy.api.gen.h"
#include "internal/resources/common/answers.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"

namespace platform {

namespace types = tf::types;
using velmoraclient::StringOrEmpty;

namespace {

// The id of the kind, the three models naming their parts alike.
template <class Model>
std::string IdOf(orgQuotaKind kind, const Model& m) {
  if (kind == kindAllocation) {
    return StringOrEmpty(m.OrganizationId) + "/" + StringOrEmpty(m.ProjectId) + "/" + StringOrEmpty(m.Dimension);
  }
  return StringOrEmpty(m.OrganizationId) + "/" + StringOrEmpty(m.Dimension);
}

// The model once the platform holds `limit`: its id, and the empty
// `project_id` of the kinds without a project, never null.
template <class Model>
void Settle(orgQuotaKind kind, Model& m) {
  m.Id = types::StringValue::Known(IdOf(kind, m));
  if (kind != kindAllocation) m.ProjectId = types::StringValue::Known("");
}

template <class Model>
bool Write(orgQuotaKind kind, const common::clientAPI* client, const base::Context& ctx, Model& m,
           const std::string& summary, tf::diag::Diagnostics& diags) {
  // The validator sees only configured values; one that became known at
  // apply is checked here.
  if (types::Known(m.Limit) && m.Limit.ValueInt64() < 0) {
    diags.AddError(summary, "limit must be >= 0 (0 denies); destroy the resource to clear it");
    return false;
  }
  if (!velmoraclient::RequireClient(client, diags)) return false;
  const std::string organization = StringOrEmpty(m.OrganizationId);
  const std::string dimension = StringOrEmpty(m.Dimension);
  const gen::PutQuotaOverrideRequest body{.Limit = m.Limit.ValueInt64()};
  // A write succeeds with its 200 body, whose fields are not read.
  auto outcome = [&](auto answer) { return common::Record(*client, answer, summary, diags) != nullptr; };
  bool ok = false;
  switch (kind) {
    case kindCeiling:
      ok = outcome(client->tenancy->PutOrganizationQuotaCeilingWithResponse(ctx, organization, dimension, body));
      break;
    case kindProjectDefault:
      ok = outcome(client->tenancy->PutOrganizationProjectDefaultQuotaWithResponse(ctx, organization, dimension, body));
      break;
    default:
      ok = outcome(client->tenancy->PutOrganizationProjectQuotaWithResponse(ctx, organization,
                                                                            StringOrEmpty(m.ProjectId),
                                                                            dimension, body));
      break;
  }
  if (!ok) return false;
  Settle(kind, m);
  return true;
}

// The limit of the model's project (or, for the default, of its projects)
// on the model's dimension, when the organization's quotas name one.
template <class Model>
std::optional<std::int64_t> OrganizationLimit(orgQuotaKind kind, const Model& m,
                                              const gen::OrganizationQuotaList& list) {
  const std::string dimension = StringOrEmpty(m.Dimension);
  const std::string project = StringOrEmpty(m.ProjectId);
  for (const auto& item : list.Items) {
    if (item.Dimension != dimension) continue;
    if (kind == kindProjectDefault) return item.ProjectDefault;
    for (const auto& p : item.Projects) {
      if (p.ProjectId == project) return p.Allocation;
    }
  }
  return std::nullopt;
}

template <class Model>
bool Listed(orgQuotaKind kind, Model& m, std::optional<std::int64_t> limit) {
  if (!limit) return false;
  m.Limit = types::Int64Value::Known(*limit);
  Settle(kind, m);
  return true;
}

}  // namespace

std::string orgQuota::typeName() const {
  switch (kind) {
    case kindCeiling:
      return "organization_quota";
    case kindProjectDefault:
      return "organization_quota_default";
    default:
      return "quota_allocation";
  }
}

std::string orgQuota::id(const orgQuotaModel& m) const { return IdOf(kind, m); }

bool orgQuota::put(const base::Context& ctx, orgQuotaModel& m, std::string_view verb,
                   tf::diag::Diagnostics& diags) const {
  return Write(kind, client, ctx, m, std::string(verb) + " " + typeName(), diags);
}

bool writeOrganizationQuota(const common::frameTools& t, const base::Context& ctx, orgQuotaModel& m,
                            const std::string& summary, tf::diag::Diagnostics& diags) {
  return Write(kindCeiling, &t.client, ctx, m, summary, diags);
}

bool writeOrganizationQuotaDefault(const common::frameTools& t, const base::Context& ctx, orgQuotaDefaultModel& m,
                                   const std::string& summary, tf::diag::Diagnostics& diags) {
  return Write(kindProjectDefault, &t.client, ctx, m, summary, diags);
}

bool writeQuotaAllocation(const common::frameTools& t, const base::Context& ctx, quotaAllocationModel& m,
                          const std::string& summary, tf::diag::Diagnostics& diags) {
  return Write(kindAllocation, &t.client, ctx, m, summary, diags);
}

bool organizationQuotaListed(orgQuotaModel& m, const gen::QuotaOverrideList& list) {
  const std::string dimension = StringOrEmpty(m.Dimension);
  for (const auto& item : list.Items) {
    if (item.Dimension == dimension) return Listed(kindCeiling, m, item.Limit);
  }
  return false;
}

bool organizationQuotaDefaultListed(orgQuotaDefaultModel& m, const gen::OrganizationQuotaList& list) {
  return Listed(kindProjectDefault, m, OrganizationLimit(kindProjectDefault, m, list));
}

bool quotaAllocationListed(quotaAllocationModel& m, const gen::OrganizationQuotaList& list) {
  return Listed(kindAllocation, m, OrganizationLimit(kindAllocation, m, list));
}

}  // namespace platform

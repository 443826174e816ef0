#include "internal/resources/platform/org_quota.h"

#include <utility>
#include <vector>

#include "api/gen/tenancy.api.gen.h"
#include "api/gen/tenancy.gen.h"
#include "base/text.h"
#include "codegen/generated/resource_organization_quota_default.h"
#include "codegen/generated/resource_quota_allocation.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/platform/platform.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"

namespace platform {

namespace resource = tf::resource;
namespace schema = tf::schema;
namespace types = tf::types;
using tf::tftypes::AttributePath;
using velmoraclient::StringOrEmpty;

namespace {

constexpr std::string_view kCeilingDescription =
    "An organization's ceiling on one quota dimension (SPEC-052 D-QE-13): the sum of usage over all the org's "
    "projects. It also delegates the dimension to the org: its admins' allocations and per-project default then "
    "replace the platform defaults, up to the ceiling. Requires the operator (`quotas:UpdateQuotaOverride`). "
    "Destroy clears it. Import with `<organization_id>/<dimension>`.";
constexpr std::string_view kProjectDefaultDescription =
    "The limit each project of an organization gets on one dimension without an allocation of its own (SPEC-052 "
    "D-QE-13). At most the organization's ceiling; with no ceiling it can only lower a project's limit. Requires "
    "the org admin (`quotas:UpdateOrganizationQuotas`). Import with `<organization_id>/<dimension>`.";
constexpr std::string_view kAllocationDescription =
    "An organization admin's limit for one of its projects on one dimension (SPEC-052 D-QE-13). At most the "
    "organization's ceiling; with no ceiling it can only lower the project's limit. The allocations may add up "
    "to more than the ceiling: the ceiling binds the sum. Requires `quotas:UpdateOrganizationQuotas`. Import with "
    "`<organization_id>/<project_id>/<dimension>`.";

}  // namespace

std::string orgQuotaResource::typeName() const {
  switch (kind) {
    case kindCeiling:
      return "organization_quota";
    case kindProjectDefault:
      return "organization_quota_default";
    default:
      return "quota_allocation";
  }
}

std::string orgQuotaResource::id(const orgQuotaModel& m) const {
  if (kind == kindAllocation) {
    return StringOrEmpty(m.OrganizationId) + "/" + StringOrEmpty(m.ProjectId) + "/" + StringOrEmpty(m.Dimension);
  }
  return StringOrEmpty(m.OrganizationId) + "/" + StringOrEmpty(m.Dimension);
}

void orgQuotaResource::Metadata(const base::Context&, const resource::MetadataRequest& req,
                                resource::MetadataResponse& resp) {
  resp.type_name = req.provider_type_name + "_" + typeName();
}

void orgQuotaResource::Schema(const base::Context& ctx, const resource::SchemaRequest&,
                              resource::SchemaResponse& resp) {
  schema::Schema s = kind == kindCeiling ? resource_organization_quota::OrganizationQuotaResourceSchema(ctx)
                     : kind == kindProjectDefault
                         ? resource_organization_quota_default::OrganizationQuotaDefaultResourceSchema(ctx)
                         : resource_quota_allocation::QuotaAllocationResourceSchema(ctx);
  const std::string_view description = kind == kindCeiling          ? kCeilingDescription
                                       : kind == kindProjectDefault ? kProjectDefaultDescription
                                                                    : kAllocationDescription;
  s.description = std::string(description);
  s.markdown_description = std::string(description);
  resp.schema = std::move(s);
}

void orgQuotaResource::Configure(const base::Context&, const resource::ConfigureRequest& req,
                                 resource::ConfigureResponse& resp) {
  common::ConfigureClient(req, resp, client);
}

bool orgQuotaResource::put(const base::Context& ctx, orgQuotaModel& m, std::string_view verb,
                           tf::diag::Diagnostics& diags) const {
  const std::string summary = std::string(verb) + " " + typeName();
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
  m.Id = types::StringValue::Known(id(m));
  if (kind != kindAllocation) m.ProjectId = types::StringValue::Known("");
  return true;
}

std::optional<std::int64_t> orgQuotaResource::read(const base::Context& ctx, const orgQuotaModel& m,
                                                   tf::diag::Diagnostics& diags) const {
  const std::string summary = "Read " + typeName();
  if (!velmoraclient::RequireClient(client, diags)) return std::nullopt;
  const std::string organization = StringOrEmpty(m.OrganizationId);
  const std::string dimension = StringOrEmpty(m.Dimension);
  if (kind == kindCeiling) {
    auto answer = client->tenancy->ListOrganizationQuotaCeilingsWithResponse(ctx, organization);
    const auto* got = common::Record(*client, answer, summary, diags);
    if (!got) return std::nullopt;
    for (const auto& item : got->Items) {
      if (item.Dimension == dimension) return item.Limit;
    }
    return std::nullopt;
  }
  auto answer = client->tenancy->GetOrganizationQuotasWithResponse(ctx, organization);
  if (answer && answer->StatusCode() == 404) return std::nullopt;
  const auto* got = common::Record(*client, answer, summary, diags);
  if (!got) return std::nullopt;
  const std::string project = StringOrEmpty(m.ProjectId);
  for (const auto& item : got->Items) {
    if (item.Dimension != dimension) continue;
    if (kind == kindProjectDefault) return item.ProjectDefault;
    for (const auto& p : item.Projects) {
      if (p.ProjectId == project) return p.Allocation;
    }
  }
  return std::nullopt;
}

void orgQuotaResource::Create(const base::Context& ctx, const resource::CreateRequest& req,
                              resource::CreateResponse& resp) {
  orgQuotaModel model;
  resp.diagnostics.Append(req.plan.Get(model));
  if (resp.diagnostics.HasError()) return;
  if (!put(ctx, model, "Create", resp.diagnostics)) return;
  resp.diagnostics.Append(resp.state.Set(model));
}

void orgQuotaResource::Update(const base::Context& ctx, const resource::UpdateRequest& req,
                              resource::UpdateResponse& resp) {
  orgQuotaModel model;
  resp.diagnostics.Append(req.plan.Get(model));
  if (resp.diagnostics.HasError()) return;
  if (!put(ctx, model, "Update", resp.diagnostics)) return;
  resp.diagnostics.Append(resp.state.Set(model));
}

void orgQuotaResource::Read(const base::Context& ctx, const resource::ReadRequest& req,
                            resource::ReadResponse& resp) {
  orgQuotaModel model;
  resp.diagnostics.Append(req.state.Get(model));
  if (resp.diagnostics.HasError()) return;
  std::optional<std::int64_t> limit = read(ctx, model, resp.diagnostics);
  if (resp.diagnostics.HasError()) return;
  if (!limit) {
    resp.state.RemoveResource();
    return;
  }
  model.Limit = types::Int64Value::Known(*limit);
  model.Id = types::StringValue::Known(id(model));
  if (kind != kindAllocation) model.ProjectId = types::StringValue::Known("");
  resp.diagnostics.Append(resp.state.Set(model));
}

void orgQuotaResource::Delete(const base::Context& ctx, const resource::DeleteRequest& req,
                              resource::DeleteResponse& resp) {
  orgQuotaModel model;
  resp.diagnostics.Append(req.state.Get(model));
  if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
  const std::string summary = "Delete " + typeName();
  const std::string organization = StringOrEmpty(model.OrganizationId);
  const std::string dimension = StringOrEmpty(model.Dimension);
  auto finish = [&](auto answer) {
    common::CheckDeleted(*client, answer, summary, resp.diagnostics, common::GoneOrNoContent);
  };
  switch (kind) {
    case kindCeiling:
      finish(client->tenancy->DeleteOrganizationQuotaCeilingWithResponse(ctx, organization, dimension));
      break;
    case kindProjectDefault:
      finish(client->tenancy->DeleteOrganizationProjectDefaultQuotaWithResponse(ctx, organization, dimension));
      break;
    default:
      finish(client->tenancy->DeleteOrganizationProjectQuotaWithResponse(ctx, organization,
                                                                         StringOrEmpty(model.ProjectId),
                                                                         dimension));
      break;
  }
}

void orgQuotaResource::ImportState(const base::Context&, const resource::ImportStateRequest& req,
                                   resource::ImportStateResponse& resp) {
  const std::vector<std::string> parts = base::Split(req.id, "/");
  const std::size_t want = kind == kindAllocation ? 3 : 2;
  if (parts.size() != want) {
    resp.diagnostics.AddError("Import velmora_" + typeName(),
                              std::string("import ID must be ") +
                                  (kind == kindAllocation ? "<organization_id>/<project_id>/<dimension>"
                                                          : "<organization_id>/<dimension>"));
    return;
  }
  auto set = [&](const char* name, const std::string& value) {
    resp.diagnostics.Append(
        resp.state.SetAttribute(AttributePath().WithAttributeName(name), types::StringValue::Known(value)));
  };
  set("organization_id", parts.front());
  if (kind == kindAllocation) set("project_id", parts[1]);
  set("dimension", parts.back());
  set("id", req.id);
}

std::unique_ptr<resource::Resource> NewOrganizationQuotaResource() {
  return std::make_unique<orgQuotaResource>(kindCeiling);
}
std::unique_ptr<resource::Resource> NewOrganizationQuotaDefaultResource() {
  return std::make_unique<orgQuotaResource>(kindProjectDefault);
}
std::unique_ptr<resource::Resource> NewQuotaAllocationResource() {
  return std::make_unique<orgQuotaResource>(kindAllocation);
}

}  // namespace platform

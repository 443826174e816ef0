// The organization's quota settings, three resource types served by one
// record whose kind picks the type name, the project attribute, the calls
// and the import form:
//   velmora_organization_quota          the organization's ceiling
//   velmora_organization_quota_default  the limit of its projects without an allocation
//   velmora_quota_allocation            one project's allocation
// Every write is a PUT of one limit and every removal a DELETE; nothing
// carries an idempotency key. The constructors are in platform.h.
#ifndef VELMORA_INTERNAL_RESOURCES_PLATFORM_ORG_QUOTA_H_
#define VELMORA_INTERNAL_RESOURCES_PLATFORM_ORG_QUOTA_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/context.h"
#include "codegen/generated/resource_organization_quota.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/client_api.h"

namespace platform {

enum orgQuotaKind : std::int64_t { kindCeiling = 0, kindProjectDefault = 1, kindAllocation = 2 };

// The three descriptions have the same attributes, so the model of one
// reads and writes the state of every kind.
using orgQuotaModel = resource_organization_quota::OrganizationQuotaModel;

class orgQuotaResource final : public tf::resource::Resource, public tf::resource::ResourceWithImportState {
 public:
  explicit orgQuotaResource(orgQuotaKind kind) : kind(kind) {}

  void Metadata(const base::Context& ctx, const tf::resource::MetadataRequest& req,
                tf::resource::MetadataResponse& resp) override;
  void Schema(const base::Context& ctx, const tf::resource::SchemaRequest& req,
              tf::resource::SchemaResponse& resp) override;
  void Configure(const base::Context& ctx, const tf::resource::ConfigureRequest& req,
                 tf::resource::ConfigureResponse& resp) override;
  void Create(const base::Context& ctx, const tf::resource::CreateRequest& req,
              tf::resource::CreateResponse& resp) override;
  void Read(const base::Context& ctx, const tf::resource::ReadRequest& req, tf::resource::ReadResponse& resp) override;
  void Update(const base::Context& ctx, const tf::resource::UpdateRequest& req,
              tf::resource::UpdateResponse& resp) override;
  void Delete(const base::Context& ctx, const tf::resource::DeleteRequest& req,
              tf::resource::DeleteResponse& resp) override;
  void ImportState(const base::Context& ctx, const tf::resource::ImportStateRequest& req,
                   tf::resource::ImportStateResponse& resp) override;

  // "organization_quota", "organization_quota_default" or "quota_allocation".
  std::string typeName() const;
  // "<organization>/<dimension>", or for an allocation
  // "<organization>/<project>/<dimension>"; unset parts are empty.
  std::string id(const orgQuotaModel& model) const;
  // Writes the model's limit; on success sets `id` (and the empty
  // `project_id` of the kinds without a project). `verb` ("Create",
  // "Update") heads the error summaries. False after an error.
  bool put(const base::Context& ctx, orgQuotaModel& model, std::string_view verb, tf::diag::Diagnostics& diags) const;
  // The platform's current limit of the model's setting, or nullopt when
  // it has none (also after an error, which is added to `diags`).
  std::optional<std::int64_t> read(const base::Context& ctx, const orgQuotaModel& model,
                                   tf::diag::Diagnostics& diags) const;

  std::shared_ptr<const common::clientAPI> client;
  orgQuotaKind kind;
};

}  // namespace platform

#endif  // VELMORA_INTERNAL_RESOURCES_PLATFORM_ORG_QUOTA_H_

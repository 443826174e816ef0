#include "internal/resources/dns/record_set.h"

#include <string>
#include <utility>

#include "api/gen/dns.api.gen.h"
#include "codegen/generated/resource_dns_record_set_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/read_delete.h"
#include "internal/resources/common/replacement.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/dns/dns.h"
#include "internal/resources/dns/planmodifiers.h"

namespace dns {

namespace resource = tf::resource;
namespace types = tf::types;

namespace {

// The read, delete and import are the description's; the create is under a
// key of the set's own, and an update sends the records alone.
struct recordSetShape : resource_dns_record_set::Frame {
  static tf::schema::Schema Schema(const base::Context& ctx) {
    auto schema = resource_dns_record_set::DnsRecordSetResourceSchema(ctx);
    // No call changes either after the create: only the records are sent
    // by an update.
    common::ReplaceOnChange(schema, {"vpc_id", "alias_target"});
    schema.attributes.at("records").options.plan_modifiers.push_back(recordsKeepStoredOrder());
    return schema;
  }
  static void Sync(const base::Context& ctx, Model& m, const gen::RecordSet& rs, tf::diag::Diagnostics& diags) {
    syncRecordSetState(ctx, m, rs, diags, common::AnswerTo::kRead);
  }
  static constexpr bool kKeepPriorWhenInputsUnchanged = true;

  static constexpr const char* kCreate = "Create DNS record set";
  static constexpr auto kProject = &Model::ProjectId;
  static common::CreatedObject<gen::RecordSet> Create(const common::frameTools& t, const base::Context& ctx,
                                                      Model& m, tf::diag::Diagnostics& diags) {
    auto records = recordsToInputs(ctx, m.Records, diags);
    if (diags.HasError()) return {};
    const gen::CreateRecordSetRequest body = buildRecordSetCreateBody(m, std::move(records));
    const std::string project = m.ProjectId.ValueString();
    const std::string zone = m.ZoneId.ValueString();
    return common::CreateUnderKey(
        t.client, t.logger,
        {.what = "velmora_dns_record_set create",
         .key = recordSetCreateIdempotency(m),
         .noun = "DNS record set",
         .status = 201,
         .gone = "DNS record set {id} is gone after its create",
         .settle_failed = ""},
        [&](const gen::RequestEditorFn& editor) {
          return t.client.dns->CreateRecordSetWithResponse(ctx, project, zone, body, {editor});
        },
        &gen::CreateRecordSetResponse::JSON201,
        common::ReadBackBy(t.client, &gen::RecordSet::Id, [&](const std::string& id) {
          return t.client.dns->GetRecordSetWithResponse(ctx, project, zone, id);
        }));
  }
  static void SyncCreated(const base::Context& ctx, Model& m, const gen::RecordSet& rs,
                          tf::diag::Diagnostics& diags) {
    syncRecordSetState(ctx, m, rs, diags, common::AnswerTo::kWrite);
  }

  static constexpr const char* kUpdate = "Update DNS record set";
  static base::Result<gen::ChangeRecordSetRecordsResponse> Update(const common::frameTools& t,
                                                                  const base::Context& ctx, const Model& plan,
                                                                  const Model&, tf::diag::Diagnostics& diags) {
    auto records = recordsToInputs(ctx, plan.Records, diags);
    // The records' error is in `diags`: nothing is sent.
    if (diags.HasError()) return base::Fail("the records did not convert");
    gen::ChangeRecordSetRecordsRequest body;
    if (records) body.Records = gen::List<gen::RecordInput>(std::move(*records));
    return t.client.dns->ChangeRecordSetRecordsWithResponse(ctx, plan.ProjectId.ValueString(),
                                                            plan.ZoneId.ValueString(), plan.Id.ValueString(), body);
  }
  static constexpr auto SyncUpdated = SyncCreated;
};

using recordSetResource = common::resourceFrame<recordSetShape>;

}  // namespace

std::unique_ptr<resource::Resource> NewDNSRecordSetResource() { return std::make_unique<recordSetResource>(); }

std::unique_ptr<resource::Resource> NewDNSRecordSetResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                                   const velmoraclient::WaitClock& clock) {
  return std::make_unique<recordSetResource>(std::move(client), clock);
}

}  // namespace dns

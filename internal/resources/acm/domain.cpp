// velmora_acm_domain.
#include "internal/resources/acm/domain.h"

#include <array>
#include <memory>
#include <string>
#include <utility>

#include "api/gen/loadbalancing.api.gen.h"
#include "framework/planmodifier/standard.h"
#include "framework/validator/string_validators.h"
#include "internal/resources/acm/acm.h"
#include "internal/resources/acm/plan.h"
#include "internal/resources/acm/values.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/kept_values.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/common/time_values.h"
#include "internal/textutil/casefold.h"
#include "internal/validators/validators.h"

namespace acm {

namespace resource = tf::resource;
namespace schema = tf::schema;
namespace types = tf::types;
namespace pm = tf::planmodifier;

void applyDomain(domainModel& m, const gen::AcmDomainBinding& b) {
  m.ID = types::StringValue::Known(b.Id);
  m.ProjectID = types::StringValue::Known(b.ProjectId);
  m.Solver = types::StringValue::Known(b.Solver.Value());
  m.Arn = types::StringValue::Known(b.Arn);
  m.State = types::StringValue::Known(b.State.Value());
  if (!(types::Known(m.Domain) && textutil::EqualFold(m.Domain.ValueString(), b.Domain))) {
    m.Domain = types::StringValue::Known(b.Domain);
  }
  m.CredentialID = common::TextKeepingEmpty(m.CredentialID, b.CredentialId);
  m.StateReason = common::NullIfEmpty(b.StateReason);
  m.CnameName = common::NullIfEmpty(b.CnameName);
  m.CnameTarget = common::NullIfEmpty(b.CnameTarget);
  if (types::Known(m.CnameName) && types::Known(m.CnameTarget)) {
    m.CnameInstruction = types::StringValue::Known("Create a CNAME record " + m.CnameName.ValueString() +
                                                   " pointing to " + m.CnameTarget.ValueString());
  } else {
    m.CnameInstruction = types::StringValue::Null();
  }
  m.VerifiedAt = common::nullableUTCTime(b.VerifiedAt);
}

namespace {

constexpr std::string_view kDomainMarkdownDescription =
    "Binds one DNS name of a project to the solver that answers the DNS-01 challenges of its public certificates: "
    "`cloudflare` (the platform edits the zone at Cloudflare with a `velmora_acm_dns_credential`), `vmdns` (the "
    "zone is served by the platform's own DNS service) or `cname` (delegation: you create the one CNAME record "
    "that `cname_instruction` names, and nothing else of your zone is touched). A `cname` binding stays "
    "`pending_cname` until that record resolves; every refresh of a pending binding asks the platform to verify "
    "it again.\n\n"
    "Import with `<project_id>/<domain_binding_id>`.";

schema::Schema domainSchema() {
  schema::Schema s;
  s.markdown_description = std::string(kDomainMarkdownDescription);
  s.attributes = {
      {"id", computedString("The domain binding id.", true)},
      {"project_id", schema::StringAttribute({.optional = true,
                                              .computed = true,
                                              .markdown_description = "Project the binding belongs to; falls "
                                                                      "back to the provider's `project`.",
                                              .plan_modifiers = keepAndReplace(),
                                              .validators = {validators::ProjectID()}})},
      {"domain", schema::StringAttribute(
                     {.required = true,
                      .markdown_description = "The DNS name. A wildcard covers the name without the `*.`.",
                      .plan_modifiers = {keepSameDomainName(), pm::RequiresReplace()}})},
      {"solver", schema::StringAttribute(
                     {.required = true,
                      .markdown_description = "The DNS-01 solver.",
                      .plan_modifiers = {pm::RequiresReplace()},
                      .validators = {tf::validator::StringOneOf({"vmdns", "cloudflare", "cname"})}})},
      {"credential_id",
       schema::StringAttribute({.optional = true,
                                .markdown_description = "For `cloudflare` only: the id of the "
                                                        "`velmora_acm_dns_credential` that edits the zone.",
                                .plan_modifiers = {pm::RequiresReplace()}})},
      {"arn", computedString("The binding ARN.", true)},
      {"state", computedString("`pending_cname` (the CNAME does not resolve yet), `verified` or `failed`.", false)},
      {"state_reason", computedString("Why the binding is not `verified`.", false)},
      {"cname_name", computedString("`cname` solver: the record name to create in your zone.", true)},
      {"cname_target", computedString("`cname` solver: what that record points to.", true)},
      {"cname_instruction", computedString("`cname` solver: the record to create, as a sentence that can be "
                                           "handed to whoever runs the zone.",
                                           true)},
      {"verified_at", computedString("When the binding was verified (RFC 3339).", false)},
  };
  return s;
}

struct domainShape {
  using Model = domainModel;
  static constexpr const char* kTypeSuffix = "_acm_domain";
  static schema::Schema Schema(const base::Context&) { return domainSchema(); }

  static constexpr const char* kRead = "Read domain binding";
  static constexpr auto Sync = applyDomain;
  // A pending delegation is checked again on every refresh; a check that
  // fails changes nothing.
  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    const std::string project = m.ProjectID.ValueString();
    const std::string id = m.ID.ValueString();
    auto answer = t.client.loadbalancing->GetAcmDomainWithResponse(ctx, project, id);
    if (answer && answer->JSON200 && answer->JSON200->State.Value() == "pending_cname") {
      auto verified = t.client.loadbalancing->VerifyAcmDomainWithResponse(ctx, project, id);
      if (verified && verified->JSON200) answer->JSON200 = std::move(verified->JSON200);
    }
    return answer;
  }

  static constexpr const char* kDelete = "Delete domain binding";
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.loadbalancing->DeleteAcmDomainWithResponse(ctx, m.ProjectID.ValueString(), m.ID.ValueString());
  }

  static constexpr std::array kImportParts = {"id"};
  static constexpr bool kKeepPriorWhenInputsUnchanged = true;

  static constexpr const char* kCreate = "Create domain binding";
  static constexpr auto kProject = &Model::ProjectID;
  static auto Create(const common::frameTools& t, const base::Context& ctx, Model& m, tf::diag::Diagnostics&) {
    gen::AcmCreateDomainBindingRequest body;
    body.CredentialId = common::OptionalString(m.CredentialID);
    body.Domain = m.Domain.ValueString();
    body.Solver = m.Solver.ValueString();
    return common::CreateUnderKey(
        t.client, t.logger, {.noun = "domain binding", .keyed = common::KeyChoice::kClientRandom},
        [&](const gen::RequestEditorFn&) {
          return t.client.loadbalancing->CreateAcmDomainWithResponse(ctx, m.ProjectID.ValueString(), body);
        },
        &gen::CreateAcmDomainResponse::JSON201, common::kAsAnswered);
  }
};

class domainResource final : public common::resourceFrame<domainShape> {
 public:
  // Every input replaces the binding: nothing changes in place.
  void Update(const base::Context&, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    resp.state.SetRaw(req.state.Raw());
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewDomainResource() { return std::make_unique<domainResource>(); }

}  // namespace acm

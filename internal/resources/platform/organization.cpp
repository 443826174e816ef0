#include "internal/resources/platform/organization.h"

#include <memory>
#include <string>
#include <utility>

#include "api/gen/tenancy.api.gen.h"
#include "api/gen/types.h"
#include "codegen/generated/resource_organization_api.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/keep_prior_plan.h"
#include "internal/resources/common/kept_values.h"
#include "internal/resources/common/list_text.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/read_delete.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/platform/owner.h"
#include "internal/resources/platform/platform.h"
#include "internal/resources/platform/values.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"
#include "internal/velmoraclient/replay.h"
#include "internal/velmoraclient/replay_create.h"

namespace platform {

namespace resource = tf::resource;
namespace types = tf::types;
using resource_organization::BillingContactValue;
using resource_organization::OrganizationModel;
using velmoraclient::StringOrEmpty;

namespace {

// A known "" or nothing: what the platform leaves out of an answer.
bool emptyOrUnset(const types::StringValue& v) { return !types::Known(v) || v.ValueString().empty(); }

// The answered address, keeping the current text when it is the same
// address written with a display name ("Billing <a@b.example>").
types::StringValue emailFromAnswer(const types::StringValue& current, const std::optional<gen::Email>& answer) {
  if (!answer) return common::StringKeepingEmpty(current, std::nullopt);
  if (types::Known(current)) {
    auto bare = gen::ParseEmailAddress(current.ValueString());
    if (bare && *bare == answer->value) return current;
  }
  return types::StringValue::Known(answer->value);
}

}  // namespace

std::optional<gen::OrganizationBillingContact> billingContactBody(const BillingContactValue& value) {
  if (value.IsNull() || value.IsUnknown()) return std::nullopt;
  gen::OrganizationBillingContact contact;
  if (types::Known(value.Email)) contact.Email = gen::Email(value.Email.ValueString());
  contact.Name = common::OptionalString(value.Name);
  return contact;
}

BillingContactValue buildBillingContactValue(const base::Context&, const BillingContactValue& current,
                                             const std::optional<gen::OrganizationBillingContact>& answer,
                                             tf::diag::Diagnostics& diags) {
  const bool current_known = !current.IsNull() && !current.IsUnknown();
  types::StringValue email;
  types::StringValue name;
  if (!answer) {
    // The platform leaves out a contact whose members are all empty; a
    // configured object of that kind stays as it was planned.
    if (!current_known || !emptyOrUnset(current.Email) || !emptyOrUnset(current.Name)) return BillingContactValue();
    email = common::StringKeepingEmpty(current.Email, std::nullopt);
    name = common::StringKeepingEmpty(current.Name, std::nullopt);
  } else {
    email = emailFromAnswer(current_known ? current.Email : types::StringValue::Null(), answer->Email);
    name = common::StringKeepingEmpty(current_known ? current.Name : types::StringValue::Null(), answer->Name);
  }
  tf::diag::Diagnostics built;
  BillingContactValue value = resource_organization::NewBillingContactValue(
      BillingContactValue::AttributeTypes(), {{"email", email}, {"name", name}}, built);
  const bool failed = built.HasError();
  diags.Append(std::move(built));
  if (failed) return BillingContactValue();
  return value;
}

void syncOrgStateFromAPI(const base::Context& ctx, OrganizationModel& model, const gen::Organization& org,
                         tf::diag::Diagnostics& diags) {
  resource_organization::Sync(model, org, diags);
  model.Regions = stringListFromAnswer(ctx, model.Regions, org.Regions, diags);
  model.BillingContact = buildBillingContactValue(ctx, model.BillingContact, org.BillingContact, diags);
}

gen::CreateOrganizationRequest organizationCreateBody(const OrganizationModel& model, tf::diag::Diagnostics& diags) {
  gen::CreateOrganizationRequest body = resource_organization::CreateBody(model, diags);
  body.BillingContact = billingContactBody(model.BillingContact);
  return body;
}

gen::UpdateOrganizationRequest organizationUpdateBody(const OrganizationModel& model, tf::diag::Diagnostics& diags) {
  gen::UpdateOrganizationRequest body = resource_organization::UpdateBody(model, diags);
  body.BillingContact = billingContactBody(model.BillingContact);
  return body;
}

std::string organizationUpdateFingerprint(const OrganizationModel& m) {
  const bool contact = !m.BillingContact.IsNull() && !m.BillingContact.IsUnknown();
  return velmoraclient::Fingerprint({
      StringOrEmpty(m.DisplayName),
      StringOrEmpty(m.Description),
      contact ? StringOrEmpty(m.BillingContact.Email) : std::string(),
      contact ? StringOrEmpty(m.BillingContact.Name) : std::string(),
      common::ListText(m.Regions),
  });
}

namespace {

// The read, delete and import are the description's.
struct organizationShape : resource_organization::Frame {
  static tf::schema::Schema Schema(const base::Context& ctx) {
    tf::schema::Schema s = resource_organization::OrganizationResourceSchema(ctx);
    s.attributes.at("owner_user_id").options.plan_modifiers.push_back(
        OwnerFixedAfterCreate("organization", {"name"}));
    return s;
  }
  static constexpr bool kKeepPriorWhenInputsUnchanged = true;

  static constexpr auto Sync = syncOrgStateFromAPI;

  // Sent once more with a fresh key when the organization the answer names
  // is gone: the answer was the replay of an earlier create's.
  static constexpr const char* kCreate = "Create organization";
  static common::CreatedObject<gen::Organization> Create(const common::frameTools& t, const base::Context& ctx,
                                                         Model& m, tf::diag::Diagnostics& diags) {
    const gen::CreateOrganizationRequest body = organizationCreateBody(m, diags);
    if (diags.HasError()) return {};
    return common::CreateUnderKey(
        t.client, t.logger,
        {.what = "velmora_organization create",
         .key = resource_organization::CreateKey(m),
         .noun = "organization"},
        [&](const gen::RequestEditorFn& editor) {
          return t.client.tenancy->CreateOrganizationWithResponse(ctx, body, {editor});
        },
        &gen::CreateOrganizationResponse::JSON201,
        common::ReadBackBy(t.client, &gen::Organization::Id, [&](const std::string& id) {
          return t.client.tenancy->GetOrganizationWithResponse(ctx, id);
        }));
  }
  static void SyncCreated(const base::Context& ctx, Model& m, const gen::Organization& org,
                          tf::diag::Diagnostics& diags) {
    m.Id = types::StringValue::Known(org.Id);
    syncOrgStateFromAPI(ctx, m, org, diags);
  }

  static constexpr const char* kUpdate = "Update organization";
  static base::Result<gen::UpdateOrganizationResponse> Update(const common::frameTools& t, const base::Context& ctx,
                                                              const Model& plan, const Model&,
                                                              tf::diag::Diagnostics& diags) {
    const gen::UpdateOrganizationRequest body = organizationUpdateBody(plan, diags);
    // The body's error is in `diags`: nothing is sent.
    if (diags.HasError()) return base::Fail("the update body did not convert");
    const std::string id = StringOrEmpty(plan.Id);
    // The key covers the organization's update time as it is now, so that a
    // change made once before (A to B, back to A, then B again) is a new
    // request and never gets the earlier answer replayed.
    return velmoraclient::SendAtUpdateTime(
        {.what = "velmora_organization update",
         .scope = "velmora_organization/update/" + id,
         .fingerprint = organizationUpdateFingerprint(plan)},
        t.logger, [&] { return t.client.tenancy->GetOrganizationWithResponse(ctx, id); },
        [&](const auto& r) { return t.client.HTTPError(r.StatusCode(), r.Body).Text(); },
        [&](const gen::RequestEditorFn& editor) {
          return t.client.tenancy->UpdateOrganizationWithResponse(ctx, id, body, {editor});
        });
  }
};

using organizationResource = common::resourceFrame<organizationShape>;

}  // namespace

std::unique_ptr<resource::Resource> NewOrganizationResource() { return std::make_unique<organizationResource>(); }

}  // namespace platform

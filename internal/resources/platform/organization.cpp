#include "internal/resources/platform/organization.h"

#include <utility>

#include "api/gen/types.h"
#include "codegen/generated/resource_organization_api.h"
#include "internal/resources/common/kept_values.h"
#include "internal/velmoraclient/idempotency.h"

namespace platform {

namespace types = tf::types;
using resource_organization::BillingContactValue;
using resource_organization::OrganizationModel;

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
  model.BillingContact = buildBillingContactValue(ctx, model.BillingContact, org.BillingContact, diags);
}

std::string billingContactKeyText(const OrganizationModel& m) {
  return velmoraclient::Fingerprint(
      {velmoraclient::StringOrEmpty(m.BillingContact.Email), velmoraclient::StringOrEmpty(m.BillingContact.Name)});
}

}  // namespace platform

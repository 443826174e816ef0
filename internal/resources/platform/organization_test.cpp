/*
 * Checks how the organization model travels to and from the API. Bodies and keys built from a
 * model must leave out what is null or unknown, and answers copied back must keep the current text
 * or order where it means the same. The schema test runs the plan modifier that the generated
 * resource attaches to owner_user_id. No client is involved: models and answers are built by hand.
 */
#include "internal/resources/platform/organization.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "codegen/generated/resource_organization_api.h"
#include "codegen/generated/resource_organization_resource.h"
#include "framework/tfsdk/data.h"
#include "internal/resources/common/test_values.h"

namespace platform {
namespace {

using common::testing::Strings;
namespace types = tf::types;
using resource_organization::BillingContactValue;
using resource_organization::OrganizationModel;
using types::StringValue;

const base::Context kCtx = base::Context::Background();

// Builds a known contact object whose members may still be null or unknown, which differs from a
// null or unknown object.
BillingContactValue Contact(StringValue email, StringValue name) {
  return resource_organization::NewBillingContactValueMust(BillingContactValue::AttributeTypes(),
                                                           {{"email", email}, {"name", name}});
}

// Returns a contact even when both arguments are empty; a case that needs an answer without one
// uses std::nullopt instead.
std::optional<gen::OrganizationBillingContact> Answer(std::optional<std::string> email,
                                                      std::optional<std::string> name) {
  gen::OrganizationBillingContact c;
  if (email) c.Email = gen::Email(*email);
  c.Name = name;
  return c;
}

// A null or unknown object yields no contact at all, and a null or unknown member drops out on its
// own. A known empty string is still sent, so it must not be treated like an unset member.
TEST(BillingContact, RequestCarriesTheKnownMembersOnly) {
  struct Case {
    const char* what;
    BillingContactValue value;
    std::optional<gen::OrganizationBillingContact> want;
  };
  const std::vector<Case> cases = {
      {"null object", BillingContactValue(), std::nullopt},
      {"unknown object", resource_organization::NewBillingContactValueUnknown(), std::nullopt},
      {"both", Contact(StringValue::Known("a@b.test"), StringValue::Known("Ann")), Answer("a@b.test", "Ann")},
      {"email only", Contact(StringValue::Known("a@b.test"), StringValue::Unknown()), Answer("a@b.test", {})},
      {"name only", Contact(StringValue::Null(), StringValue::Known("Ann")), Answer({}, "Ann")},
      {"empty strings are sent", Contact(StringValue::Known(""), StringValue::Known("")), Answer("", "")},
  };
  for (const Case& c : cases) {
    OrganizationModel m;
    m.BillingContact = c.value;
    tf::diag::Diagnostics diags;
    EXPECT_EQ(resource_organization::CreateBody(m, diags).BillingContact, c.want) << c.what;
  }
}

TEST(BillingContact, AnswerKeepsWhatMeansTheSame) {
  struct Case {
    const char* what;
    BillingContactValue current;
    std::optional<gen::OrganizationBillingContact> answer;
    // nullopt: a null object.
    std::optional<std::pair<StringValue, StringValue>> want;
  };
  const StringValue null = StringValue::Null();
  // In the last two cases the answer has no contact. Members "" and unknown both count as empty,
  // so that object stays, with its name turned from unknown to null; a non-empty e-mail makes the
  // whole object null.
  const std::vector<Case> cases = {
      {"no contact anywhere", BillingContactValue(), std::nullopt, std::nullopt},
      {"platform's contact, none configured", BillingContactValue(), Answer("a@b.test", {}),
       std::pair{StringValue::Known("a@b.test"), null}},
      {"display name kept for the same address",
       Contact(StringValue::Known("Billing Team <a@b.test>"), StringValue::Known("Ann")), Answer("a@b.test", "Ann"),
       std::pair{StringValue::Known("Billing Team <a@b.test>"), StringValue::Known("Ann")}},
      {"another address is the platform's", Contact(StringValue::Known("Billing <x@b.test>"), null),
       Answer("a@b.test", {}), std::pair{StringValue::Known("a@b.test"), null}},
      {"unknown members take the answer", Contact(StringValue::Unknown(), StringValue::Unknown()),
       Answer({}, "Ann"), std::pair{null, StringValue::Known("Ann")}},
      {"an empty name left out stays empty", Contact(StringValue::Known("a@b.test"), StringValue::Known("")),
       Answer("a@b.test", {}), std::pair{StringValue::Known("a@b.test"), StringValue::Known("")}},
      {"an empty contact left out stays", Contact(StringValue::Known(""), StringValue::Unknown()), std::nullopt,
       std::pair{StringValue::Known(""), null}},
      {"a contact with content left out is gone", Contact(StringValue::Known("a@b.test"), null), std::nullopt,
       std::nullopt},
  };
  for (const Case& c : cases) {
    tf::diag::Diagnostics diags;
    BillingContactValue got = buildBillingContactValue(kCtx, c.current, c.answer, diags);
    EXPECT_FALSE(diags.HasError()) << c.what;
    // An outer nullopt expects a null object, while a null StringValue inside the pair expects a
    // null member of a known object.
    if (!c.want) {
      EXPECT_TRUE(got.IsNull()) << c.what;
      continue;
    }
    ASSERT_FALSE(got.IsNull() || got.IsUnknown()) << c.what;
    EXPECT_TRUE(got.Email.Equal(c.want->first)) << c.what << ": " << got.Email.String();
    EXPECT_TRUE(got.Name.Equal(c.want->second)) << c.what << ": " << got.Name.String();
  }
}

// Runs one model through four syncs in a row, each starting from what the one before left apart
// from the fields set in between, so the order of the steps matters.
TEST(OrganizationSync, CopiesTheAnswerAndKeepsOrderAndEmptyDescription) {
  gen::Organization org;
  org.Id = "o-1";
  org.Name = "acme";
  org.DisplayName = "";
  org.OwnerUserId = "u-1";
  org.Regions = gen::List<std::string>({"a", "b"});

  OrganizationModel m;
  m.Id = StringValue::Known("o-1");
  m.Description = StringValue::Known("");
  // The answer lists a, b and the model holds b, a: the members are the same, so the model's order
  // must win.
  m.Regions = Strings({"b", "a"});
  tf::diag::Diagnostics diags;
  syncOrgStateFromAPI(kCtx, m, org, diags);
  ASSERT_FALSE(diags.HasError());
  EXPECT_EQ(m.Id.ValueString(), "o-1");
  EXPECT_EQ(m.DisplayName.ValueString(), "");
  EXPECT_FALSE(m.DisplayName.IsNull());
  EXPECT_EQ(m.Description.ValueString(), "") << "a configured empty description the answer omits stays";
  EXPECT_FALSE(m.Description.IsNull());
  EXPECT_TRUE(m.Regions.Equal(Strings({"b", "a"}))) << m.Regions.String();
  EXPECT_TRUE(m.BillingContact.IsNull());

  // Other members, an unset description and no regions at all.
  m.Regions = Strings({"b", "c"});
  // With no current value to keep, the omitted description settles to null; an unknown value
  // cannot be stored after an apply.
  m.Description = StringValue::Unknown();
  syncOrgStateFromAPI(kCtx, m, org, diags);
  // The lists b, c and a, b differ in members, so the answer's own order is taken.
  EXPECT_TRUE(m.Regions.Equal(Strings({"a", "b"}))) << m.Regions.String();
  EXPECT_TRUE(m.Description.IsNull());
  // A default List is an answer without regions and gives null; List::Empty() further down is a
  // present but empty list and gives a known list of no elements.
  org.Regions = gen::List<std::string>();
  syncOrgStateFromAPI(kCtx, m, org, diags);
  EXPECT_TRUE(m.Regions.IsNull());
  org.Regions = gen::List<std::string>::Empty();
  syncOrgStateFromAPI(kCtx, m, org, diags);
  EXPECT_TRUE(m.Regions.Equal(Strings({})));
}

// The fingerprint joins five texts with bars: display name, description, contact e-mail, contact
// name and regions. An input sent but missing from it would let two different updates have the
// same fingerprint.
TEST(OrganizationUpdate, SendsRegionsAndFingerprintsEveryInputItSends) {
  OrganizationModel m;
  m.Id = StringValue::Known("o-1");
  m.Name = StringValue::Known("acme");
  m.DisplayName = StringValue::Known("Acme");
  m.Description = StringValue::Unknown();
  m.OwnerUserId = StringValue::Known("u-1");
  m.BillingContact = BillingContactValue();
  m.Regions = types::ListValue::Unknown(types::StringType());
  tf::diag::Diagnostics diags;
  gen::UpdateOrganizationRequest body = resource_organization::UpdateBody(m, diags);
  EXPECT_EQ(body.DisplayName, "Acme");
  EXPECT_FALSE(body.Description);
  EXPECT_FALSE(body.Regions);
  EXPECT_FALSE(body.BillingContact);
  // Four of the five inputs are unset, so just the four separating bars follow Acme.
  EXPECT_EQ(resource_organization::UpdateKey(m).fingerprint, "Acme||||");

  m.Description = StringValue::Known("d");
  m.BillingContact = Contact(StringValue::Known("a@b.test"), StringValue::Unknown());
  // The region r|1 holds the joining character itself; the regions enter the fingerprint as a
  // quoted list, so that bar stays inside its quotes.
  m.Regions = Strings({"r|1", "r2"});
  body = resource_organization::UpdateBody(m, diags);
  ASSERT_TRUE(body.Regions);
  EXPECT_EQ(*body.Regions, gen::List<std::string>({"r|1", "r2"}));
  EXPECT_EQ(body.BillingContact, Answer("a@b.test", {}));
  EXPECT_EQ(resource_organization::UpdateKey(m).fingerprint, R"(Acme|d|a@b.test||["r|1","r2"])");
  // The order of the regions is part of what is sent.
  m.Regions = Strings({"r2", "r|1"});
  EXPECT_NE(resource_organization::UpdateKey(m).fingerprint, R"(Acme|d|a@b.test||["r|1","r2"])");
  EXPECT_FALSE(diags.HasError());
}

// Comparing the whole body catches an unknown input that is sent as well as a known one that is
// lost. The description is a known empty text and must appear.
TEST(OrganizationCreate, SendsOnlyKnownInputs) {
  OrganizationModel m;
  m.Name = StringValue::Known("acme");
  m.DisplayName = StringValue::Unknown();
  m.Description = StringValue::Known("");
  m.OwnerUserId = StringValue::Unknown();
  m.Regions = types::ListValue::Unknown(types::StringType());
  m.BillingContact = resource_organization::NewBillingContactValueUnknown();
  tf::diag::Diagnostics diags;
  gen::CreateOrganizationRequest body = resource_organization::CreateBody(m, diags);
  gen::CreateOrganizationRequest want;
  want.Name = "acme";
  want.Description = "";
  EXPECT_EQ(body, want);
}

TEST(OrganizationSchema, OwnerChangeIsRefusedAtTheAttribute) {
  auto r = resource_organization::NewResource();
  tf::resource::SchemaResponse resp;
  r->Schema(kCtx, {}, resp);
  const auto& owner = resp.schema.attributes.at("owner_user_id");
  // Stops the test here because back() on an empty list is undefined. The owner modifier has to be
  // the last in the list; one added after it would be run instead.
  ASSERT_FALSE(owner.options.plan_modifiers.empty());
  const auto& modifier = owner.options.plan_modifiers.back();
  struct Case {
    const char* what;
    tf::tftypes::Value state;
    tf::tftypes::Value config;
    bool refused;
  };
  using tf::tftypes::Type;
  using tf::tftypes::Value;
  // Only the last case pairs a stored owner with a different known one; each of the others meets
  // one of the modifier's early returns.
  const std::vector<Case> cases = {
      {"create", Value::Null(Type::String()), Value::String("u-2"), false},
      {"unchanged", Value::String("u-1"), Value::String("u-1"), false},
      {"left out", Value::String("u-1"), Value::Null(Type::String()), false},
      {"unknown", Value::String("u-1"), Value::Unknown(Type::String()), false},
      {"changed", Value::String("u-1"), Value::String("u-2"), true},
  };
  for (const Case& c : cases) {
    // No state or configuration is attached, so ReplacedByConfiguration answers false and the two
    // owner values alone decide.
    tf::planmodifier::Request req;
    req.path = tf::tftypes::AttributePath().WithAttributeName("owner_user_id");
    req.state_value = c.state;
    req.config_value = c.config;
    req.plan_value = c.config;
    tf::planmodifier::Response out;
    out.plan_value = req.plan_value;
    modifier->PlanModify(kCtx, req, out);
    EXPECT_EQ(out.diagnostics.HasError(), c.refused) << c.what;
    if (c.refused) {
      EXPECT_EQ(out.diagnostics[0].summary, "Owner cannot be changed");
      EXPECT_EQ(out.diagnostics[0].path, req.path);
    }
  }

  // A new name replaces the organization: the new one takes the owner.
  const tf::schema::Schema& schema = resp.schema;
  const auto null = Value::Null(schema.GetType());
  // The owner goes from u-1 to u-2 both times. With acme the name equals the stored one and the
  // change is refused; with acme-two the name differs, so the organization is replaced and the new
  // owner passes.
  for (const char* name : {"acme", "acme-two"}) {
    OrganizationModel stored;
    stored.Name = StringValue::Known("acme");
    stored.OwnerUserId = StringValue::Known("u-1");
    OrganizationModel configured = stored;
    configured.Name = StringValue::Known(name);
    configured.OwnerUserId = StringValue::Known("u-2");
    tf::tfsdk::State state(&schema, null);
    tf::tfsdk::Config config(&schema, null);
    ASSERT_FALSE(state.Set(stored).HasError());
    ASSERT_FALSE(config.Set(configured).HasError());
    tf::planmodifier::Request req{.path = tf::tftypes::AttributePath().WithAttributeName("owner_user_id"),
                                  .config_value = Value::String("u-2"),
                                  .state_value = Value::String("u-1"),
                                  .plan_value = Value::String("u-2"),
                                  .config = &config,
                                  .state = &state};
    tf::planmodifier::Response out{.plan_value = req.plan_value};
    modifier->PlanModify(kCtx, req, out);
    EXPECT_EQ(out.diagnostics.HasError(), std::string(name) == "acme") << name;
  }
}

}  // namespace
}  // namespace platform

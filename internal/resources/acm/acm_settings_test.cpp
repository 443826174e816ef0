// The ACME settings' PUT body, its reading of contacts and zones, and the
// singleton's import identifiers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internal/resources/acm/acm_settings.h"
#include "base/text.h"
#include "codegen/generated/resource_acm_settings_resource.h"
#include "internal/resources/acm/values.h"
#include "internal/resources/common/model_values.h"

namespace acm {
namespace {

namespace types = tf::types;
using ::testing::ElementsAre;
using types::BoolValue;
using types::StringValue;

const base::Context kCtx = base::Context::Background();

// Settings whose sources are "settings" for `set`, "environment" otherwise.
gen::AcmSettings Current(std::vector<std::string> set) {
  // The settings' values stay at their defaults, because the reset list is worked out from the
  // sources alone.
  gen::AcmSettings s;
  auto source = [&](const char* name) {
    // Names are matched exactly against the API spelling, so "caBundle" in `set` counts and
    // "ca_bundle" would leave the source at "environment".
    return gen::AcmSettingSource(std::find(set.begin(), set.end(), name) != set.end() ? "settings" : "environment");
  };
  s.Sources.Enabled = source("enabled");
  s.Sources.DirectoryUrl = source("directoryUrl");
  s.Sources.Contacts = source("contacts");
  s.Sources.Resolvers = source("resolvers");
  s.Sources.CaBundle = source("caBundle");
  s.Sources.Staging = source("staging");
  s.Sources.ValidationZone = source("validationZone");
  s.Sources.ValidationProject = source("validationProject");
  s.Sources.ValidationCredential = source("validationCredential");
  s.Sources.CaaIdentity = source("caaIdentity");
  return s;
}

// A planned model whose ten settings are unknown (left out of the
// configuration) unless set below.
acmSettingsModel Unset() {
  acmSettingsModel m;
  m.Enabled = m.Staging = BoolValue::Unknown();
  m.DirectoryUrl = m.CaBundle = m.ValidationZone = m.ValidationProject = m.ValidationCredential = m.CaaIdentity =
      StringValue::Unknown();
  m.Contacts = m.Resolvers = types::ListValue::Unknown(types::StringType());
  return m;
}

std::vector<std::string> Resets(const gen::UpdateAcmSettingsRequest& body) {
  std::vector<std::string> out;
  // An absent reset and an empty one both come out as an empty vector; a test that must tell them
  // apart looks at body.Reset itself.
  if (body.Reset) {
    for (const auto& r : *body.Reset) out.push_back(r.Value());
  }
  return out;
}

TEST(ACMSettingsRequest, GivenSettingsAreSentAndOthersSetThroughTheAPIAreReset) {
  acmSettingsModel m = Unset();
  // Enabled is given and also has the source "settings", so it must be sent and not reset.
  // DirectoryUrl is given while its source is the environment, and is sent all the same.
  m.Enabled = BoolValue::Known(true);
  m.DirectoryUrl = StringValue::Known("https://acme.example/directory");
  tf::diag::Diagnostics diags;
  // Listed out of order and with environment-sourced ones: the reset keeps
  // the settings' own order and names only those set through the API.
  gen::UpdateAcmSettingsRequest body =
      acmSettingsRequest(kCtx, m, Current({"caBundle", "contacts", "enabled"}), diags);
  ASSERT_FALSE(diags.HasError());
  EXPECT_EQ(body.Enabled, true);
  EXPECT_EQ(body.DirectoryUrl, "https://acme.example/directory");
  // Current was handed caBundle before contacts; the expected order is that of the rows in
  // sourcedSettings, where contacts comes third and caBundle fifth.
  EXPECT_THAT(Resets(body), ElementsAre("contacts", "caBundle"));
  // Staging is neither given nor set through the API, so it appears in neither half of the body.
  EXPECT_FALSE(body.Contacts || body.CaBundle || body.Staging || body.ConfirmProduction);
}

TEST(ACMSettingsRequest, EverySettingGivenSendsNoReset) {
  acmSettingsModel m;
  m.Enabled = m.Staging = BoolValue::Known(false);
  // Known empty strings are values the configuration gives, unlike the unknowns of Unset, so they
  // are sent and keep their settings out of the reset.
  m.DirectoryUrl = m.CaBundle = m.ValidationZone = m.ValidationProject = m.ValidationCredential = m.CaaIdentity =
      StringValue::Known("");
  m.Contacts = common::StringList({});
  m.Resolvers = common::StringList({"9.9.9.9:53"});
  tf::diag::Diagnostics diags;
  // Four settings come from the API and all four are given, which leaves nothing to reset.
  gen::UpdateAcmSettingsRequest body =
      acmSettingsRequest(kCtx, m, Current({"enabled", "directoryUrl", "contacts", "caBundle"}), diags);
  // Checked on the optional itself, since Resets would also return an empty vector for a reset
  // that is present but empty.
  EXPECT_FALSE(body.Reset.has_value());
  ASSERT_TRUE(body.Contacts);
  EXPECT_TRUE(body.Contacts->empty());  // an empty list is sent as []
  EXPECT_FALSE(body.Contacts->IsNull());
  EXPECT_THAT(*body.Resolvers, ElementsAre("9.9.9.9:53"));
  EXPECT_EQ(body.CaBundle, "");
}

TEST(ACMSettingsRequest, ConfirmProductionOnlyWhenTrue) {
  struct Case {
    BoolValue confirm;
    std::optional<bool> want;
  };
  // A false confirmation is left out of the body just like a null or unknown one, so `want` is
  // either true or absent, never false.
  const Case cases[] = {{BoolValue::Known(true), true},
                        {BoolValue::Known(false), std::nullopt},
                        {BoolValue::Null(), std::nullopt},
                        {BoolValue::Unknown(), std::nullopt}};
  for (const Case& c : cases) {
    acmSettingsModel m = Unset();
    m.ConfirmProduction = c.confirm;
    tf::diag::Diagnostics diags;
    // With no setting from the API and none given, the confirmation is the only field that can
    // vary between the cases.
    EXPECT_EQ(acmSettingsRequest(kCtx, m, Current({}), diags).ConfirmProduction, c.want);
  }
}

TEST(ACMSettingsRead, SameContactList) {
  struct Case {
    std::vector<std::string> model;
    std::vector<std::string> api;
    bool same;
  };
  // The cases cover a missing prefix, a prefix in capitals, surrounding whitespace, swapped order,
  // another address and unequal lengths. Two empty lists are the same, because the sizes match and
  // the loop has nothing to compare.
  const Case cases[] = {
      {{"ops@example.com"}, {"mailto:ops@example.com"}, true},
      {{"MAILTO:ops@example.com"}, {"mailto:ops@example.com"}, true},
      {{" mailto:ops@example.com\n"}, {"mailto:ops@example.com"}, true},
      {{"ops@example.com", "sec@example.com"}, {"mailto:sec@example.com", "mailto:ops@example.com"}, false},
      {{"other@example.com"}, {"mailto:ops@example.com"}, false},
      {{"Ops@example.com"}, {"mailto:ops@example.com"}, false},  // the address itself is compared as written
      {{"ops@example.com"}, {}, false},
      {{}, {}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sameContactList(kCtx, common::StringList(c.model), c.api), c.same) << ::testing::PrintToString(c.model);
  }
  // Null and unknown are not the same as an empty API list, although a known empty list is. That
  // difference lets a read fill in contacts the model does not hold yet.
  EXPECT_FALSE(sameContactList(kCtx, types::ListValue::Null(types::StringType()), {}));
  EXPECT_FALSE(sameContactList(kCtx, types::ListValue::Unknown(types::StringType()), {}));
}

TEST(ACMSettingsRead, SameZone) {
  struct Case {
    StringValue model;
    const char* api;
    bool same;
  };
  // Only the model's side is folded and stripped, so the API values here are already lower case
  // without edge dots. "..." strips down to nothing and equals the empty zone, while null and
  // unknown do not.
  const Case cases[] = {
      {StringValue::Known("Acme.Example.COM."), "acme.example.com", true},
      {StringValue::Known(" .acme.example.com. "), "acme.example.com", true},
      {StringValue::Known("acme.example.com"), "acme.example.org", false},
      {StringValue::Known(""), "", true},
      {StringValue::Known("..."), "", true},
      {StringValue::Null(), "", false},
      {StringValue::Unknown(), "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(sameZone(c.model, c.api), c.same) << c.api;
}

TEST(ACMSettingsRead, ReadKeepsTheConfiguredSpellingAndAWriteKeepsWhatIsGiven) {
  gen::AcmSettings api = Current({"contacts"});
  api.Contacts = gen::List<std::string>({"mailto:ops@example.com"});
  api.ValidationZone = "acme.example.com";
  api.DirectoryUrl = "https://acme.example/directory";
  api.Ready = true;
  acmSettingsModel m = Unset();
  // Contacts and zone differ from the API's in spelling only, whereas the directory URL below is a
  // different value. The write must keep all three; the read must keep the first two and replace
  // the third.
  m.Contacts = common::StringList({"ops@example.com"});
  m.ValidationZone = StringValue::Known("ACME.example.com.");
  m.DirectoryUrl = StringValue::Known("https://configured.example/directory");
  m.ConfirmProduction = BoolValue::Unknown();
  ASSERT_FALSE(applyACMSettings(kCtx, m, api, /*all=*/false).HasError());
  EXPECT_EQ(m.DirectoryUrl.ValueString(), "https://configured.example/directory");  // given: kept after a write
  EXPECT_EQ(m.Id.ValueString(), "acm-settings");
  // Terraform does not accept unknown values in the state after an apply, so an unknown
  // confirmation has to end as null.
  EXPECT_TRUE(m.ConfirmProduction.IsNull());
  EXPECT_TRUE(m.Ready.ValueBool());
  std::map<std::string, std::string> sources;
  ASSERT_FALSE(m.Sources.ElementsAs(sources).HasError());
  // One entry for each row of sourcedSettings, whether or not the setting was given.
  EXPECT_EQ(sources.size(), 10u);
  EXPECT_EQ(sources["contacts"], "settings");
  EXPECT_EQ(sources["caaIdentity"], "environment");

  // Runs on the model the write has just filled, as a refresh after an apply would.
  ASSERT_FALSE(applyACMSettings(kCtx, m, api, /*all=*/true).HasError());
  EXPECT_EQ(m.DirectoryUrl.ValueString(), "https://acme.example/directory");  // a read takes the platform's
  std::vector<std::string> contacts;
  ASSERT_FALSE(m.Contacts.ElementsAs(contacts).HasError());
  // Still without the prefix: sameContactList found the same address, so the API's spelling was
  // not copied over.
  EXPECT_THAT(contacts, ElementsAre("ops@example.com"));
  EXPECT_EQ(m.ValidationZone.ValueString(), "ACME.example.com.");
}

TEST(ACMSettingsImport, OnlyTheFixedIdentifier) {
  // Goes through the generated resource rather than calling importACMSettings, so the test also
  // covers that the hook is wired in.
  auto r = resource_acm_settings::NewResource();
  tf::resource::SchemaResponse schema;
  r->Schema(kCtx, {}, schema);
  // Import is a separate interface that a resource may lack; the cast gives null then, and the
  // assertion stops the test before it is used.
  auto* importer = dynamic_cast<tf::resource::ResourceWithImportState*>(r.get());
  ASSERT_NE(importer, nullptr);
  struct Case {
    const char* id;
    bool ok;
  };
  // Whitespace around the id is ignored, but its case counts, and neither a longer path nor an
  // empty id is accepted.
  const Case cases[] = {{"acm-settings", true}, {"  acm-settings\n", true}, {"ACM-settings", false},
                        {"acm-settings/x", false}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Each case gets a new response with a null state of the schema's type, so neither an id nor a
    // diagnostic carries over from the case before.
    tf::resource::ImportStateResponse resp{
        .state = tf::tfsdk::State(&schema.schema, tf::tftypes::Value::Null(schema.schema.GetType()))};
    importer->ImportState(kCtx, {.id = c.id}, resp);
    if (c.ok) {
      ASSERT_FALSE(resp.diagnostics.HasError());
      StringValue id;
      ASSERT_FALSE(resp.state.GetAttribute(tf::tftypes::AttributePath().WithAttributeName("id"), id).HasError());
      EXPECT_EQ(id.ValueString(), "acm-settings");
    } else {
      ASSERT_EQ(resp.diagnostics.size(), 1u);
      EXPECT_EQ(resp.diagnostics[0].summary, "Import ACME settings");
      EXPECT_EQ(resp.diagnostics[0].detail,
                std::string("the ACME settings are a singleton: import them with the id \"acm-settings\", got ") +
                    base::Quote(c.id));
    }
  }
}

// A change onto a production CA (issuance on, staging off) from settings
// that were not is refused in the plan without confirm_production, at the
// attribute that makes it; what is not known yet is the platform's to judge.
TEST(ACMSettingsPlan, AMoveOntoAProductionCANeedsConfirmation) {
  auto r = resource_acm_settings::NewResource();
  tf::resource::SchemaResponse schema;
  r->Schema(kCtx, {}, schema);
  const auto model = [](BoolValue enabled, BoolValue staging, BoolValue confirm) {
    // The other settings stay unknown, which also shows that the check depends on enabled, staging
    // and the confirmation alone.
    acmSettingsModel m = Unset();
    m.Id = StringValue::Known("acm-settings");
    m.Enabled = enabled, m.Staging = staging, m.ConfirmProduction = confirm;
    return m;
  };
  const BoolValue yes = BoolValue::Known(true), no = BoolValue::Known(false), unset = BoolValue::Null();
  struct Case {
    const char* what;
    acmSettingsModel prior, plan;
    std::string refused_at;  // empty: none
  };
  // A refusal needs a prior known not to be production and a plan known to be. (on, staging) to
  // (on, no staging) is refused at "staging"; (off, no staging) to (on, no staging) at "enabled",
  // where a confirmation of false counts as none. A prior already in production passes, as does a
  // plan with staging unknown.
  const std::vector<Case> cases = {
      {"staging turned off", model(yes, yes, unset), model(yes, no, unset), "staging"},
      {"staging turned off, confirmed", model(yes, yes, unset), model(yes, no, yes), ""},
      {"issuance turned on against production", model(no, no, unset), model(yes, no, no), "enabled"},
      {"already production", model(yes, no, unset), model(yes, no, unset), ""},
      {"onto staging", model(yes, no, unset), model(yes, yes, unset), ""},
      {"staging not known yet", model(yes, yes, unset), model(yes, BoolValue::Unknown(), unset), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // State and plan start as null objects of the schema's type and are then filled by Set. They
    // hold a pointer to `schema`, which has to outlive them.
    tf::tfsdk::State prior(&schema.schema, tf::tftypes::Value::Null(schema.schema.GetType()));
    tf::tfsdk::Plan plan(&schema.schema, tf::tftypes::Value::Null(schema.schema.GetType()));
    ASSERT_FALSE(prior.Set(c.prior).HasError());
    ASSERT_FALSE(plan.Set(c.plan).HasError());
    // planACMSettings takes the prior from req.state and the planned values from resp.plan. The
    // request's config, built here from the plan, is not read by it.
    tf::resource::ModifyPlanRequest req{tf::tfsdk::Config(&schema.schema, plan.Raw()), plan, prior, nullptr};
    tf::resource::ModifyPlanResponse resp{plan, {}, nullptr, {}};
    planACMSettings(kCtx, req, resp);
    if (c.refused_at.empty()) {
      EXPECT_FALSE(resp.diagnostics.HasError());
      continue;
    }
    // Exactly one diagnostic: a change that breaks the rule is reported at a single attribute,
    // never at both.
    ASSERT_EQ(resp.diagnostics.size(), 1u);
    EXPECT_EQ(resp.diagnostics[0].summary, "Production issuance not confirmed");
    EXPECT_EQ(resp.diagnostics[0].path, tf::tftypes::AttributePath().WithAttributeName(c.refused_at));
  }
}

}  // namespace
}  // namespace acm

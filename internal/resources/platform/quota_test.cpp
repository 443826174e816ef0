// The quota resources' own decisions, case by case: the organization
// quota record by kind, the enforcement switch found in the whole setting,
// what destroying a default writes, and the override's import form.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "codegen/generated/resource_organization_quota_api.h"
#include "codegen/generated/resource_organization_quota_default_api.h"
#include "codegen/generated/resource_organization_quota_default_resource.h"
#include "codegen/generated/resource_organization_quota_resource.h"
#include "codegen/generated/resource_quota_allocation_api.h"
#include "codegen/generated/resource_quota_allocation_resource.h"
#include "codegen/generated/resource_quota_enforcement_resource.h"
#include "codegen/generated/resource_quota_override.h"
#include "codegen/generated/resource_quota_override_resource.h"
#include "codegen/generated/resource_service_enablement_api.h"
#include "internal/resources/platform/org_quota.h"
#include "internal/resources/platform/quota_settings.h"
#include "internal/resources/platform/service_enablement.h"
#include "internal/velmoraclient/client.h"
#include "internal/velmoraclient/poll.h"

namespace platform {
namespace {

namespace resource = tf::resource;
namespace types = tf::types;
using types::StringValue;
using quotaOverrideModel = resource_quota_override::QuotaOverrideModel;

// One context serves the framework calls in these tests; nothing here cancels it or gives it a
// deadline.
const base::Context kQuotaCtx = base::Context::Background();

// The organization's three quota types.
enum orgQuotaKind { kindCeiling, kindProjectDefault, kindAllocation };

// What the tests expect of one quota type. The flag project_required picks between two schema
// shapes: a required project_id with validators, or a computed one without them.
struct KindCase {
  orgQuotaKind kind;
  const char* type_name;
  // What Sync must build from Planned's fields. The project is part of the id for the allocation
  // alone: o-1/p-1/compute.vcpus against o-1/compute.vcpus.
  const char* id;
  // Looked for in the schema's description straight after the words that introduce it, so
  // rewording that sentence in a description breaks the schema test.
  const char* import_form;
  bool project_required;
};

const std::vector<KindCase> kKinds = {
    {kindCeiling, "velmora_organization_quota", "o-1/compute.vcpus", "<organization_id>/<dimension>", false},
    {kindProjectDefault, "velmora_organization_quota_default", "o-1/compute.vcpus", "<organization_id>/<dimension>",
     false},
    {kindAllocation, "velmora_quota_allocation", "o-1/p-1/compute.vcpus",
     "<organization_id>/<project_id>/<dimension>", true},
};

// A plan before anything was written, with the id still unknown. The project is set for every
// kind, so the id check also proves that the ceiling and the default leave p-1 out of their ids.
orgQuotaModel Planned(std::int64_t limit) {
  orgQuotaModel m;
  m.Id = StringValue::Unknown();
  m.OrganizationId = StringValue::Known("o-1");
  m.ProjectId = StringValue::Known("p-1");
  m.Dimension = StringValue::Known("compute.vcpus");
  m.Limit = types::Int64Value::Known(limit);
  return m;
}

// The generated resource of a kind.
std::unique_ptr<resource::Resource> ResourceOf(orgQuotaKind kind) {
  // The allocation sits in the default branch, so every path returns a resource. A kind added to
  // the enum lands there too until it gets a case of its own.
  switch (kind) {
    case kindCeiling:
      return resource_organization_quota::NewResource();
    case kindProjectDefault:
      return resource_organization_quota_default::NewResource();
    default:
      return resource_quota_allocation::NewResource();
  }
}

// The same, over `client`.
std::unique_ptr<resource::Resource> ResourceOf(orgQuotaKind kind, std::shared_ptr<const common::clientAPI> client) {
  // The system clock will do, because the one test that uses this overload expects a refusal
  // before any request, which leaves nothing to wait for.
  const auto& clock = velmoraclient::SystemWaitClock();
  switch (kind) {
    case kindCeiling:
      return resource_organization_quota::NewResourceForTest(std::move(client), clock);
    case kindProjectDefault:
      return resource_organization_quota_default::NewResourceForTest(std::move(client), clock);
    default:
      return resource_quota_allocation::NewResourceForTest(std::move(client), clock);
  }
}

// The kind's model holding what `from` holds.
template <class Model>
Model As(const orgQuotaModel& from) {
  // Copies by field name, so any Model used here needs these five fields. A further field that a
  // test relies on has to be copied here too, or it keeps the model's default.
  Model m;
  m.Id = from.Id;
  m.OrganizationId = from.OrganizationId;
  m.ProjectId = from.ProjectId;
  m.Dimension = from.Dimension;
  m.Limit = from.Limit;
  return m;
}

// The id the kind's generated copy gives the model.
std::string CopiedId(orgQuotaKind kind, const orgQuotaModel& planned) {
  // Sync needs somewhere to report, but what it reports is not looked at here: the caller compares
  // the id and nothing else.
  tf::diag::Diagnostics diags;
  switch (kind) {
    case kindCeiling: {
      orgQuotaModel m = planned;
      // Only the dimension is set in the answer, so the o-1 in the resulting id has to come from
      // the planned model.
      resource_organization_quota::Sync(m, gen::QuotaOverride{.Dimension = planned.Dimension.ValueString()}, diags);
      return m.Id.ValueString();
    }
    case kindProjectDefault: {
      auto m = As<orgQuotaDefaultModel>(planned);
      // This kind and the allocation are synced from the organization's whole list. An empty list
      // still has to give the full id, which shows that the id is built from the planned fields
      // and not from a matching entry.
      resource_organization_quota_default::Sync(m, gen::OrganizationQuotaList{}, diags);
      return m.Id.ValueString();
    }
    default: {
      auto m = As<quotaAllocationModel>(planned);
      resource_quota_allocation::Sync(m, gen::OrganizationQuotaList{}, diags);
      return m.Id.ValueString();
    }
  }
}

// The type's name without the provider's prefix.
std::string TypeNameOf(const KindCase& c) { return std::string(c.type_name).substr(std::string("velmora_").size()); }

TEST(OrgQuotaKind, NamesSchemaAndIdentifierByKind) {
  for (const KindCase& c : kKinds) {
    SCOPED_TRACE(c.type_name);
    auto r = ResourceOf(c.kind);
    resource::MetadataResponse meta;
    // The provider passes its own name and the resource appends the rest: velmora becomes
    // velmora_organization_quota for the ceiling.
    r->Metadata(kQuotaCtx, {.provider_type_name = "velmora"}, meta);
    EXPECT_EQ(meta.type_name, c.type_name);
    EXPECT_EQ(CopiedId(c.kind, Planned(1)), c.id);

    resource::SchemaResponse schema;
    r->Schema(kQuotaCtx, {}, schema);
    EXPECT_TRUE(schema.schema.Validate());
    const auto& project = schema.schema.attributes.at("project_id");
    // Required and computed exclude each other here. Where the user must name the project,
    // validators check what was typed; where the provider fills it in, there is no user input to
    // validate, so the list has to be empty.
    EXPECT_EQ(project.IsRequired(), c.project_required);
    EXPECT_EQ(project.IsComputed(), !c.project_required);
    EXPECT_EQ(project.options.validators.empty(), !c.project_required);
    EXPECT_THAT(schema.schema.description, ::testing::HasSubstr("Import with `" + std::string(c.import_form)));
  }
}

TEST(OrgQuotaKind, NegativeLimitIsRefusedBeforeAnyCall) {
  // A client of no platform: a call would add an error of its own.
  auto inner =
      velmoraclient::NewWithOptions("http://127.0.0.1:9", "tok", "0.0.1", velmoraclient::DefaultClientOptions());
  ASSERT_TRUE(inner) << inner.error().Text();
  // Moves the client out of the result, so inner must not be used after this. The shared wrapper
  // then serves the resources of all three kinds.
  const auto client = common::NewClientAPI(std::make_shared<velmoraclient::Client>(std::move(*inner)));
  for (const KindCase& c : kKinds) {
    SCOPED_TRACE(c.type_name);
    auto r = ResourceOf(c.kind, client);
    resource::SchemaResponse schema;
    r->Schema(kQuotaCtx, {}, schema);
    // A null value of the schema's type stands for a resource that does not exist. Plan and prior
    // state both start from it and are then filled from a model.
    const tf::tftypes::Value null = tf::tftypes::Value::Null(schema.schema.GetType());
    tf::tfsdk::Plan plan(&schema.schema, null);
    // The value -1 is the first one below the allowed range, since 0 is valid and denies. The plan
    // is set from an orgQuotaModel whatever the kind, which relies on the three schemas sharing
    // their attribute names.
    ASSERT_FALSE(plan.Set(Planned(-1)).HasError());
    tf::tfsdk::State prior(&schema.schema, null);
    // The stored limit of 5 differs from the planned -1, so an update that let the plan through to
    // the state would be noticed by the comparison below.
    orgQuotaModel stored = Planned(5);
    stored.Id = StringValue::Known(c.id);
    ASSERT_FALSE(prior.Set(stored).HasError());
    for (const char* verb : {"Create", "Update"}) {
      const bool create = std::string(verb) == "Create";
      // The state the step starts from, which it leaves as it is.
      const tf::tfsdk::State before = create ? tf::tfsdk::State(&schema.schema, null) : prior;
      // Create and Update are called directly, with no framework run before them, so the plan's
      // own value also stands in as the configuration.
      const tf::tfsdk::Config config(&schema.schema, plan.Raw());
      tf::diag::Diagnostics diags;
      bool unchanged = false;
      if (create) {
        resource::CreateResponse resp{.state = before};
        r->Create(kQuotaCtx, {.config = config, .plan = plan}, resp);
        diags = resp.diagnostics;
        unchanged = resp.state.Raw() == before.Raw();
      } else {
        resource::UpdateResponse resp{.state = before};
        r->Update(kQuotaCtx, {.config = config, .plan = plan, .state = prior}, resp);
        diags = resp.diagnostics;
        unchanged = resp.state.Raw() == before.Raw();
      }
      // Stops the test on any other count, because the next two checks index the first diagnostic.
      ASSERT_EQ(diags.size(), 1u);
      EXPECT_EQ(diags[0].summary, std::string(verb) + " " + TypeNameOf(c));
      EXPECT_EQ(diags[0].detail, "limit must be >= 0 (0 denies); destroy the resource to clear it");
      // The comparison covers the whole raw state: after Create it must still be null, so nothing
      // is recorded as created, and after Update it must still hold the limit of 5.
      EXPECT_TRUE(unchanged);
    }
  }
}

// The ceiling and the default belong to no project: found by a read (after
// an import too, whose state has no project) or once written, each holds
// project_id "", which no answer carries; a dimension missing is gone.
TEST(OrgQuotaRead, TheCeilingAndTheDefaultHoldAnEmptyProject) {
  gen::QuotaOverrideList ceilings;
  ceilings.Items = gen::List<gen::QuotaOverride>::Empty();
  ceilings.Items.push_back({.Dimension = "network.vpcs.count", .Limit = 3});
  ceilings.Items.push_back({.Dimension = "compute.vcpus", .Limit = 100});
  gen::OrganizationQuotaList quotas;
  quotas.Items = gen::List<gen::OrganizationQuota>::Empty();
  quotas.Items.push_back({.Dimension = "compute.vcpus", .ProjectDefault = 10});
  // Listed, but without a project default. The organization has a quota entry for this dimension,
  // yet the default resource must count as gone, so being in the list is not enough for that kind.
  quotas.Items.push_back({.Dimension = "network.vpcs.count"});
  // Each dimension gives a different outcome: compute.vcpus is held by both kinds,
  // network.vpcs.count by the ceiling only, and dns.zones.count by neither, since no list has it.
  for (const char* dimension : {"compute.vcpus", "network.vpcs.count", "dns.zones.count"}) {
    // Organization and dimension are all that an import provides. The project is not set here and
    // so starts out null, which is what the check below expects when the dimension is not found.
    orgQuotaModel ceiling;
    ceiling.OrganizationId = StringValue::Known("o-1");
    ceiling.Dimension = StringValue::Known(dimension);
    tf::diag::Diagnostics diags;
    // The return value says whether the dimension is still there. On false the project must stay
    // null instead of being settled to the empty string.
    const bool held = organizationQuotaListed(ceiling, ceilings, diags);
    EXPECT_EQ(held, std::string(dimension) != "dns.zones.count") << dimension;
    EXPECT_EQ(ceiling.ProjectId, held ? StringValue::Known("") : StringValue::Null()) << dimension;
    if (held) {
      EXPECT_EQ(ceiling.Id, StringValue::Known(std::string("o-1/") + dimension)) << dimension;
    }

    orgQuotaDefaultModel project_default;
    project_default.OrganizationId = StringValue::Known("o-1");
    project_default.Dimension = StringValue::Known(dimension);
    const bool listed = organizationQuotaDefaultListed(project_default, quotas);
    EXPECT_EQ(listed, std::string(dimension) == "compute.vcpus") << dimension;
    EXPECT_EQ(project_default.ProjectId, listed ? StringValue::Known("") : StringValue::Null()) << dimension;
  }
  orgQuotaModel written_ceiling;
  // A computed project is still unknown when the write is done, and Terraform accepts no unknown
  // value in the state after an apply, so the hook has to turn it into a known empty string.
  written_ceiling.ProjectId = StringValue::Unknown();
  organizationQuotaWritten(written_ceiling);
  EXPECT_EQ(written_ceiling.ProjectId, StringValue::Known(""));
  orgQuotaDefaultModel written_default;
  written_default.ProjectId = StringValue::Unknown();
  organizationQuotaDefaultWritten(written_default);
  EXPECT_EQ(written_default.ProjectId, StringValue::Known(""));
}

TEST(OrgQuotaKind, ImportTakesTheKindsFormOnly) {
  struct Case {
    orgQuotaKind kind;
    std::string id;
    // Empty when refused.
    std::vector<std::pair<std::string, std::string>> want;
  };
  // The number of parts decides: two for the ceiling and the default, three for the allocation,
  // and any other count here is refused. An empty last part is let through, so o-1/ gives the
  // dimension as an empty string.
  const std::vector<Case> cases = {
      {kindCeiling, "o-1/compute.vcpus", {{"organization_id", "o-1"}, {"dimension", "compute.vcpus"}}},
      {kindCeiling, "o-1/", {{"organization_id", "o-1"}, {"dimension", ""}}},
      {kindCeiling, "o-1/p-1/compute.vcpus", {}},
      {kindProjectDefault, "o-1", {}},
      {kindProjectDefault, "o-1/network.vpcs.count", {{"organization_id", "o-1"}, {"dimension", "network.vpcs.count"}}},
      {kindAllocation, "o-1/compute.vcpus", {}},
      {kindAllocation,
       "o-1/p-1/compute.vcpus",
       {{"organization_id", "o-1"}, {"project_id", "p-1"}, {"dimension", "compute.vcpus"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Finds the row by its kind member and dereferences the result straight away, so each kind
    // used in the cases needs a row in kKinds.
    const KindCase& kind = *std::ranges::find(kKinds, c.kind, &KindCase::kind);
    auto r = ResourceOf(c.kind);
    resource::SchemaResponse schema;
    r->Schema(kQuotaCtx, {}, schema);
    // The import writes into a state that knows its schema but holds a null value. Each case gets
    // a fresh one, so no attribute carries over from the case before.
    resource::ImportStateResponse resp{
        .state = tf::tfsdk::State(&schema.schema, tf::tftypes::Value::Null(schema.schema.GetType()))};
    // Import is a separate interface in the framework. The cast to a reference throws if a
    // resource does not implement it, so the test fails there instead of skipping the import.
    dynamic_cast<resource::ResourceWithImportState&>(*r).ImportState(kQuotaCtx, {.id = c.id}, resp);
    if (c.want.empty()) {
      ASSERT_EQ(resp.diagnostics.size(), 1u);
      EXPECT_EQ(resp.diagnostics[0].summary, "Import velmora_" + TypeNameOf(kind));
      EXPECT_EQ(resp.diagnostics[0].detail,
                std::string("import ID must be ") +
                    (c.kind == kindAllocation ? "<organization_id>/<project_id>/<dimension>"
                                              : "<organization_id>/<dimension>"));
      continue;
    }
    ASSERT_FALSE(resp.diagnostics.HasError());
    orgQuotaModel m;
    ASSERT_FALSE(resp.state.Get(m).HasError());
    // The id is the import string unchanged, even for o-1/ with its empty dimension.
    EXPECT_EQ(m.Id.ValueString(), c.id);
    for (const auto& [name, value] : c.want) {
      StringValue got;
      ASSERT_FALSE(resp.state.GetAttribute(tf::tftypes::AttributePath().WithAttributeName(name), got).HasError());
      EXPECT_EQ(got.ValueString(), value) << name;
    }
    // An import sets only what identifies the quota. The limit stays null until the read that
    // Terraform runs after an import fills it in.
    EXPECT_TRUE(m.Limit.IsNull());
  }
}

// Builds the platform's whole answer: the install-wide flag, plus one entry for each service given
// as a pair of name and flag, in the order given.
gen::QuotaEnforcement Setting(bool enforced, std::vector<std::pair<std::string, bool>> services) {
  gen::QuotaEnforcement s;
  s.Enforced = enforced;
  s.Services = gen::List<gen::QuotaServiceEnforcement>::Empty();
  for (const auto& [service, on] : services) s.Services.push_back({.Enforced = on, .Service = service});
  return s;
}

TEST(QuotaEnforcementSync, FindsTheSwitchOfTheModel) {
  struct Case {
    const char* what;
    StringValue service;
    gen::QuotaEnforcement answer;
    bool found;
    const char* id;  // after the read
    // Expected after the read and after the write alike. Both models start with true, so a false
    // must have come from the answer, while the true for the missing service is the model's own
    // value left in place.
    bool enforced;
  };
  // The switches in an answer disagree where it matters. In the first case the install-wide flag
  // is off while compute is on, and in the third compute is off while network and the install-wide
  // flag are on, so picking the wrong switch gives true and fails.
  const std::vector<Case> cases = {
      {"install-wide", StringValue::Null(), Setting(false, {{"compute", true}}), true, "install", false},
      {"empty service is install-wide", StringValue::Known(""), Setting(true, {}), true, "install", true},
      {"service listed", StringValue::Known("compute"), Setting(true, {{"network", true}, {"compute", false}}), true,
       "compute", false},
      {"service missing", StringValue::Known("dns"), Setting(true, {{"compute", false}}), false, "", true},
  };
  for (const Case& c : cases) {
    quotaEnforcementModel m;
    // An unknown id marks the model as untouched, which is how the missing service can be told
    // from one that was found.
    m.Id = StringValue::Unknown();
    m.Service = c.service;
    m.Enforced = types::BoolValue::Known(true);
    EXPECT_EQ(syncQuotaEnforcement(m, c.answer), c.found) << c.what;
    if (c.found) {
      EXPECT_EQ(m.Id.ValueString(), c.id) << c.what;
    } else {
      EXPECT_TRUE(m.Id.IsUnknown()) << c.what << ": the model is left as it was";
    }
    EXPECT_EQ(m.Enforced.ValueBool(), c.enforced) << c.what;

    // After a write the switch always has its id, and a service the answer
    // leaves out keeps the value written.
    quotaEnforcementModel w;
    w.Id = StringValue::Unknown();
    w.Service = c.service;
    w.Enforced = types::BoolValue::Known(true);
    settleQuotaEnforcementWrite(w, c.answer);
    EXPECT_TRUE(types::Known(w.Id)) << c.what;
    // For the service that the answer leaves out, the id is the service's own name: dns here,
    // although the read above left the id unknown.
    EXPECT_EQ(w.Id.ValueString(), c.found ? c.id : c.service.ValueString()) << c.what;
    EXPECT_EQ(w.Enforced.ValueBool(), c.enforced) << c.what;
  }
}

TEST(QuotaDefaultDelete, WritesTheBuiltInValueOnlyWhenItDiffers) {
  // Wrapped in an optional because quotaDefaultRestoreLimit takes the result of a lookup, which is
  // empty for a dimension the list does not have.
  const auto item = [](std::int64_t limit, std::int64_t builtin) {
    gen::QuotaDefault d;
    d.Dimension = "compute.vcpus";
    d.Limit = limit;
    d.BuiltinLimit = builtin;
    return std::optional<gen::QuotaDefault>(d);
  };
  // The result is the limit to write, or nullopt for no write at all. Since -1 is a real limit, it
  // must come back as a value and cannot double as a sign for nothing to do.
  EXPECT_EQ(quotaDefaultRestoreLimit(std::nullopt), std::nullopt) << "no longer listed";
  EXPECT_EQ(quotaDefaultRestoreLimit(item(64, 64)), std::nullopt) << "at its built-in value";
  // The current limit is -1 and the built-in one is 64. They differ, so 64 is what gets written.
  EXPECT_EQ(quotaDefaultRestoreLimit(item(-1, 64)), 64) << "restored";
  EXPECT_EQ(quotaDefaultRestoreLimit(item(10, -1)), -1) << "an unlimited built-in value is restored too";
}

TEST(QuotaOverrideImport, TwoNonEmptyPartsAtTheFirstSlash) {
  struct Case {
    std::string id;
    std::optional<std::pair<std::string, std::string>> want;
    // Set for the refused ids only; where want has a value this is null and is not read.
    const char* error;
  };
  // The first slash ends the project and the rest is the dimension, further slashes included:
  // p-1/a/b gives p-1 and a/b. Both parts must have text, so p-1/ is refused here, although the
  // ceiling's import accepts o-1/.
  const std::vector<Case> cases = {
      {"p-1/compute.vcpus", std::pair{"p-1", "compute.vcpus"}, nullptr},
      {"p-1/a/b", std::pair{"p-1", "a/b"}, nullptr},
      {"/compute.vcpus", std::nullopt, R"(import ID must be <project-id>/<dimension>, got "/compute.vcpus")"},
      {"p-1/", std::nullopt, R"(import ID must be <project-id>/<dimension>, got "p-1/")"},
      {"p-1", std::nullopt, R"(import ID must be <project-id>/<dimension>, got "p-1")"},
      {"", std::nullopt, R"(import ID must be <project-id>/<dimension>, got "")"},
      {"say \"hi\"\\\n", std::nullopt, R"(import ID must be <project-id>/<dimension>, got "say \"hi\"\\\n")"},
  };
  auto r = resource_quota_override::NewResource();
  // The states built in the loop take this schema by address, so it is declared outside and
  // outlives them all.
  resource::SchemaResponse schema;
  r->Schema(kQuotaCtx, {}, schema);
  for (const Case& c : cases) {
    resource::ImportStateResponse resp{
        .state = tf::tfsdk::State(&schema.schema, tf::tftypes::Value::Null(schema.schema.GetType()))};
    dynamic_cast<resource::ResourceWithImportState&>(*r).ImportState(kQuotaCtx, {.id = c.id}, resp);
    if (c.want) {
      ASSERT_FALSE(resp.diagnostics.HasError()) << c.id;
      quotaOverrideModel m;
      ASSERT_FALSE(resp.state.Get(m).HasError()) << c.id;
      EXPECT_EQ(std::pair(m.ProjectId.ValueString(), m.Dimension.ValueString()), *c.want);
    } else {
      ASSERT_TRUE(resp.diagnostics.HasError()) << c.id;
      // The refused id is repeated in quotes with its special characters escaped. In the last case
      // the newline has to appear as a backslash and an n, which keeps the message on one line.
      EXPECT_EQ(resp.diagnostics[0].detail, c.error);
    }
  }
}

TEST(ServiceEnablementDelete, SwitchesBackOnOnlyADisabledSwitchableService) {
  struct Case {
    const char* what;
    bool enabled, available, switchable;
    bool switch_on;
  };
  // Each of the first three rows differs from the last in a single flag, so each condition is
  // shown to count by itself. Without the check on Enabled, for example, the first row would ask
  // for a switch-on.
  const std::vector<Case> cases = {
      {"enabled", true, true, true, false},
      {"unavailable", false, false, true, false},
      {"not switchable", false, true, false, false},
      {"switched off", false, true, true, true},
  };
  for (const Case& c : cases) {
    gen::ServiceState s;
    s.Key = "k8s";
    s.Enabled = c.enabled;
    s.Available = c.available;
    s.Switchable = c.switchable;
    EXPECT_EQ(serviceNeedsSwitchOn(s), c.switch_on) << c.what;
  }
  // An absent reason is stored as the empty string, never null.
  gen::ServiceState s;
  s.Key = "db";
  serviceEnablementModel m;
  tf::diag::Diagnostics diags;
  // No reason was set on the service and the model is fresh, so the known empty string can only
  // come from Sync.
  resource_service_enablement::Sync(m, s, diags);
  EXPECT_TRUE(m.Reason.Equal(StringValue::Known("")));
  // The key doubles as the id, which is why importing by key is enough to find the service again.
  EXPECT_EQ(m.Id.ValueString(), "db");
}

TEST(QuotaEnforcementImport, AServiceSetsTheIdAndTheServiceAndInstallTheIdAlone) {
  struct Case {
    std::string id;
    // The outer optional tells a refused import from an accepted one. The inner one tells a
    // service that was set from one that must stay null.
    std::optional<std::pair<std::string, std::optional<std::string>>> want;  // id, service
  };
  // The word install is the id that the install-wide switch also gets from a read, so importing it
  // must not be taken as naming a service.
  const std::vector<Case> cases = {
      {"compute", std::pair{"compute", std::optional<std::string>("compute")}},
      {"install", std::pair{"install", std::optional<std::string>()}},
      {"", std::nullopt},
  };
  auto r = resource_quota_enforcement::NewResource();
  resource::SchemaResponse schema;
  r->Schema(kQuotaCtx, {}, schema);
  for (const Case& c : cases) {
    resource::ImportStateResponse resp{
        .state = tf::tfsdk::State(&schema.schema, tf::tftypes::Value::Null(schema.schema.GetType()))};
    dynamic_cast<resource::ResourceWithImportState&>(*r).ImportState(kQuotaCtx, {.id = c.id}, resp);
    if (!c.want) {
      ASSERT_TRUE(resp.diagnostics.HasError()) << c.id;
      EXPECT_EQ(resp.diagnostics[0].summary, "Import velmora_quota_enforcement");
      EXPECT_EQ(resp.diagnostics[0].detail, "import ID must be a service, e.g. compute, or install");
      continue;
    }
    ASSERT_FALSE(resp.diagnostics.HasError()) << c.id;
    resource_quota_enforcement::QuotaEnforcementModel m;
    ASSERT_FALSE(resp.state.Get(m).HasError()) << c.id;
    EXPECT_EQ(m.Id.ValueString(), c.want->first);
    if (c.want->second) {
      EXPECT_EQ(m.Service.ValueString(), *c.want->second);
    } else {
      // The attribute has to be unset, not an empty string, since a null service is how a
      // configuration asks for the install-wide switch.
      EXPECT_TRUE(m.Service.IsNull()) << c.id;
    }
  }
}

}  // namespace
}  // namespace platform

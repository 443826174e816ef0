/*
 * Checks how a project travels between model, request body and answer, and when its default VPC
 * may be dropped from the configuration. The sync, create and update tests call the generated
 * functions directly on hand-built models, without a client or server. The last test fetches the
 * real schema and runs the plan modifier attached to default_vpc, so it also covers the wiring
 * between the schema and the rule. Table-driven cases carry a text that names the failing row.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/generated/resource_project_api.h"
#include "codegen/generated/resource_project_resource.h"
#include "framework/tfsdk/data.h"
#include "internal/resources/common/test_values.h"
#include "internal/resources/platform/project.h"

namespace platform {
namespace {

using common::testing::Strings;
namespace types = tf::types;
using resource_project::ProjectModel;
using types::StringValue;

const base::Context kProjectCtx = base::Context::Background();

// Tags({}) gives a known map without entries, which is not equal to a null map; several cases
// below depend on that difference.
types::MapValue Tags(std::map<std::string, std::string> entries) {
  std::map<std::string, types::AnyValue> v;
  for (const auto& [k, s] : entries) v.emplace(k, StringValue::Known(s));
  return types::MapValue::Must(types::StringType(), v);
}

// An answer without tags can mean "none" or "empty", so the copy consults what the model already
// holds: a known empty map stays empty, while null, unknown or a map with entries becomes null.
// Without this a configured empty map would come back as null and differ from the plan.
TEST(ProjectSync, TagsByAnswerAndByWhatWasPlanned) {
  struct Case {
    const char* what;
    types::MapValue current;
    std::optional<gen::Tags> answer;
    types::MapValue want;
  };
  const types::MapValue null = types::MapValue::Null(types::StringType());
  const std::vector<Case> cases = {
      {"answered", null, gen::Tags({{"env", "prod"}}), Tags({{"env", "prod"}})},
      {"none anywhere", null, std::nullopt, null},
      {"unknown, none answered", types::MapValue::Unknown(types::StringType()), std::nullopt, null},
      {"an empty map the answer omits stays", Tags({}), std::nullopt, Tags({})},
      {"a map with entries the answer omits is gone", Tags({{"a", "1"}}), std::nullopt, null},
      {"an answered empty map", null, gen::Tags::Empty(), Tags({})},
  };
  for (const Case& c : cases) {
    gen::Project p;
    p.Id = "p-1";
    p.Name = "web";
    p.OrganizationId = "o-1";
    p.Tags = c.answer;
    ProjectModel m;
    m.Tags = c.current;
    // Set to a known value beforehand so that the check at the end of the loop can show that the
    // copy leaves it alone.
    m.DefaultVpc = types::BoolValue::Known(false);
    tf::diag::Diagnostics diags;
    resource_project::Sync(m, p, diags);
    EXPECT_FALSE(diags.HasError()) << c.what;
    EXPECT_TRUE(m.Tags.Equal(c.want)) << c.what << ": " << m.Tags.String();
    EXPECT_EQ(m.OrganizationId.ValueString(), "o-1");
    EXPECT_TRUE(m.DefaultVpc.Equal(types::BoolValue::Known(false))) << "default_vpc is not read back";
  }
}

// An unknown default_vpc must stay out of the body so that the platform decides, whereas false has
// to be sent as an explicit refusal. The optional keeps the two apart: nullopt against a held
// false.
TEST(ProjectCreate, DefaultVpcIsSentOnlyWhenKnown) {
  ProjectModel m;
  m.Name = StringValue::Known("web");
  m.OrganizationId = StringValue::Known("o-1");
  m.Tags = Tags({});
  tf::diag::Diagnostics diags;
  for (auto [value, want] : std::vector<std::pair<types::BoolValue, std::optional<bool>>>{
           {types::BoolValue::Unknown(), std::nullopt},
           {types::BoolValue::Known(false), false},
           {types::BoolValue::Known(true), true}}) {
    m.DefaultVpc = value;
    gen::CreateProjectRequest body = resource_project::CreateBody(m, diags);
    EXPECT_EQ(body.DefaultVpc, want) << value.String();
    ASSERT_TRUE(body.Tags) << "an empty tag map is sent";
    EXPECT_TRUE(body.Tags->empty());
    // The model never sets regions, so the body must not carry them, unlike the tags, which are
    // known though empty.
    EXPECT_FALSE(body.Regions);
  }
}

TEST(ProjectUpdate, SendsRegionsAndTagsAndFingerprintsThem) {
  ProjectModel m;
  m.Id = StringValue::Known("p-1");
  m.DisplayName = StringValue::Known("Web");
  m.Description = StringValue::Null();
  m.Regions = types::ListValue::Unknown(types::StringType());
  m.Tags = types::MapValue::Unknown(types::StringType());
  tf::diag::Diagnostics diags;
  // An empty prior model makes each known value count as a change, so what is missing from the
  // body is missing because it is null or unknown.
  const ProjectModel none;
  gen::UpdateProjectRequest body = resource_project::UpdateBody(m, none, diags);
  EXPECT_EQ(body.DisplayName, "Web");
  EXPECT_FALSE(body.Description || body.Regions || body.Tags);
  // The fingerprint joins display name, description, regions and tags with bars. A null or unknown
  // part adds nothing but keeps its bar, hence "Web" followed by three.
  EXPECT_EQ(resource_project::UpdateKey(m).fingerprint, "Web|||");

  m.Regions = Strings({"r1"});
  m.Tags = Tags({{"env", "prod"}});
  body = resource_project::UpdateBody(m, none, diags);
  ASSERT_TRUE(body.Regions && body.Tags);
  EXPECT_EQ(*body.Regions, gen::List<std::string>({"r1"}));
  EXPECT_EQ(body.Tags->at("env"), "prod");
  // The description is still null, which leaves two bars side by side; regions and tags appear as
  // JSON.
  EXPECT_EQ(resource_project::UpdateKey(m).fingerprint, R"(Web||["r1"]|{"env":"prod"})");
  // Only a tag's value changes here, and the fingerprint has to change with it, or two different
  // updates would share one.
  m.Tags = Tags({{"env", "dev"}});
  EXPECT_EQ(resource_project::UpdateKey(m).fingerprint, R"(Web||["r1"]|{"env":"dev"})");
  EXPECT_FALSE(diags.HasError());
}

// Against the prior state, an update sends the texts and the regions only
// when they change; the same regions in another order are no change.
TEST(ProjectUpdate, SendsOnlyTheTextsAndRegionsThatChange) {
  ProjectModel prior;
  prior.Id = StringValue::Known("p-1");
  prior.DisplayName = StringValue::Known("Web");
  prior.Description = StringValue::Known("front");
  prior.Regions = Strings({"r1", "r2"});
  prior.Tags = Tags({{"env", "prod"}});
  // Starts as a copy of the prior state, so a field appears in the body only through an edit made
  // below. The display name is never edited and stays out both times.
  ProjectModel plan = prior;
  plan.Regions = Strings({"r2", "r1"});
  tf::diag::Diagnostics diags;
  gen::UpdateProjectRequest body = resource_project::UpdateBody(plan, prior, diags);
  EXPECT_FALSE(body.DisplayName || body.Description || body.Regions);
  // Clearing a text is a change too: "front" to "" must send the empty string, not leave the field
  // out.
  plan.Description = StringValue::Known("");
  plan.Regions = Strings({"r2"});
  body = resource_project::UpdateBody(plan, prior, diags);
  EXPECT_FALSE(body.DisplayName);
  EXPECT_EQ(body.Description, "");
  ASSERT_TRUE(body.Regions);
  EXPECT_EQ(*body.Regions, gen::List<std::string>({"r2"}));
  EXPECT_FALSE(diags.HasError());
}

// No call takes a default VPC away: true to false is refused at the
// attribute, unless the project is replaced; anything else is planned.
TEST(ProjectSchema, DefaultVpcRemovalIsRefusedAtTheAttribute) {
  auto r = resource_project::NewResource();
  tf::resource::SchemaResponse resp;
  r->Schema(kProjectCtx, {}, resp);
  const tf::schema::Schema& schema = resp.schema;
  const auto& modifiers = schema.attributes.at("default_vpc").options.plan_modifiers;
  ASSERT_FALSE(modifiers.empty());
  // The rule is taken to be the last modifier of the attribute; one added after it would be tested
  // in its place.
  const auto& modifier = modifiers.back();
  struct Case {
    const char* what;
    types::BoolValue state;
    types::BoolValue config;
    const char* name;          // configured
    const char* organization;  // configured
    bool refused;
  };
  const types::BoolValue yes = types::BoolValue::Known(true);
  const types::BoolValue no = types::BoolValue::Known(false);
  const types::BoolValue null = types::BoolValue::Null();
  // The last two rows repeat the refused step from true to false, but with a configured name or
  // organization that differs from the stored "web" and "o-1", which makes the plan a replacement.
  const std::vector<Case> cases = {
      {"true to false", yes, no, "web", "o-1", true},
      {"asked for later", no, yes, "web", "o-1", false},
      {"unchanged", yes, yes, "web", "o-1", false},
      {"left out", yes, null, "web", "o-1", false},
      {"imported without a record", null, no, "web", "o-1", false},
      {"a new name replaces it", yes, no, "web-two", "o-1", false},
      {"a new organization replaces it", yes, no, "web", "o-2", false},
  };
  // State and Config both start from a null object of the schema's type and are then filled from a
  // model.
  const auto null_object = tf::tftypes::Value::Null(schema.GetType());
  for (const Case& c : cases) {
    ProjectModel stored;
    stored.Id = StringValue::Known("p-1");
    stored.Name = StringValue::Known("web");
    stored.OrganizationId = StringValue::Known("o-1");
    stored.DefaultVpc = c.state;
    ProjectModel configured = stored;
    // The id is null on the configured side, as for a configuration that does not set it; name and
    // organization come from the row.
    configured.Id = StringValue::Null();
    configured.Name = StringValue::Known(c.name);
    configured.OrganizationId = StringValue::Known(c.organization);
    configured.DefaultVpc = c.config;
    tf::tfsdk::State state(&schema, null_object);
    tf::tfsdk::Config config(&schema, null_object);
    ASSERT_FALSE(state.Set(stored).HasError());
    ASSERT_FALSE(config.Set(configured).HasError());
    const auto path = tf::tftypes::AttributePath().WithAttributeName("default_vpc");
    // The modifier needs both views: the two values of default_vpc itself, and the whole config
    // and state, in which it compares the replacing attributes.
    tf::planmodifier::Request req{.path = path,
                                  .config_value = config.Raw().Attribute("default_vpc"),
                                  .state_value = state.Raw().Attribute("default_vpc"),
                                  .config = &config,
                                  .state = &state};
    req.plan_value = req.config_value;
    tf::planmodifier::Response out{.plan_value = req.plan_value};
    modifier->PlanModify(kProjectCtx, req, out);
    EXPECT_EQ(out.diagnostics.HasError(), c.refused) << c.what;
    // A refusal must point at default_vpc itself and tell the user the way out, so path and detail
    // are checked along with the summary.
    if (c.refused) {
      EXPECT_EQ(out.diagnostics[0].summary, "Default VPC cannot be removed");
      EXPECT_EQ(out.diagnostics[0].path, path);
      EXPECT_THAT(out.diagnostics[0].detail, ::testing::HasSubstr("Delete the VPC itself"));
    }
  }
}

}  // namespace
}  // namespace platform

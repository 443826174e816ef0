// The imports of an identifier: a project and an object (or the object alone
// in the provider's project), one that is the value of several attributes,
// one whose parts between its slashes set an attribute each, the one fixed
// id of a singleton, and one of named parts.
#include "internal/resources/common/project_scoped_id.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/context.h"
#include "framework/schema/schema.h"
#include "framework/tfsdk/data.h"
#include "framework/tftypes/path.h"
#include "framework/tftypes/value.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/pair_import.h"

namespace common {
namespace {

using tf::tftypes::Value;

// Runs a table of identifiers through SplitProjectOrDefault. The default "p-d" differs from the
// written project "p-a", so a result that took the wrong one of the two would show.
TEST(SplitProjectOrDefault, ProjectAndIdentifierOrTheDefaultProject) {
  struct Case {
    std::string id;
    std::string default_project;
    std::optional<std::string> project;  // nullopt: the split fails
    std::string object;
  };
  // The refused rows cover the separate ways to fail: no default for a lone object, an empty
  // project before the slash, an empty object after it, a second slash, and an empty identifier.
  // "/bkt-1" is refused although a default exists, because the slash already says that a project
  // was meant.
  const std::vector<Case> cases = {
      {"p-a/bkt-1", "", "p-a", "bkt-1"},
      {"  p-a/bkt-1\n", "p-d", "p-a", "bkt-1"},
      {"bkt-1", "p-d", "p-d", "bkt-1"},
      {" bkt-1 ", "p-d", "p-d", "bkt-1"},
      {"bkt-1", "", std::nullopt, ""},
      {"/bkt-1", "p-d", std::nullopt, ""},
      {"p-a/", "p-d", std::nullopt, ""},
      {"p-a/b/c", "p-d", std::nullopt, ""},
      {"", "p-d", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    auto got = SplitProjectOrDefault(c.id, c.default_project);
    // ASSERT leaves the test on a mismatch, which keeps the dereferences below from reading an
    // empty optional.
    ASSERT_EQ(got.has_value(), c.project.has_value());
    // Both sides are empty here, so a refused row has nothing more to compare.
    if (!got) continue;
    EXPECT_EQ(got->project, *c.project);
    EXPECT_EQ(got->id, c.object);
  }
}

// Drives the import against a schema whose object attribute is "bucket_id" instead of "id", which
// shows that the attribute name passed in is the one written. "force_destroy" stands for the flags
// that the identifier cannot supply.
TEST(ImportProjectOrDefault, SetsTheProjectTheObjectAndTheProviderOnlyFlagsOrRefuses) {
  tf::schema::Schema schema;
  schema.attributes["bucket_id"] = tf::schema::StringAttribute({.computed = true});
  schema.attributes["project_id"] = tf::schema::StringAttribute({.optional = true, .computed = true});
  schema.attributes["force_destroy"] = tf::schema::BoolAttribute({.optional = true, .computed = true});
  struct Case {
    std::string given;
    std::string default_project;
    std::string project;  // "" when refused
    std::string object;
  };
  // The accepted rows take the project once from the identifier and once from the default. The
  // refused ones have no project at all, or an object that holds a slash.
  for (const Case& tc : {Case{"p-a/bkt-1", "", "p-a", "bkt-1"}, Case{" bkt-1 ", "p-d", "p-d", "bkt-1"},
                         Case{"bkt-1", "", "", ""}, Case{"p-a/b/c", "p-d", "", ""}}) {
    SCOPED_TRACE(tc.given);
    // The state gets the schema's address, so the schema is declared outside the loop and outlives
    // each response. It starts as a null value, which lets the refusal check below tell whether
    // anything was written.
    tf::resource::ImportStateResponse resp{.state = tf::tfsdk::State(&schema, Value::Null(schema.GetType()))};
    ImportProjectOrDefault({.id = tc.given}, resp, tc.default_project, "bucket_id", "Import bucket",
                           "expected `<project_id>/<bucket_id>`, got ", {"force_destroy"});
    if (tc.project.empty()) {
      ASSERT_EQ(resp.diagnostics.size(), 1u);
      EXPECT_EQ(resp.diagnostics[0].summary, "Import bucket");
      EXPECT_EQ(resp.diagnostics[0].detail, "expected `<project_id>/<bucket_id>`, got \"" + tc.given + "\"");
      // Still null as a whole: the refusal came before the first write, so neither the project nor
      // the flag was set.
      EXPECT_TRUE(resp.state.Raw().IsNull());
      continue;
    }
    // The streamed detail is evaluated only when the assertion fails, so indexing the first
    // diagnostic is no problem for a row that has none.
    ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
    EXPECT_EQ(resp.state.Raw().Attribute("project_id"), Value::String(tc.project));
    EXPECT_EQ(resp.state.Raw().Attribute("bucket_id"), Value::String(tc.object));
    // Expects a definite false, which is a different value from the null that an unwritten
    // attribute would have.
    EXPECT_EQ(resp.state.Raw().Attribute("force_destroy"), Value::Bool(false));
  }
}

// Checks the prefix rule on top of the split at the first slash, and that the returned bool agrees
// with what was put in the response.
TEST(ImportProjectPrefixed, SetsTheProjectAndAnIdOfThePrefixOrRefusesWithTheIdentifier) {
  tf::schema::Schema schema;
  schema.attributes["id"] = tf::schema::StringAttribute({.computed = true});
  schema.attributes["project_id"] = tf::schema::StringAttribute({.optional = true, .computed = true});
  struct Case {
    std::string given;
    std::string project;  // "" when refused
    std::string object;
  };
  // "p-1/bv-abc/x" is accepted because only the first slash separates, and the rest "bv-abc/x"
  // still starts with "bv-". "p-1/bv" is refused because the dash is part of the required prefix,
  // and "p-1/" because the split itself fails.
  for (const Case& tc : {Case{"p-1/bv-abc", "p-1", "bv-abc"}, Case{"p-1/bv-abc/x", "p-1", "bv-abc/x"},
                         Case{"bv-abc", "", ""}, Case{"/bv-abc", "", ""}, Case{"p-1/bp-abc", "", ""},
                         Case{"p-1/", "", ""}, Case{"p-1/bv", "", ""}}) {
    SCOPED_TRACE(tc.given);
    tf::resource::ImportStateResponse resp{.state = tf::tfsdk::State(&schema, Value::Null(schema.GetType()))};
    const bool imported =
        ImportProjectPrefixed({.id = tc.given}, resp, "Import vault", "import ID must be <project-id>/<bv-id>, got ",
                              "bv");
    // Compares the result with the table before the branch, so accepted and refused rows are both
    // covered.
    EXPECT_EQ(imported, !tc.project.empty());
    if (tc.project.empty()) {
      ASSERT_EQ(resp.diagnostics.size(), 1u);
      EXPECT_EQ(resp.diagnostics[0].summary, "Import vault");
      // The detail passed in ends with "got ", and the import appends the identifier in quotes, so
      // the whole message is compared here.
      EXPECT_EQ(resp.diagnostics[0].detail, "import ID must be <project-id>/<bv-id>, got \"" + tc.given + "\"");
      continue;
    }
    ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
    EXPECT_EQ(resp.state.Raw().Attribute("project_id"), Value::String(tc.project));
    EXPECT_EQ(resp.state.Raw().Attribute("id"), Value::String(tc.object));
  }
}

// The schema has a third attribute, "note", that the call does not name; it has to stay null while
// the two named ones take the identifier.
TEST(WholeIDImport, SetsEachNamedAttributeToTheIdentifierAndLeavesTheOthers) {
  tf::schema::Schema schema;
  schema.attributes["id"] = tf::schema::StringAttribute({.computed = true});
  schema.attributes["project_id"] = tf::schema::StringAttribute({.optional = true, .computed = true});
  schema.attributes["note"] = tf::schema::StringAttribute({.optional = true});
  // The identifier is taken as it is: slashes do not split it, and an empty one is stored as an
  // empty string without an error. That last row is where ImportWholeKey behaves differently.
  const struct {
    std::string id;
  } cases[] = {{"p-one"}, {"p-one/with/slashes"}, {""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // Initialised by position, so the values must keep the order of the response's members: the
    // state first and the diagnostics, empty, last.
    tf::resource::ImportStateResponse resp{tf::tfsdk::State(&schema, Value::Null(schema.GetType())), nullptr, {}};
    ImportWholeID({c.id}, resp, {"project_id", "id"});
    ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
    EXPECT_EQ(resp.state.Raw().Attribute("project_id"), Value::String(c.id));
    EXPECT_EQ(resp.state.Raw().Attribute("id"), Value::String(c.id));
    EXPECT_TRUE(resp.state.Raw().Attribute("note").IsNull());
  }
}

// Differs from the whole-identifier import in one row: the empty key is an error and sets nothing.
TEST(WholeKeyImport, SetsEachNamedAttributeToTheKeyOrRefusesTheEmptyIdentifier) {
  tf::schema::Schema schema;
  schema.attributes["id"] = tf::schema::StringAttribute({.computed = true});
  schema.attributes["key"] = tf::schema::StringAttribute({.required = true});
  // " spaced " is expected back with its spaces, since a key is neither trimmed nor split;
  // "network.vpcs.count" shows that dots have no meaning here either.
  const struct {
    std::string id;
    bool refused;
  } cases[] = {{"db", false}, {"network.vpcs.count", false}, {" spaced ", false}, {"", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    tf::resource::ImportStateResponse resp{tf::tfsdk::State(&schema, Value::Null(schema.GetType())), nullptr, {}};
    ImportWholeKey({c.id}, resp, {"key", "id"}, "Import thing", "import ID must be the key");
    if (c.refused) {
      ASSERT_EQ(resp.diagnostics.size(), 1u);
      EXPECT_EQ(resp.diagnostics[0].summary, "Import thing");
      EXPECT_EQ(resp.diagnostics[0].detail, "import ID must be the key");
      // An attribute read from a state that is still null is null as well, so these two checks
      // show that neither name was written.
      EXPECT_TRUE(resp.state.Raw().Attribute("key").IsNull());
      EXPECT_TRUE(resp.state.Raw().Attribute("id").IsNull());
      continue;
    }
    ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
    EXPECT_EQ(resp.state.Raw().Attribute("key"), Value::String(c.id));
    EXPECT_EQ(resp.state.Raw().Attribute("id"), Value::String(c.id));
  }
}

// The order of the names passed to the call matters: "id" comes first and is the one that the lone
// key sets, while "service" must stay null.
TEST(WholeKeyImport, TheKeyAloneSetsTheFirstAttributeOnly) {
  tf::schema::Schema schema;
  schema.attributes["id"] = tf::schema::StringAttribute({.computed = true});
  schema.attributes["service"] = tf::schema::StringAttribute({.optional = true});
  // "install" matches the lone key exactly and leaves the service null. " install" differs by one
  // space, so it is treated as an ordinary key and sets both attributes. The empty identifier is
  // refused as in ImportWholeKey.
  const struct {
    std::string id;
    bool refused;
    Value service;
  } cases[] = {{"compute", false, Value::String("compute")},
               {"install", false, Value::Null(tf::tftypes::Type::String())},
               {" install", false, Value::String(" install")},
               {"", true, Value::Null(tf::tftypes::Type::String())}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    tf::resource::ImportStateResponse resp{tf::tfsdk::State(&schema, Value::Null(schema.GetType())), nullptr, {}};
    ImportWholeKeyOrAlone({c.id}, resp, {"id", "service"}, "Import thing", "import ID must be a service",
                          "install");
    if (c.refused) {
      ASSERT_EQ(resp.diagnostics.size(), 1u);
      EXPECT_EQ(resp.diagnostics[0].summary, "Import thing");
      EXPECT_EQ(resp.diagnostics[0].detail, "import ID must be a service");
      EXPECT_TRUE(resp.state.Raw().IsNull());
      continue;
    }
    ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
    EXPECT_EQ(resp.state.Raw().Attribute("id"), Value::String(c.id));
    // The table holds a Value and not a string because the "install" row needs a typed null here,
    // which no text could express.
    EXPECT_EQ(resp.state.Raw().Attribute("service"), c.service);
  }
}

// Shows that the number of parts is the whole check: their content, even an empty part, is passed
// on unchanged.
TEST(SlashedPartsImport, SetsEachPartAsGivenOrRefusesAnotherNumberOfParts) {
  tf::schema::Schema schema;
  schema.attributes["id"] = tf::schema::StringAttribute({.computed = true});
  schema.attributes["project_id"] = tf::schema::StringAttribute({.optional = true, .computed = true});
  schema.attributes["endpoint_id"] = tf::schema::StringAttribute({.required = true});
  struct Case {
    std::string given;
    std::vector<std::string> want;  // project_id, endpoint_id, id; none for the refusal
  };
  // The outer spaces stay with the parts they touch, giving " p-one" and "cvpnas-1 ".
  // "p-one//cvpnas-1" still counts as three parts, the middle one empty. Two or four parts are
  // refused.
  for (const Case& tc : {Case{"p-one/cvpn-1/cvpnas-1", {"p-one", "cvpn-1", "cvpnas-1"}},
                         Case{" p-one/cvpn-1/cvpnas-1 ", {" p-one", "cvpn-1", "cvpnas-1 "}},
                         Case{"p-one//cvpnas-1", {"p-one", "", "cvpnas-1"}}, Case{"cvpn-1/cvpnas-1", {}},
                         Case{"p-one/cvpn-1/cvpnas-1/x", {}}}) {
    SCOPED_TRACE(tc.given);
    tf::resource::ImportStateResponse resp{.state = tf::tfsdk::State(&schema, Value::Null(schema.GetType()))};
    // The names follow the order of the parts in the identifier, with "id" last; `want` is listed
    // in the same order.
    ImportSlashedParts({.id = tc.given}, resp, {"project_id", "endpoint_id", "id"}, "Import thing",
                       "import id must be <projectId>/<endpointId>/<id>");
    // An empty `want` means a refusal. The row with the empty middle part is not mistaken for one,
    // because its `want` still has three elements.
    if (tc.want.empty()) {
      ASSERT_EQ(resp.diagnostics.size(), 1u);
      EXPECT_EQ(resp.diagnostics[0].summary, "Import thing");
      EXPECT_EQ(resp.diagnostics[0].detail, "import id must be <projectId>/<endpointId>/<id>");
      EXPECT_TRUE(resp.state.Raw().IsNull());
      continue;
    }
    ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
    EXPECT_EQ(resp.state.Raw().Attribute("project_id"), Value::String(tc.want[0]));
    EXPECT_EQ(resp.state.Raw().Attribute("endpoint_id"), Value::String(tc.want[1]));
    EXPECT_EQ(resp.state.Raw().Attribute("id"), Value::String(tc.want[2]));
  }
}

// Covers the exact id, the same id inside white space, and another id. The expected state holds
// the trimmed text in both accepted rows.
TEST(ImportSingleton, TakesTheOneFixedIdAndRefusesAnyOther) {
  tf::schema::Schema schema;
  schema.attributes["id"] = tf::schema::StringAttribute({.computed = true});
  struct Case {
    std::string given;
    std::string id;     // the state's id, "" for none
    std::string error;  // the refusal's detail, "" for none
  };
  for (const Case& tc : {Case{"acm-settings", "acm-settings", ""}, Case{" acm-settings\t", "acm-settings", ""},
                         Case{"settings", "", "the settings are a singleton with the id \"acm-settings\", got "
                                              "\"settings\""}}) {
    SCOPED_TRACE(tc.given);
    tf::resource::ImportStateResponse resp{.state = tf::tfsdk::State(&schema, Value::Null(schema.GetType()))};
    ImportSingleton(base::Context::Background(), {.id = tc.given}, resp, "acm-settings", "Import settings",
                    "the settings are a singleton");
    // The result may hold no value, so it is tested before it is dereferenced in either branch.
    const auto id = resp.state.GetAttribute(tf::tftypes::AttributePath().WithAttributeName("id"));
    if (tc.error.empty()) {
      // Stricter than asking for no error: a warning would fail this as well.
      EXPECT_TRUE(resp.diagnostics.empty());
      ASSERT_TRUE(id && !id->IsNull());
      EXPECT_EQ(id->AsString(), tc.id);
    } else {
      ASSERT_EQ(resp.diagnostics.size(), 1u);
      EXPECT_EQ(resp.diagnostics[0].summary, "Import settings");
      // The message is put together from the phrase passed in, " with the id ", the quoted fixed
      // id, ", got " and the quoted identifier, so the refused "settings" appears at its end.
      EXPECT_EQ(resp.diagnostics[0].detail, tc.error);
      EXPECT_TRUE(!id || id->IsNull());
    }
  }
}

// Shared by the ImportSplit and ImportPairAs tests. It holds both an organization and a project,
// so a test can leave one unnamed and check that it stays null.
tf::schema::Schema SplitQuotaSchema() {
  tf::schema::Schema s;
  s.attributes["id"] = tf::schema::StringAttribute({.computed = true});
  s.attributes["organization_id"] = tf::schema::StringAttribute({.required = true});
  s.attributes["project_id"] = tf::schema::StringAttribute({.optional = true, .computed = true});
  s.attributes["dimension"] = tf::schema::StringAttribute({.required = true});
  return s;
}

// Gives a null attribute as "<null>", so that the tables can tell it from an empty string, as the
// row "o-1/" needs. The check is an EXPECT because gtest's ASSERT macros cannot be used in a
// function that returns a value.
std::string SplitAttributeOf(const tf::tfsdk::State& state, const char* name) {
  tf::types::StringValue v;
  EXPECT_FALSE(state.GetAttribute(tf::tftypes::AttributePath().WithAttributeName(name), v).HasError());
  return v.IsNull() ? "<null>" : v.ValueString();
}

// The state an import set, each attribute of `want` to its text; with no
// `want`, the one refusal "Import q": `refusal`, and nothing set.
void ExpectImportedOrRefused(const tf::resource::ImportStateResponse& resp,
                             const std::vector<std::pair<const char*, std::string>>& want, const std::string& refusal) {
  // The ASSERTs in this helper return from the helper alone, so a failing row does not stop the
  // caller's loop from going on to the next one.
  if (want.empty()) {
    ASSERT_EQ(resp.diagnostics.size(), 1u);
    EXPECT_EQ(resp.diagnostics[0].summary, "Import q");
    EXPECT_EQ(resp.diagnostics[0].detail, refusal);
    EXPECT_TRUE(resp.state.Raw().IsNull());
    return;
  }
  ASSERT_FALSE(resp.diagnostics.HasError());
  // Only the listed names are compared. A row that cares about an untouched attribute has to list
  // it as "<null>".
  for (const auto& [name, value] : want) EXPECT_EQ(SplitAttributeOf(resp.state, name), value) << name;
}

// Runs the same table with two and with three names, as the accepted form depends on the list
// passed and not on the identifier alone.
TEST(ImportSplit, SetsEachNamedPartAndTheIdOrRefusesAnotherCount) {
  const struct {
    std::string id;
    // Chooses the list of names. "o-1/p-1/compute.vcpus" is refused with two names and accepted
    // with three, and "o-1/compute.vcpus" the other way round. The refusal text changes too, since
    // it is built from the names.
    bool with_project;
    // Empty when refused.
    std::vector<std::pair<const char*, std::string>> want;
    std::string refusal;
  } cases[] = {
      {"o-1/compute.vcpus",
       false,
       {{"organization_id", "o-1"},
        {"dimension", "compute.vcpus"},
        {"project_id", "<null>"},
        {"id", "o-1/compute.vcpus"}},
       ""},
      {"o-1/", false, {{"organization_id", "o-1"}, {"dimension", ""}, {"id", "o-1/"}}, ""},
      {"o-1/p-1/compute.vcpus", false, {}, "import ID must be <organization_id>/<dimension>"},
      {"o-1", false, {}, "import ID must be <organization_id>/<dimension>"},
      {"o-1/p-1/compute.vcpus", true, {{"organization_id", "o-1"}, {"project_id", "p-1"},
                                       {"dimension", "compute.vcpus"}, {"id", "o-1/p-1/compute.vcpus"}}, ""},
      {"o-1/compute.vcpus", true, {}, "import ID must be <organization_id>/<project_id>/<dimension>"},
  };
  const tf::schema::Schema schema = SplitQuotaSchema();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    tf::resource::ImportStateResponse resp{
        .state = tf::tfsdk::State(&schema, tf::tftypes::Value::Null(schema.GetType()))};
    const bool split = c.with_project
                           ? ImportSplit({.id = c.id}, resp, {"organization_id", "project_id", "dimension"}, "Import q")
                           : ImportSplit({.id = c.id}, resp, {"organization_id", "dimension"}, "Import q");
    // A row with expected attributes must return true, and a refused one false.
    EXPECT_EQ(split, c.want.size() > 0);
    ExpectImportedOrRefused(resp, c.want, c.refusal);
  }
}

// Checks the pair import's options one against another: whether a refusal quotes the identifier,
// and whether the whole identifier is also written as "id".
TEST(ImportPairAs, SetsBothPartsAtTheFirstSeparatorAndTheIdOrRefusesInItsTexts) {
  // Used both as the text given to the import and as the start of the expected refusals, so the
  // two cannot drift apart. It is turned into a std::string where the identifier is appended.
  constexpr std::string_view kForm = "import ID must be <project-id>/<dimension>, got ";
  const struct {
    std::string id;
    // With `quoted` false the refused "/compute.vcpus" is expected without quotes, and with
    // `sets_id` false the id stays null although both parts are set. "p-1/a/b" splits at its first
    // slash, which leaves "a/b" as the dimension.
    bool quoted, sets_id;
    // Empty when refused.
    std::vector<std::pair<const char*, std::string>> want;
    std::string refusal;
  } cases[] = {
      {"p-1/compute.vcpus", true, true,
       {{"project_id", "p-1"}, {"dimension", "compute.vcpus"}, {"id", "p-1/compute.vcpus"}}, ""},
      {"p-1/a/b", true, true, {{"project_id", "p-1"}, {"dimension", "a/b"}, {"id", "p-1/a/b"}}, ""},
      {"p-1/compute.vcpus", false, false,
       {{"project_id", "p-1"}, {"dimension", "compute.vcpus"}, {"id", "<null>"}}, ""},
      {"p-1/", true, true, {}, std::string(kForm) + "\"p-1/\""},
      {"/compute.vcpus", false, true, {}, std::string(kForm) + "/compute.vcpus"},
      {"p-1", true, true, {}, std::string(kForm) + "\"p-1\""},
  };
  const tf::schema::Schema schema = SplitQuotaSchema();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    tf::resource::ImportStateResponse resp{
        .state = tf::tfsdk::State(&schema, tf::tftypes::Value::Null(schema.GetType()))};
    // Names just the options under test; those left out, such as the project, keep their defaults.
    ImportPairAs({.id = c.id}, resp,
                 {.first = "project_id", .second = "dimension", .expected = kForm, .separator = '/',
                  .summary = "Import q", .quoted = c.quoted, .sets_id = c.sets_id});
    ExpectImportedOrRefused(resp, c.want, c.refusal);
  }
}

// Covers the form in which the project is not one of the two parts: it comes from an extra leading
// part, or else from the default. With `bare` set, the expected refusals are the plain text with
// no identifier after it.
TEST(ImportPairAs, ABareRefusalShowsNoIdentifierAndTheProjectIsTheProvidersOrRefused) {
  const struct {
    std::string id, default_project;
    std::vector<std::pair<const char*, std::string>> want;  // empty when refused
    std::string refusal;
  } cases[] = {
      {"org-1/compute.vcpus", "p-9",
       {{"organization_id", "org-1"}, {"dimension", "compute.vcpus"}, {"id", "org-1/compute.vcpus"},
        {"project_id", "p-9"}},
       ""},
      {"org-1", "p-9", {}, "must be <org>/<dimension>"},
      {"org-1/compute.vcpus", "", {}, "no default project"},
      // A project in front of the two parts is the object's own, with a
      // default project or without one.
      {"p-1/org-1/compute.vcpus", "p-9",
       {{"organization_id", "org-1"}, {"dimension", "compute.vcpus"}, {"id", "org-1/compute.vcpus"},
        {"project_id", "p-1"}},
       ""},
      {"p-1/org-1/compute.vcpus", "",
       {{"organization_id", "org-1"}, {"dimension", "compute.vcpus"}, {"id", "org-1/compute.vcpus"},
        {"project_id", "p-1"}},
       ""},
      {"p-1//compute.vcpus", "p-9", {}, "must be <org>/<dimension>"},
      {"p-1/org-1/", "p-9", {}, "must be <org>/<dimension>"},
      {"/org-1/compute.vcpus", "p-9", {}, "must be <org>/<dimension>"},
      // A first part that is no project's identifier is the first of the two.
      {"org-1/compute/vcpus", "p-9",
       {{"organization_id", "org-1"}, {"dimension", "compute/vcpus"}, {"id", "org-1/compute/vcpus"},
        {"project_id", "p-9"}},
       ""},
  };
  const tf::schema::Schema schema = SplitQuotaSchema();
  for (const auto& c : cases) {
    // The default project is part of the trace because the same identifier occurs in several rows
    // with different defaults.
    SCOPED_TRACE(c.id + " in " + c.default_project);
    tf::resource::ImportStateResponse resp{
        .state = tf::tfsdk::State(&schema, tf::tftypes::Value::Null(schema.GetType()))};
    ImportPairAs({.id = c.id}, resp,
                 {.first = "organization_id", .second = "dimension", .expected = "must be <org>/<dimension>",
                  .separator = '/', .summary = "Import q", .sets_id = true, .bare = true, .project = "project_id",
                  .no_project = "no default project"},
                 c.default_project);
    ExpectImportedOrRefused(resp, c.want, c.refusal);
  }
}

}  // namespace
}  // namespace common

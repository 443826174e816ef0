/*
 * Checks the project fallback and the import parsing, mostly through tables whose rows pair an
 * input and a default project with the expected outcome. The splitting rules are tested on their
 * own first; the import tests then run the same parsing through a real state and schema, to check
 * which attributes get set and the exact error text. Failure messages carry the input, so that a
 * failing row can be found.
 */
#include "internal/projectscope/projectscope.h"

#include <gtest/gtest.h>

#include "framework/schema/schema.h"
#include "framework/types/primitive.h"

namespace projectscope {
namespace {

using tf::tftypes::Type;
using tf::tftypes::Value;
using tf::types::StringValue;

TEST(SplitImportID, Cases) {
  using Parts = std::vector<std::string>;
  struct Case {
    std::string id, def;
    std::size_t n;
    std::optional<Parts> want;
  };
  // Trimming covers Unicode spaces such as U+3000 and U+00A0 but only at the ends of the whole
  // identifier, so the space inside "p-1/ vpc-1" stays in its piece. Refusals come from two
  // checks: "p-1//vpc-1" makes three pieces where two are needed, while "/vpc-1" has the right
  // count but an empty project.
  const std::vector<Case> cases = {
      {"p-1/vpc-1", "", 1, Parts{"p-1", "vpc-1"}},
      {"  p-1/vpc-1 \t", "", 1, Parts{"p-1", "vpc-1"}},
      {"\u3000p-1/vpc-1\u00a0", "", 1, Parts{"p-1", "vpc-1"}},
      {"p-1/ vpc-1", "", 1, Parts{"p-1", " vpc-1"}},
      {"vpc-1", "p-def", 1, Parts{"p-def", "vpc-1"}},
      {"p-1/vpc-1", "p-def", 1, Parts{"p-1", "vpc-1"}},
      {"p-1/z-1/rs-1", "p-def", 1, std::nullopt},
      {"vpc-1", "", 1, std::nullopt},
      {"p-1//vpc-1", "", 1, std::nullopt},
      {"/vpc-1", "", 1, std::nullopt},
      {"p-1/", "", 1, std::nullopt},
      {"", "p-def", 1, std::nullopt},
      {"   ", "p-def", 1, std::nullopt},
      {"p-1/z-1/rs-1", "", 2, Parts{"p-1", "z-1", "rs-1"}},
      {"z-1/rs-1", "p-def", 2, Parts{"p-def", "z-1", "rs-1"}},
      {"z-1/rs-1", "", 2, std::nullopt},
      {"rtb-1", "p-def", 1, Parts{"p-def", "rtb-1"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitImportID(c.id, c.def, c.n), c.want) << "[" << c.id << "]";
}

TEST(Fill, Cases) {
  struct Case {
    StringValue in;
    std::string def;
    StringValue want;
    bool error;
  };
  // An unset value with no default must come back exactly as it went in, unknown staying unknown
  // and null staying null, with the error as the only effect.
  const std::vector<Case> cases = {
      {StringValue::Known("p-1"), "p-def", StringValue::Known("p-1"), false},
      {StringValue::Known("p-1"), "", StringValue::Known("p-1"), false},
      {StringValue::Known(""), "p-def", StringValue::Known("p-def"), false},
      {StringValue::Null(), "p-def", StringValue::Known("p-def"), false},
      {StringValue::Unknown(), "p-def", StringValue::Known("p-def"), false},
      {StringValue::Unknown(), "", StringValue::Unknown(), true},
      {StringValue::Null(), "", StringValue::Null(), true},
  };
  for (const auto& c : cases) {
    StringValue v = c.in;
    tf::diag::Diagnostics diags;
    Fill(&v, c.def, diags);
    EXPECT_EQ(v, c.want) << c.in.String();
    // ASSERT rather than EXPECT, because the checks below index diags[0], which needs an entry to
    // exist.
    ASSERT_EQ(diags.HasError(), c.error) << c.in.String();
    if (c.error) {
      EXPECT_EQ(diags[0].summary, "Missing project");
      EXPECT_EQ(diags[0].detail, kMissingProjectDetail);
      EXPECT_EQ(diags[0].path, tf::tftypes::AttributePath().WithAttributeName("project_id"));
    }
  }
  // The cast picks the StringValue overload, as a bare nullptr would not tell the template its
  // type. With no default, a missing null check would show up here as an error or a crash.
  tf::diag::Diagnostics diags;
  Fill(static_cast<StringValue*>(nullptr), "", diags);
  EXPECT_TRUE(diags.empty());

  // The rows above go through the header's template; this call takes the separate overload for raw
  // values.
  Value raw = Value::Null(Type::String());
  Fill(&raw, "p-def", diags);
  EXPECT_EQ(raw, Value::String("p-def"));
}

// Gives the import tests a schema of four optional strings and a state that starts out null, so
// whatever is set afterwards came from ImportComposite.
class ImportCompositeTest : public ::testing::Test {
 protected:
  ImportCompositeTest() {
    for (const char* name : {"project_id", "zone_id", "id", "name"}) {
      schema_.attributes[name] = tf::schema::StringAttribute({.optional = true});
    }
  }
  tf::resource::ImportStateResponse Import(const std::string& id, const std::string& def,
                                        const std::vector<std::string>& names) {
    tf::resource::ImportStateResponse resp{.state = tf::tfsdk::State(&schema_, Value::Null(schema_.GetType()))};
    ImportComposite(base::Context::Background(), {.id = id}, resp, def, names);
    return resp;
  }
  // A failed lookup and a null attribute both read as "<null>".
  std::string Attr(const tf::resource::ImportStateResponse& resp, const char* name) {
    auto v = resp.state.GetAttribute(tf::tftypes::AttributePath().WithAttributeName(name));
    return v && !v->IsNull() ? v->AsString() : "<null>";
  }
  tf::schema::Schema schema_;
};

TEST_F(ImportCompositeTest, SetsProjectAndNamesInOrder) {
  auto resp = Import("p-1/z-1/rs-1", "", {"zone_id", "id"});
  EXPECT_TRUE(resp.diagnostics.empty());
  EXPECT_EQ(Attr(resp, "project_id"), "p-1");
  EXPECT_EQ(Attr(resp, "zone_id"), "z-1");
  EXPECT_EQ(Attr(resp, "id"), "rs-1");
  // An attribute that is in the schema but not among the names stays null.
  EXPECT_EQ(Attr(resp, "name"), "<null>");

  resp = Import("vpc-1", "p-def", {"id"});
  EXPECT_EQ(Attr(resp, "project_id"), "p-def");
  EXPECT_EQ(Attr(resp, "id"), "vpc-1");
}

TEST_F(ImportCompositeTest, BadIdentifierMessages) {
  struct Case {
    std::string id, def;
    std::vector<std::string> names;
    std::string detail;
  };
  // The hint about leaving out the project appears only in the row with a default. The last row
  // shows that the message quotes the identifier as typed, outer spaces included, although the
  // parsing trims it.
  const std::vector<Case> cases = {
      {"z-1", "p-def", {"zone_id", "id"},
       "expected `<project_id>/<zone_id>/<id>` (or without the project part, which the provider's `project` "
       "supplies), got \"z-1\""},
      {"z-1", "", {"zone_id", "id"}, "expected `<project_id>/<zone_id>/<id>`, got \"z-1\""},
      {" a//b ", "", {"id"}, "expected `<project_id>/<id>`, got \" a//b \""},
  };
  for (const auto& c : cases) {
    auto resp = Import(c.id, c.def, c.names);
    ASSERT_EQ(resp.diagnostics.size(), 1u);
    EXPECT_EQ(resp.diagnostics[0].summary, "Import");
    EXPECT_EQ(resp.diagnostics[0].detail, c.detail);
    EXPECT_FALSE(resp.diagnostics[0].path.has_value());
    // The state is still wholly null, so the refusal came before any attribute was set.
    EXPECT_TRUE(resp.state.IsNull());
  }
}

}  // namespace
}  // namespace projectscope

// What a failed create shows of the platform's problem answer, and where.
#include "internal/resources/common/problem_answer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace common {
namespace {

namespace schema = tf::schema;
using tf::tftypes::AttributePath;

// The whole text is compared, so a member such as "code" or "requestId" slipping into it would
// fail the test. The 409 case has spaces around its detail to show that they are trimmed.
TEST(ProblemAnswer, AnErrorAnswersProblemIsItsTitleDetailAndFieldsAlone) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    std::optional<std::string> text;  // nullopt: no problem
  };
  const Case cases[] = {
      {"the platform's 400", 400,
       R"({"code":"INVALID_ARGUMENT","title":"Bad Request","detail":"ttl must be a duration such as 24h",)"
       R"("errors":[{"field":"ttl","message":"must be a duration such as 24h"}],"requestId":"r-1","status":400})",
       "http 400: Bad Request: ttl must be a duration such as 24h (ttl: must be a duration such as 24h)"},
      {"a detail alone", 409, R"({"code":"QUOTA","detail":" too many keys "})", "http 409: too many keys"},
      {"two fields", 422, R"({"errors":[{"field":"a","message":"x"},{"field":"b.c","message":"y"}]})",
       "http 422 (a: x; b.c: y)"},
      {"a success is never read as a problem", 200, R"({"title":"OK","secret":"vsk_1"})", std::nullopt},
      {"a body that names no problem", 400, R"({"error":"secret-bearing"})", std::nullopt},
      {"no JSON", 500, "upstream down", std::nullopt},
      {"no body", 503, "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = ReadProblem(c.status, c.body);
    // Both sides must agree on whether there is a problem before either optional is read; a
    // mismatch ends the test here.
    ASSERT_EQ(p.has_value(), c.text.has_value());
    if (!p) continue;
    EXPECT_EQ(ProblemText(c.status, *p), *c.text);
  }
}

// The attributes cover the outcomes of FieldAttribute: plain ones that take an error, a sensitive
// one that must not, and a nested member under each kind of parent.
schema::Schema KeySchema() {
  schema::Schema s;
  s.attributes["ttl"] = schema::StringAttribute({.optional = true});
  s.attributes["service_account_id"] = schema::StringAttribute({.required = true});
  s.attributes["token"] = schema::StringAttribute({.required = true, .sensitive = true});
  // Only the object is marked sensitive, not its "key", so "sealed.key" is declined solely through
  // the check of the top-level attribute.
  s.attributes["sealed"] = schema::SingleNestedAttribute({{"key", schema::StringAttribute({.optional = true})}},
                                                         {.optional = true, .sensitive = true});
  s.attributes["billing_contact"] =
      schema::SingleNestedAttribute({{"email", schema::StringAttribute({.optional = true})}}, {.optional = true});
  return s;
}

// Each case lists the paths expected in the order of its fields. A declined field adds nothing
// while another is placed: "token" beside "ttl" gives one error at "ttl" and none without a path.
TEST(ProblemAnswer, TheErrorGoesToEachAttributeItsFieldsNameOrToTheResource) {
  struct Case {
    const char* name;
    std::vector<FieldProblem> fields;
    std::vector<std::string> paths;  // "" for an error without a path
  };
  const Case cases[] = {
      {"one field", {{"ttl", "bad"}}, {"ttl"}},
      {"a camel-case field in an object", {{"billingContact.email", "bad"}}, {"billing_contact.email"}},
      {"a camel-case top-level field", {{"serviceAccountId", "bad"}, {"ttl", "x"}}, {"service_account_id", "ttl"}},
      {"the same attribute twice", {{"ttl", "a"}, {"ttl", "b"}}, {"ttl"}},
      {"a field of no attribute", {{"label", "bad"}}, {""}},
      {"a secret, whose line the CLI would quote", {{"token", "invalid"}}, {""}},
      {"a member of a secret", {{"sealed.key", "invalid"}}, {""}},
      {"a secret beside another field", {{"token", "invalid"}, {"ttl", "x"}}, {"ttl"}},
      {"an indexed field", {{"rules[0].port", "bad"}}, {""}},
      {"no fields", {}, {""}},
  };
  // One schema serves all the cases, while the diagnostics are made anew for each, so errors do
  // not carry over.
  const schema::Schema s = KeySchema();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tf::diag::Diagnostics diags;
    AddAnswerError(s, diags, "Create signing key", "http 400: Bad Request", c.fields);
    std::vector<std::string> got;
    for (const auto& d : diags) {
      EXPECT_EQ(d.summary, "Create signing key");
      EXPECT_EQ(d.detail, "http 400: Bad Request");
      // An error without a path is recorded as an empty string, to match the notation of the
      // cases.
      got.push_back(d.path ? d.path->String() : "");
    }
    // Comparing the lists checks count and order as well: a second error for a repeated "ttl"
    // would give two entries where one is expected.
    EXPECT_EQ(got, c.paths);
  }
}

}  // namespace
}  // namespace common

// The JSON text attributes: the object a text holds, the header values a
// platform hides put back, and the configured text kept while it means the
// answered value.
#include "internal/resources/common/json_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "api/gen/json.h"
#include "internal/resources/common/attribute_path.h"
#include "internal/resources/common/canonical_json.h"

namespace common {
namespace {

namespace types = tf::types;

// Each text is parsed on its own. The summary column also picks the branch: an empty one expects
// an object and no error, any other expects no value and that summary. Blank text and malformed
// text are told apart, and so are malformed text and well-formed JSON of the wrong kind: 42
// parses, yet is refused because it is no object.
TEST(ParseJSONObject, AcceptsObjectsRefusesTheRest) {
  struct Case {
    std::string text;
    std::string summary;  // "" when accepted
  };
  const std::vector<Case> cases = {
      {R"({"a":1})", ""},
      {" \n{ \"b\" : [1, 2.50, 1e2] }\t", ""},
      {R"({"a":1,"a":2})", ""},
      {"null", "Invalid JSON"},
      {"", "JSON is required"},
      {"  \n\t ", "JSON is required"},
      {"[1,2]", "Invalid JSON"},
      {R"("text")", "Invalid JSON"},
      {"42", "Invalid JSON"},
      {R"({"a":)", "Invalid JSON"},
      {R"({"a":1} {"b":2})", "Invalid JSON"},
      {"not json", "Invalid JSON"},
  };
  for (const Case& tc : cases) {
    tf::diag::Diagnostics diags;
    auto got = ParseJSONObject(Attr("body_json"), tc.text, diags);
    if (tc.summary.empty()) {
      // The streamed detail is evaluated only when the assertion fails, and then there is an
      // error, so indexing the first diagnostic is in range.
      ASSERT_FALSE(diags.HasError()) << tc.text << ": " << diags[0].detail;
      ASSERT_TRUE(got) << tc.text;
      EXPECT_TRUE(got->IsObject()) << tc.text;
      continue;
    }
    EXPECT_FALSE(got) << tc.text;
    // A refused text gives exactly one diagnostic, not one per problem found. The assertion also
    // stops the test before the lines below index an empty list.
    ASSERT_EQ(diags.size(), 1u) << tc.text;
    EXPECT_EQ(diags[0].summary, tc.summary) << tc.text;
    EXPECT_EQ(diags[0].path, Attr("body_json")) << tc.text;
  }
}

// 9007199254740993 is 2^53 + 1, which a double cannot hold: a parser going through double would
// give 9007199254740992 here. Of the two "a" members the later one, 2, survives. The expected text
// has its members in name order and 1.50 shortened to 1.5, because canonical text settles both.
TEST(ParseJSONObject, KeepsNumbersExactAndTheLastDuplicate) {
  tf::diag::Diagnostics diags;
  auto got = ParseJSONObject(Attr("x"), R"({"big":9007199254740993,"a":1,"a":2,"f":1.50})", diags);
  ASSERT_TRUE(got);
  EXPECT_EQ(CanonicalJSON(*got), R"({"a":2,"big":9007199254740993,"f":1.5})");
}

// The three texts fail in different ways: a syntax error after the sensitive string, a well-formed
// array that is no object, and text that is not JSON from its first character. A parser message
// that echoes its input could leak through any of these routes.
TEST(ParseJSONObject, TheDetailNeverQuotesTheText) {
  for (const std::string& text : {std::string(R"({"url":"https://hooks.example/s3cr3t-t0ken" oops})"),
                                 std::string(R"(["s3cr3t-t0ken"])"), std::string("s3cr3t-t0ken")}) {
    tf::diag::Diagnostics diags;
    EXPECT_FALSE(ParseJSONObject(Attr("config_json"), text, diags));
    ASSERT_EQ(diags.size(), 1u);
    EXPECT_EQ(diags[0].detail.find("s3cr3t"), std::string::npos) << diags[0].detail;
    // An empty detail would pass the search above without telling the user anything, so it must
    // hold some text.
    EXPECT_FALSE(diags[0].detail.empty());
  }
}

// Only the start and a hyphen begin a new word. In "1st-token" the digit takes the first place, so
// the "s" stays lower case while the "t" after the hyphen is raised; an underscore is a legal
// character but starts no word. A space or colon makes the whole name come back untouched, so "has
// space" does not even gain a capital H.
TEST(CanonicalHeaderName, FollowsTheHTTPRule) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"authorization", "Authorization"},
      {"x-api-key", "X-Api-Key"},
      {"X-API-KEY", "X-Api-Key"},
      {"content-TYPE", "Content-Type"},
      {"x--y", "X--Y"},
      {"1st-token", "1st-Token"},
      {"x_under_score", "X_under_score"},
      {"has space", "has space"},
      {"bad:colon", "bad:colon"},
      {"", ""},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(CanonicalHeaderName(in), want) << in;
}

// The function edits the answer in place, so each case parses a fresh answer and compares its
// canonical text afterwards, which keeps member order out of the comparison. Restoration works per
// header: with A and B both hidden and only A in the prior text, A returns to "v" and B keeps the
// placeholder. An unusable prior text, such as "{oops", must leave the answer alone rather than
// fail.
TEST(KeepPriorHeaderValues, PutsBackWhatThePlatformHid) {
  struct Case {
    std::string name;
    std::string answer;
    std::string prior;
    std::string want;  // canonical text after the restoration
  };
  const std::vector<Case> cases = {
      {"every header restored",
       R"({"headers":{"Authorization":"REDACTED","X-Trace":"REDACTED"},"url":"u"})",
       R"({"url":"u","headers":{"Authorization":"Bearer a","X-Trace":"t"}})",
       R"({"headers":{"Authorization":"Bearer a","X-Trace":"t"},"url":"u"})"},
      {"another spelling keeps the answer's name", R"({"headers":{"X-Api-Key":"REDACTED"}})",
       R"({"headers":{"x-api-key":"k"}})", R"({"headers":{"X-Api-Key":"k"}})"},
      {"the prior member matched without regard to case", R"({"headers":{"A":"REDACTED"}})",
       R"({"Headers":{"a":"v"}})", R"({"headers":{"A":"v"}})"},
      {"a value that is not a string goes back as it was", R"({"headers":{"N":"REDACTED","O":"REDACTED"}})",
       R"({"headers":{"N":5,"O":{"x":[1]}}})", R"({"headers":{"N":5,"O":{"x":[1]}}})"},
      {"no counterpart stays hidden", R"({"headers":{"A":"REDACTED","B":"REDACTED"}})",
       R"({"headers":{"A":"v"}})", R"({"headers":{"A":"v","B":"REDACTED"}})"},
      {"an answered value stays", R"({"headers":{"A":"shown"}})", R"({"headers":{"A":"v"}})",
       R"({"headers":{"A":"shown"}})"},
      {"only the exact placeholder", R"({"headers":{"A":"redacted"}})", R"({"headers":{"A":"v"}})",
       R"({"headers":{"A":"redacted"}})"},
      {"nothing outside the top-level headers", R"({"nested":{"headers":{"A":"REDACTED"}},"token":"REDACTED"})",
       R"({"nested":{"headers":{"A":"v"}},"token":"t"})", R"({"nested":{"headers":{"A":"REDACTED"}},"token":"REDACTED"})"},
      {"a prior text that is not JSON", R"({"headers":{"A":"REDACTED"}})", "{oops", R"({"headers":{"A":"REDACTED"}})"},
      {"prior headers that are a list", R"({"headers":{"A":"REDACTED"}})", R"({"headers":["A"]})",
       R"({"headers":{"A":"REDACTED"}})"},
      {"no prior headers", R"({"headers":{"A":"REDACTED"}})", R"({"url":"u"})", R"({"headers":{"A":"REDACTED"}})"},
      {"no prior text", R"({"headers":{"A":"REDACTED"}})", "", R"({"headers":{"A":"REDACTED"}})"},
      {"answered headers that are no object", R"({"headers":"REDACTED"})", R"({"headers":{"A":"v"}})",
       R"({"headers":"REDACTED"})"},
  };
  for (const Case& tc : cases) {
    auto answer = gen::ParseJSON(tc.answer);
    ASSERT_TRUE(answer) << tc.name;
    KeepPriorHeaderValues(*answer, tc.prior);
    EXPECT_EQ(CanonicalJSON(*answer), tc.want) << tc.name;
  }
}

// Equality is by exact value, not by double: 9007199254740993 and 9007199254740992 round to the
// same double, so a looser comparison would keep the held text and hide a real change. When the
// held text is dropped, the canonical form also escapes <, > and &, as the "another value" case
// shows.
TEST(KeptJSONText, KeepsASpellingOfTheSameValueElseTheCanonicalText) {
  struct Case {
    std::string name;
    types::StringValue held;
    std::string answered;
    std::string want;
  };
  const std::vector<Case> cases = {
      {"spaces, order and number forms", types::StringValue::Known("{ \"b\": 1.0, \"a\": [1e2] }"),
       R"({"a":[100],"b":1})", "{ \"b\": 1.0, \"a\": [1e2] }"},
      {"a large integer", types::StringValue::Known(R"({"n": 9007199254740993})"), R"({"n":9007199254740993})",
       R"({"n": 9007199254740993})"},
      {"a large integer that changed", types::StringValue::Known(R"({"n":9007199254740993})"),
       R"({"n":9007199254740992})", R"({"n":9007199254740992})"},
      {"another value", types::StringValue::Known(R"({"a":1})"), R"({"a":2,"b":"<&>"})",
       R"({"a":2,"b":"\u003c\u0026\u003e"})"},
      {"nothing held", types::StringValue::Null(), R"({"b":1,"a":0.5})", R"({"a":0.5,"b":1})"},
      {"null answered", types::StringValue::Known("null"), "null", "null"},
  };
  for (const Case& tc : cases) {
    auto answered = gen::ParseJSON(tc.answered);
    ASSERT_TRUE(answered) << tc.name;
    EXPECT_EQ(KeptJSONText(tc.held, *answered), tc.want) << tc.name;
  }
}

// Only the names are folded, not the values: "x-token" matches "X-Token" while both hold "t", but
// "t2" makes the documents differ, and the stored text then takes the answer's spelling of the
// name.
TEST(KeptConfigText, HeaderNamesCountInTheirCanonicalForm) {
  const auto held = types::StringValue::Known(R"({"headers":{"x-token":"t"},"url":"u"})");
  auto answered = gen::ParseJSON(R"({"headers":{"X-Token":"t"},"url":"u"})");
  ASSERT_TRUE(answered);
  EXPECT_EQ(KeptJSONTextWithHeaders(held, *answered), held.ValueString());
  auto other = gen::ParseJSON(R"({"headers":{"X-Token":"t2"},"url":"u"})");
  ASSERT_TRUE(other);
  EXPECT_EQ(KeptJSONTextWithHeaders(held, *other), R"({"headers":{"X-Token":"t2"},"url":"u"})");
  // Outside the top-level headers, names are compared as they are.
  const auto nested = types::StringValue::Known(R"({"x":{"x-token":"t"}})");
  auto renamed = gen::ParseJSON(R"({"x":{"X-Token":"t"}})");
  ASSERT_TRUE(renamed);
  EXPECT_EQ(KeptJSONTextWithHeaders(nested, *renamed), R"({"x":{"X-Token":"t"}})");
}

TEST(ReadJSONText, KeepsTheHeldTextAndPutsBackHiddenHeaders) {
  const auto held = types::StringValue::Known(R"({ "url": "u", "headers": {"x-token": "t"} })");
  auto answered = gen::ParseJSON(R"({"headers":{"X-Token":"REDACTED"},"url":"u"})");
  ASSERT_TRUE(answered);
  // The order inside the call matters: the placeholder first becomes "t" from the held text, and
  // only then can the comparison find both documents equal and keep the held text with its spaces.
  EXPECT_EQ(ReadJSONText(held, *answered, "headers"), held);
  // Without the headers argument nothing is restored, so "REDACTED" counts as a changed value. The
  // answer is passed as const, so the call above cannot have altered it.
  EXPECT_EQ(ReadJSONText(held, *answered), types::StringValue::Known(R"({"headers":{"X-Token":"REDACTED"},"url":"u"})"));
  // An unknown held value offers no text to keep, and the result must still be known.
  EXPECT_EQ(ReadJSONText(types::StringValue::Unknown(), *answered),
            types::StringValue::Known(R"({"headers":{"X-Token":"REDACTED"},"url":"u"})"));
}

// The field starts as {"was":true}, so a refused plan that cleared or partly wrote it would show
// up in the canonical text.
TEST(SendJSONObject, SendsTheObjectOrLeavesTheFieldAsItWas) {
  struct Case {
    std::string name;
    types::StringValue plan;
    bool sent;
    std::string want;  // the field's canonical text afterwards
  };
  const std::vector<Case> cases = {
      {"an object", types::StringValue::Known(R"({ "b": 1.0, "a": 2 })"), true, R"({"a":2,"b":1})"},
      {"null, no object either", types::StringValue::Known("null"), false, R"({"was":true})"},
      {"no object", types::StringValue::Known("[1]"), false, R"({"was":true})"},
      {"nothing planned", types::StringValue::Null(), false, R"({"was":true})"},
      {"unknown", types::StringValue::Unknown(), false, R"({"was":true})"},
  };
  for (const Case& tc : cases) {
    auto out = gen::ParseJSON(R"({"was":true})");
    ASSERT_TRUE(out);
    tf::diag::Diagnostics diags;
    EXPECT_EQ(SendJSONObject(Attr("body_json"), tc.plan, *out, diags), tc.sent) << tc.name;
    // A false result must come with an error, and a true one with none; otherwise a request could
    // go out without the document and nobody would be told.
    EXPECT_EQ(diags.HasError(), !tc.sent) << tc.name;
    EXPECT_EQ(CanonicalJSON(*out), tc.want) << tc.name;
    // The type of this variable selects the other overload. It starts empty, so having a value
    // afterwards shows that the call filled it.
    std::optional<gen::JSONValue> optional;
    tf::diag::Diagnostics again;
    EXPECT_EQ(SendJSONObject(Attr("body_json"), tc.plan, optional, again), tc.sent) << tc.name;
    EXPECT_EQ(optional.has_value(), tc.sent) << tc.name;
  }
}

}  // namespace
}  // namespace common

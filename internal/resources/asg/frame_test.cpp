// The auto scaling frame: composite import identifiers, the JSON agreement
// that keeps configured documents, and the small value conversions.
#include "internal/resources/asg/frame.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "internal/resources/common/json_text.h"

namespace asg {
namespace {

namespace types = tf::types;

// The last part takes whatever remains, slashes included, so "p-1/asg-2/i-3" into 2 leaves
// "asg-2/i-3" whole. Too few separators give nullopt, and so does a first part that does not start
// with "p-". Parts after the first may be empty: "p-1//" into 3 still splits.
TEST(SplitImportID, SplitsIntoExactlyTheParts) {
  using Parts = std::optional<std::vector<std::string>>;
  const struct {
    const char* id;
    std::size_t parts;
    Parts want;
  } cases[] = {
      {"p-1/asg-2", 2, Parts{{"p-1", "asg-2"}}},
      {"asg-2", 2, std::nullopt},
      {"p-1/asg-2/i-3", 2, Parts{{"p-1", "asg-2/i-3"}}},
      {"x-1/asg-2", 2, std::nullopt},
      {"p-/a", 2, Parts{{"p-", "a"}}},
      {"p-1/asg-2", 3, std::nullopt},
      {"p-1/asg-2/i-3", 3, Parts{{"p-1", "asg-2", "i-3"}}},
      {"p-1/asg-2/a/b", 3, Parts{{"p-1", "asg-2", "a/b"}}},
      {"", 2, std::nullopt},
      {"p-1//", 3, Parts{{"p-1", "", ""}}},
  };
  for (const auto& c : cases) EXPECT_EQ(splitImportID(c.id, c.parts), c.want) << c.id << " into " << c.parts;
}

// A text that is not an object fails the test without stopping it: the empty object returned lets
// the remaining table rows run.
gen::JSONValue::Object Object(const char* text) {
  auto v = gen::ParseJSON(text);
  EXPECT_TRUE(v && v->IsObject()) << text;
  return v && v->IsObject() ? v->AsObject() : gen::JSONValue::Object{};
}

// The comparison is one-sided at the top level only. A member the platform added beside the
// configured ones is ignored, but a nested object must match in full, so "extra" inside "a" makes
// the documents differ. A configured null agrees with a missing member, while 0 does not.
TEST(JSONAgrees, ComparesTheConfiguredMembersByValue) {
  // The "big" row works because 9007199254740993 is 2^53 + 1, which a double cannot hold; it
  // rounds to 9007199254740992, the value on the other side.
  const struct {
    const char* configured;
    const char* api;
    bool want;
  } cases[] = {
      {"{}", R"({"a":1})", true},
      {"null", R"({"a":1})", true},
      {"[1]", R"({"a":1})", false},
      {"{not json", R"({"a":1})", false},
      {R"("text")", R"({"a":1})", false},
      {R"({"a":1})", R"({"a":1.0})", true},
      {R"({"a":1e0})", R"({"a":1})", true},
      // The platform keeps numbers as doubles: a longer number agrees with
      // the double it stores, a different double does not.
      {R"({"cooldown":60.123456789012345678})", R"({"cooldown":60.123456789012344})", true},
      {R"({"big":9007199254740993})", R"({"big":9007199254740992})", true},
      {R"({"a":{"b":[0.30000000000000001]}})", R"({"a":{"b":[0.3]}})", true},
      {R"({"cooldown":60.12345678901235})", R"({"cooldown":60.123456789012344})", false},
      {R"({"a":{"x":1,"y":[1,2]}})", R"({"a":{"y":[1,2],"x":1}})", true},
      {R"({"a":[1,2]})", R"({"a":[2,1]})", false},
      {R"({"a":null})", R"({})", true},
      {R"({"a":0})", R"({})", false},
      {R"({"a":"x"})", R"({"a":"x","platform":"added"})", true},
      {R"({"a":"x"})", R"({"a":"y"})", false},
      {R"({"a":{"x":1}})", R"({"a":{"x":1,"extra":2}})", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(common::JSONMembersAgree(c.configured, Object(c.api)), c.want) << c.configured << " against " << c.api;
  }
}

// A read must not replace the user's spelling of a document with an equal one, or every plan would
// show a difference. The held text therefore survives as long as it agrees with the answer, and
// the canonical text of the answer takes over once it does not.
TEST(DocumentAfterRead, KeepsTheHeldTextWhileItDescribesTheAnswer) {
  // A null pointer stands for an answer without the document, which is distinct from the JSON text
  // "null"; only the former becomes nullopt.
  auto parse = [](const char* text) -> std::optional<gen::JSONValue> {
    if (text == nullptr) return std::nullopt;
    auto v = gen::ParseJSON(text);
    EXPECT_TRUE(v) << text;
    return v ? std::optional<gen::JSONValue>(*v) : std::nullopt;
  };
  const struct {
    std::optional<std::string> held;  // nullopt: a null attribute
    const char* answer;               // nullptr: none
    std::optional<std::string> want;
  } cases[] = {
      // Objects by agreement: order, white space and added members pass.
      {R"({ "b": 2, "a": 1 })", R"({"a":1,"b":2,"added":true})", R"({ "b": 2, "a": 1 })"},
      {R"({"a":1})", R"({"a":2})", R"({"a":2})"},
      // The answer is written canonically: sorted, compact, HTML-safe.
      {R"({"a":1})", R"({"z":"<&>","a":3})", R"({"a":3,"z":"\u003c\u0026\u003e"})"},
      // Other values by equality of the value they denote.
      {"[1, 2]", "[1,2]", "[1, 2]"},
      {"[1,2]", "[2,1]", "[2,1]"},
      {"1.0", "1", "1.0"},
      {"[60.123456789012345678]", "[60.123456789012344]", "[60.123456789012345678]"},
      {R"({"a":60.123456789012345678})", R"({"a":60.123456789012344})", R"({"a":60.123456789012345678})"},
      {R"("x")", R"("y")", R"("y")"},
      // "null" stands for no value.
      {"null", nullptr, "null"},
      {std::nullopt, nullptr, std::nullopt},
      {R"({"a":1})", nullptr, std::nullopt},
      // Nothing held (an import): the answer's text.
      {std::nullopt, R"({"b":1,"a":2})", R"({"a":2,"b":1})"},
      {"not json", R"({"a":1})", R"({"a":1})"},
  };
  // A case without a wanted text expects a null attribute, so it is checked with IsNull rather
  // than against an empty string.
  for (const auto& c : cases) {
    const types::StringValue held = c.held ? types::StringValue::Known(*c.held) : types::StringValue::Null();
    const types::StringValue got = common::ReadJSONMembers(held, parse(c.answer));
    if (c.want) {
      EXPECT_EQ(got, types::StringValue::Known(*c.want)) << c.held.value_or("<null>") << " / " << c.answer;
    } else {
      EXPECT_TRUE(got.IsNull()) << c.held.value_or("<null>") << " / " << (c.answer ? c.answer : "<none>");
    }
  }
}

// The suffix alone decides nothing: "Pending:Wait" is live and "Terminating:Wait" is not. The
// lower-case "inservice" pins that case matters.
TEST(MemberLive, OnlyPendingStandbyAndInServiceStates) {
  for (const char* s : {"Pending", "Standby", "InService", "Pending:Wait", "Pending:Proceed"}) {
    EXPECT_TRUE(memberLive(s)) << s;
  }
  for (const char* s : {"Detaching", "Detached", "Terminating", "Terminating:Wait", "Terminating:Proceed",
                        "Terminated", "", "inservice"}) {
    EXPECT_FALSE(memberLive(s)) << s;
  }
}

// An empty list and no list must stay apart, because a request sends the first and leaves out the
// second. Null and unknown lists both give nullopt, and neither counts as an error, which the last
// check confirms for all four calls together.
TEST(ListStrings, KnownListsOnly) {
  tf::diag::Diagnostics diags;
  EXPECT_EQ(listStrings(stringList({"a", "b"}), diags), (gen::List<std::string>{"a", "b"}));
  EXPECT_EQ(listStrings(stringList({}), diags), gen::List<std::string>{});
  EXPECT_EQ(listStrings(types::ListValue::Null(types::StringType()), diags), std::nullopt);
  EXPECT_EQ(listStrings(types::ListValue::Unknown(types::StringType()), diags), std::nullopt);
  EXPECT_FALSE(diags.HasError());
}

}  // namespace
}  // namespace asg

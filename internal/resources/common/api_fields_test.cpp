// The state copy and body rules the generated mappings name: each rule
// against the answers that tell it from the plain copy.
#include "internal/resources/common/api_fields.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "api/gen/types.h"
#include "internal/resources/common/test_values.h"

namespace common::fields {
namespace {

namespace types = tf::types;
using types::StringValue;
using common::testing::Elements;
using common::testing::Strings;

// The overload is picked by the pair of state type and answer type, so the plain copy is tried
// over plain and optional scalars, a standard vector and the generated list type.
TEST(ApiFields, ReadsEachFieldByItsTypes) {
  tf::diag::Diagnostics diags;
  EXPECT_EQ(Read<ReadRule::kAsAnswered>(StringValue::Null(), std::string("a"), diags).ValueString(), "a");
  // The plain copy does not fall back on what is held: with "a" held and no answer, the result is
  // null.
  EXPECT_TRUE(Read<ReadRule::kAsAnswered>(StringValue::Known("a"), std::optional<std::string>(), diags).IsNull());
  EXPECT_EQ(Read<ReadRule::kAsAnswered>(types::Int64Value::Null(), std::optional<std::int64_t>(7), diags).ValueInt64(),
            7);
  EXPECT_TRUE(Read<ReadRule::kAsAnswered>(types::BoolValue::Null(), true, diags).ValueBool());
  // The members are deliberately out of sorted order, so a copy that sorted them would fail.
  const std::vector<std::string> members = {"b", "a"};
  EXPECT_EQ(Elements(Read<ReadRule::kAsAnswered>(types::ListValue::Null(types::StringType()), members, diags)),
            members);
  EXPECT_TRUE(Read<ReadRule::kAsAnswered>(types::ListValue::Null(types::StringType()),
                                          std::optional<std::vector<std::string>>(), diags)
                  .IsNull());
  EXPECT_EQ(Elements(Read<ReadRule::kAsAnswered>(types::ListValue::Null(types::StringType()),
                                                 gen::List<std::string>(members), diags)),
            members);
  // A map the platform always answers: an empty one is none, unless the
  // configuration holds an empty map.
  const types::MapValue empty = types::MapValue::Must(types::StringType(), {});
  // The same empty answer is read twice and only the held map differs. Over null it is null, and
  // over a known empty map it stays known and empty.
  EXPECT_TRUE(Read<ReadRule::kKeepEmpty>(types::MapValue::Null(types::StringType()), gen::Tags(), diags).IsNull());
  auto kept = Read<ReadRule::kKeepEmpty>(empty, gen::Tags(), diags);
  EXPECT_TRUE(!kept.IsNull() && kept.Elements().empty());
  EXPECT_FALSE(diags.HasError());
}

// Both rules keep the written offset of +02:00 instead of converting to UTC. They differ only in
// the .25 of a second, which the plain copy drops.
TEST(ApiFields, AnExactTimeKeepsItsFractionWhereThePlainCopyCutsIt) {
  tf::diag::Diagnostics diags;
  auto t = gen::ParseTime("2025-03-01T10:30:00.25+02:00");
  // An ASSERT, because the reads below dereference the parsed time.
  ASSERT_TRUE(t) << t.error().Text();
  EXPECT_EQ(Read<ReadRule::kAsAnswered>(StringValue::Null(), *t, diags).ValueString(), "2025-03-01T10:30:00+02:00");
  EXPECT_EQ(Read<ReadRule::kExactTime>(StringValue::Null(), *t, diags).ValueString(), "2025-03-01T10:30:00.25+02:00");
  EXPECT_EQ(Read<ReadRule::kExactTime>(StringValue::Null(), std::optional<gen::Time>(*t), diags).ValueString(),
            "2025-03-01T10:30:00.25+02:00");
  // An absent time reads as null even though "x" is held, so the exact rule changes the format of
  // an answer and not what absence means.
  EXPECT_TRUE(Read<ReadRule::kExactTime>(StringValue::Known("x"), std::optional<gen::Time>(), diags).IsNull());
  EXPECT_FALSE(diags.HasError());
}

// Where held and answered text are equal under the rule, the held spelling must come back:
// "Web-01" stays although the answer says "web-01". Otherwise the answer is taken as it is.
TEST(ApiFields, KeepsTheHeldValueWhereTheAnswerMeansTheSame) {
  struct Case {
    const char* name;
    std::string held;
    std::string answer;
    bool kept;
  };
  // The rule is passed as an integral_constant object because a function parameter can't be used
  // as a template argument. Its value is read back from the parameter's type through decltype.
  const auto run = [](auto rule, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      tf::diag::Diagnostics diags;
      const StringValue got = Read<decltype(rule)::value>(StringValue::Known(c.held), c.answer, diags);
      // Held and answer differ in every row, so this comparison really shows which of the two was
      // returned.
      EXPECT_EQ(got.ValueString(), c.kept ? c.held : c.answer) << c.name;
    }
  };
  // The second row needs case folding beyond ASCII: its accented letters differ in case too, so
  // folding only A to Z would find the texts different and take the answer.
  run(std::integral_constant<ReadRule, ReadRule::kIgnoreCase>(),
      {{"case", "Web-01", "web-01", true},
       {"case beyond ASCII", "\u00c9T\u00c9", "\u00e9t\u00e9", true},
       {"another", "Web-01", "web-02", false}});
  // Nothing held: the answer, whatever the rule.
  tf::diag::Diagnostics diags;
  EXPECT_EQ(Read<ReadRule::kIgnoreCase>(StringValue::Null(), std::string("a."), diags).ValueString(), "a.");
}

// The held list repeats "b" so that the comparison has to count members and not just look for
// them.
TEST(ApiFields, KeepsAHeldListWhileTheAnswerHoldsTheSameMembers) {
  tf::diag::Diagnostics diags;
  const types::ListValue held = Strings({"a", "b", "b"});
  // The answer has one "a" and two "b" like the held list, only in another order, so the held
  // order stands.
  EXPECT_EQ(Elements(Read<ReadRule::kSameMembers>(held, std::vector<std::string>{"b", "a", "b"}, diags)),
            (std::vector<std::string>{"a", "b", "b"}));
  // Here "b" comes once against twice in the held list. As plain sets the two would be equal, but
  // the counts differ and the answer is taken.
  EXPECT_EQ(Elements(Read<ReadRule::kSameMembers>(held, std::vector<std::string>{"b", "a"}, diags)),
            (std::vector<std::string>{"b", "a"}));
}

// A default-built list stands for one the answer never set and reads as null, while Empty() stands
// for an answered [] and reads as a known empty list. The held ["a"] changes neither outcome.
TEST(ApiFields, ASameMembersListTheAnswerNeverSetIsNull) {
  tf::diag::Diagnostics diags;
  EXPECT_TRUE(Read<ReadRule::kSameMembers>(Strings({"a"}), gen::List<std::string>(), diags).IsNull());
  EXPECT_TRUE(Elements(Read<ReadRule::kSameMembers>(Strings({"a"}), gen::List<std::string>::Empty(), diags)).empty());
  EXPECT_FALSE(Read<ReadRule::kSameMembers>(Strings({"a"}), gen::List<std::string>::Empty(), diags).IsNull());
}

// Reads each of `cases` (a held list, an answer and the list it should give,
// none for null) under `rule`, and checks the list it gives.
template <ReadRule rule, class Case, std::size_t N>
void ExpectListsRead(const Case (&cases)[N]) {
  // The table comes in as a reference to an array, so its size is deduced and the address of a row
  // minus the start of the table gives the index that failures print.
  for (const auto& c : cases) {
    tf::diag::Diagnostics diags;
    const types::ListValue got = Read<rule>(c.held, c.got, diags);
    EXPECT_FALSE(diags.HasError());
    // A row without a wanted list asks for null, and a row with an empty vector asks for a known
    // empty list. Null is therefore checked by itself before the elements are compared.
    if (!c.want) {
      EXPECT_TRUE(got.IsNull()) << (&c - cases);
    } else {
      EXPECT_FALSE(got.IsNull()) << (&c - cases);
      EXPECT_EQ(Elements(got), *c.want) << (&c - cases);
    }
  }
}

// The rule treats a left-out answer and an empty one alike. What is held decides the form of none:
// a known list or map gives a known empty one, null and unknown give null. It does not keep the
// held order.
TEST(ApiFields, AnEmptyCollectionStaysKnownWhileTheHeldOneWasKnown) {
  const types::ListValue null_list = types::ListValue::Null(types::StringType());
  const types::ListValue unknown_list = types::ListValue::Unknown(types::StringType());
  const types::MapValue null_map = types::MapValue::Null(types::StringType());
  const types::MapValue empty_map = types::MapValue::Must(types::StringType(), {});
  using Ids = std::optional<gen::List<std::string>>;
  using Tags = std::optional<gen::Tags>;
  struct Case {
    types::ListValue held;
    Ids got;
    std::optional<std::vector<std::string>> want;  // none: null
  };
  // In the first row ["a"] is held and the answer has nothing, so the result is [] and not null:
  // losing the last member does not turn a known list into an unset one.
  const Case cases[] = {
      {Strings({"a"}), Ids(), std::vector<std::string>{}},
      {Strings({}), Ids(gen::List<std::string>::Empty()), std::vector<std::string>{}},
      {null_list, Ids(), std::nullopt},
      {unknown_list, Ids(gen::List<std::string>::Empty()), std::nullopt},
      {null_list, Ids(gen::List<std::string>{"b", "a"}), std::vector<std::string>{"b", "a"}},
      {Strings({"a"}), Ids(gen::List<std::string>{"b"}), std::vector<std::string>{"b"}},
  };
  ExpectListsRead<ReadRule::kEmptyWhileKnown>(cases);
  tf::diag::Diagnostics diags;
  // The same choice for maps, first with the answer left out over a known empty map.
  EXPECT_EQ(Read<ReadRule::kEmptyWhileKnown>(empty_map, Tags(), diags), empty_map);
  // A held map with an entry and an answer with none gives the empty map, so the old entry "k"
  // does not live on in state.
  EXPECT_EQ(Read<ReadRule::kEmptyWhileKnown>(types::MapValue::Must(types::StringType(), {{"k", StringValue::Known("v")}}),
                                             Tags(gen::Tags{}), diags),
            empty_map);
  EXPECT_TRUE(Read<ReadRule::kEmptyWhileKnown>(null_map, Tags(gen::Tags{}), diags).IsNull());
  // Over a held null, an answer with entries is copied, so the held null matters only when there
  // is nothing to copy.
  EXPECT_EQ(Read<ReadRule::kEmptyWhileKnown>(null_map, Tags(gen::Tags{{"k", "v"}}), diags),
            types::MapValue::Must(types::StringType(), {{"k", StringValue::Known("v")}}));
}

// A held list and the answer's list, and the list the read should give.
struct RequiredListCase {
  types::ListValue held;
  // Not optional, so a field that was left out shows as a default-built list, as against Empty()
  // for an answered [].
  gen::List<std::string> got;
  std::optional<std::vector<std::string>> want;  // none: null
};

// Joins two choices: which none to give, as the empty-while-known rule decides it, and whose order
// to keep, as the same-members rule does.
TEST(ApiFields, AnEmptyListStaysKnownWhileKnownAndTheSameMembersKeepTheHeldOrder) {
  const types::ListValue null_list = types::ListValue::Null(types::StringType());
  const types::ListValue unknown_list = types::ListValue::Unknown(types::StringType());
  // Held ["a", "b"] answered ["b", "a"] keeps the held order, but answered ["b", "c"] it takes the
  // answer whole, with no attempt to keep the place of the shared "b". Over a null or unknown list
  // the answer's order stands, as there is none to keep.
  const RequiredListCase cases[] = {
      {Strings({"a"}), gen::List<std::string>(), std::vector<std::string>{}},
      {Strings({}), gen::List<std::string>::Empty(), std::vector<std::string>{}},
      {null_list, gen::List<std::string>::Empty(), std::nullopt},
      {unknown_list, gen::List<std::string>{"b", "a"}, std::vector<std::string>{"b", "a"}},
      {Strings({"a", "b"}), gen::List<std::string>{"b", "a"}, std::vector<std::string>{"a", "b"}},
      {Strings({"a", "b"}), gen::List<std::string>{"b", "c"}, std::vector<std::string>{"b", "c"}},
      {null_list, gen::List<std::string>{"b", "a"}, std::vector<std::string>{"b", "a"}},
  };
  ExpectListsRead<ReadRule::kSameMembersOrEmpty>(cases);
}

// Absence always gives a known empty list here, even over a held null, where the rule tested
// before gives null. The held list counts only for the order of equal members.
TEST(ApiFields, AnAbsentListIsAKnownEmptyOneAndTheSameMembersKeepTheHeldOrder) {
  const types::ListValue null_list = types::ListValue::Null(types::StringType());
  const types::ListValue unknown_list = types::ListValue::Unknown(types::StringType());
  using Ids = std::optional<gen::List<std::string>>;
  struct Case {
    types::ListValue held;
    Ids got;
    std::optional<std::vector<std::string>> want;  // none: null
  };
  // The first three rows leave the answer out over null, unknown and ["a"] and all want [], so no
  // form of held value leads to null.
  const Case cases[] = {
      {null_list, Ids(), std::vector<std::string>{}},
      {unknown_list, Ids(), std::vector<std::string>{}},
      {Strings({"a"}), Ids(), std::vector<std::string>{}},
      {Strings({"a", "b"}), Ids(gen::List<std::string>{"b", "a"}), std::vector<std::string>{"a", "b"}},
      {Strings({"a", "b"}), Ids(gen::List<std::string>{"b", "c"}), std::vector<std::string>{"b", "c"}},
      {null_list, Ids(gen::List<std::string>{"b", "a"}), std::vector<std::string>{"b", "a"}},
  };
  ExpectListsRead<ReadRule::kSameMembersZeroIfAbsent>(cases);
}

// Tries the same rule with a list type that is not optional, where the default-built list plays
// the part of the absent field. Both must give a known empty list, or the result would depend on
// how the answer's type declares the field.
TEST(ApiFields, ARequiredListLeftOutIsAKnownEmptyOneAndTheSameMembersKeepTheHeldOrder) {
  const types::ListValue null_list = types::ListValue::Null(types::StringType());
  const types::ListValue unknown_list = types::ListValue::Unknown(types::StringType());
  const RequiredListCase cases[] = {
      {null_list, gen::List<std::string>(), std::vector<std::string>{}},
      {unknown_list, gen::List<std::string>(), std::vector<std::string>{}},
      {Strings({"a"}), gen::List<std::string>(), std::vector<std::string>{}},
      {Strings({}), gen::List<std::string>::Empty(), std::vector<std::string>{}},
      {Strings({"a", "b"}), gen::List<std::string>{"b", "a"}, std::vector<std::string>{"a", "b"}},
      {Strings({"a", "b"}), gen::List<std::string>{"b", "c"}, std::vector<std::string>{"b", "c"}},
      {null_list, gen::List<std::string>{"b", "a"}, std::vector<std::string>{"b", "a"}},
  };
  ExpectListsRead<ReadRule::kSameMembersZeroIfAbsent>(cases);
}

// Only a missing value counts as left out when the answer's field is optional. An answered "" is a
// value: over a held null it gives a known "", as the last row shows.
TEST(ApiFields, AFieldTheAnswerLeavesOutKeepsTheHeldValue) {
  const struct {
    StringValue held;
    std::optional<std::string> got;
    StringValue want;
  } cases[] = {
      {StringValue::Known("p-held"), std::nullopt, StringValue::Known("p-held")},
      {StringValue(), std::nullopt, StringValue()},
      {StringValue::Known("p-held"), std::string("p-answered"), StringValue::Known("p-answered")},
      {StringValue(), std::string(""), StringValue::Known("")},
  };
  // No row has a name, so its index in the table is printed on failure.
  for (const auto& c : cases) {
    tf::diag::Diagnostics diags;
    EXPECT_EQ(Read<ReadRule::kHeldIfAbsent>(c.held, c.got, diags), c.want) << (&c - cases);
    EXPECT_FALSE(diags.HasError());
  }
}

// A text every answer carries leaves it out by being "" (a channel's
// projectId), and a held null stays null then.
TEST(ApiFields, ATextEveryAnswerCarriesIsLeftOutByBeingEmpty) {
  // The answer's type is a plain string, which has no way to be absent, so the rule reads "" as
  // left out. That is the reverse of the optional field, where "" is taken as answered.
  const struct {
    StringValue held;
    std::string got;
    StringValue want;
  } cases[] = {
      {StringValue::Known("p-held"), "", StringValue::Known("p-held")},
      {StringValue(), "", StringValue()},
      {StringValue::Unknown(), "", StringValue::Unknown()},
      {StringValue::Known("p-held"), "p-answered", StringValue::Known("p-answered")},
  };
  // The unknown row must come back unknown: this rule hands back what is held as it is and does
  // not turn it into null.
  for (const auto& c : cases) {
    tf::diag::Diagnostics diags;
    EXPECT_EQ(Read<ReadRule::kHeldIfAbsent>(c.held, c.got, diags), c.want) << (&c - cases);
    EXPECT_FALSE(diags.HasError());
  }
}

// The rule and the type of the target decide together: an optional target can be left without a
// value, while a plain string, vector or list is filled.
TEST(ApiFields, SendsByTheBodysTypesAndRules) {
  tf::diag::Diagnostics diags;
  std::optional<std::string> text;
  // The unknown plan has to go first, because the same target is used again below. Once the next
  // call has written "", a call that leaves the field out could no longer be told from one that
  // wrote nothing new.
  Send<SendRule::kAsPlanned>(StringValue::Unknown(), StringValue::Null(), text, diags);
  EXPECT_FALSE(text);
  // A known "" is a value under this rule and is sent, unlike under the non-empty rule.
  Send<SendRule::kAsPlanned>(StringValue::Known(""), StringValue::Null(), text, diags);
  EXPECT_EQ(text, "");
  std::optional<std::string> always;
  // A null plan still puts "" in the body, although the target is optional and could have been
  // left out.
  Send<SendRule::kOrEmpty>(StringValue::Null(), StringValue::Null(), always, diags);
  EXPECT_EQ(always, "");
  std::optional<gen::Tags> tags;
  const types::MapValue empty = types::MapValue::Must(types::StringType(), {});
  // The same empty map goes through two rules into one target. The non-empty rule must come first
  // and leave it unset, then the as-planned rule sends the empty map.
  Send<SendRule::kNonEmpty>(empty, empty, tags, diags);
  EXPECT_FALSE(tags);
  Send<SendRule::kAsPlanned>(empty, empty, tags, diags);
  EXPECT_TRUE(tags && tags->empty());
  std::vector<std::string> members;
  // The second value is an empty list, different from the plan, so the result shows that the plan
  // is what gets sent.
  Send<SendRule::kAsPlanned>(Strings({"x", "y"}), Strings({}), members, diags);
  EXPECT_EQ(members, (std::vector<std::string>{"x", "y"}));
  gen::List<std::string> listed;
  Send<SendRule::kAsPlanned>(Strings({"x"}), Strings({}), listed, diags);
  // The target starts out default-built, so this checks that sending turned it into a list that is
  // not null.
  EXPECT_FALSE(listed.IsNull());
  EXPECT_EQ(listed, gen::List<std::string>({"x"}));
  EXPECT_FALSE(diags.HasError());
}

// A text the rule sends only when it holds one: an optional field, of
// plain text or of an enumeration.
TEST(ApiFields, SendsANonEmptyRuleTextOnlyWhenItHoldsOne) {
  // A local enumeration type that only inherits the constructors of its base, enough to try the
  // rule on a field that is not a plain string.
  struct kind : gen::StringEnum {
    using StringEnum::StringEnum;
  };
  struct Case {
    StringValue plan;
    std::optional<std::string> sent;
  };
  // Null, unknown and "" all leave the field out, and only "ops" is sent. A body under this rule
  // can therefore not carry an empty text.
  const std::vector<Case> cases = {{StringValue::Null(), std::nullopt},
                                   {StringValue::Unknown(), std::nullopt},
                                   {StringValue::Known(""), std::nullopt},
                                   {StringValue::Known("ops"), "ops"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plan.String());
    tf::diag::Diagnostics diags;
    std::optional<std::string> text;
    Send<SendRule::kNonEmpty>(c.plan, StringValue::Null(), text, diags);
    EXPECT_EQ(text, c.sent);
    // The same plan goes into the enumerated target, and it must be present exactly when the plain
    // text is.
    std::optional<kind> enumerated;
    Send<SendRule::kNonEmpty>(c.plan, StringValue::Null(), enumerated, diags);
    EXPECT_EQ(enumerated.has_value(), c.sent.has_value());
    // Guards the dereference below: the check before it does not stop the test, so the value may
    // be missing after a failure.
    if (enumerated) {
      EXPECT_EQ(enumerated->Value(), *c.sent);
    }
    EXPECT_FALSE(diags.HasError());
  }
}

}  // namespace
}  // namespace common::fields

namespace common::fields {
namespace {

// These rules are also told whether the answer is to a write or a read. When the field is absent,
// a held "a" stands after a write, but after a read it becomes null, so a value that is gone from
// the platform does not linger in state.
TEST(ApiFields, AKeptFieldGoesByWhatTheAnswerIsTo) {
  namespace types = tf::types;
  using types::StringValue;
  tf::diag::Diagnostics diags;
  // Typed as an optional string because a bare nullopt would not tell Read which answer type it
  // has.
  const std::optional<std::string> absent;
  const struct {
    StringValue held;
    AnswerTo to;
    // The two rules want the same result in each of these rows, and both are listed so that a
    // change to either one shows up.
    StringValue kept_after_write, kept_or_empty;
  } cases[] = {
      {StringValue::Known("a"), AnswerTo::kWrite, StringValue::Known("a"), StringValue::Known("a")},
      {StringValue::Known("a"), AnswerTo::kRead, StringValue::Null(), StringValue::Null()},
      // A held "" is what an answer without the field holds, after a read too.
      {StringValue::Known(""), AnswerTo::kRead, StringValue::Known(""), StringValue::Known("")},
      {StringValue::Null(), AnswerTo::kWrite, StringValue::Null(), StringValue::Null()},
  };
  // The diagnostics are shared by all rows here, and the held value printed on failure tells the
  // rows apart only in part: "a" is held in two of them, once for a write and once for a read.
  for (const auto& c : cases) {
    EXPECT_EQ((Read<ReadRule::kKeptAfterWrite>(c.held, absent, c.to, diags)), c.kept_after_write) << c.held.String();
    EXPECT_EQ((Read<ReadRule::kKeptOrEmpty>(c.held, absent, c.to, diags)), c.kept_or_empty) << c.held.String();
  }
  // An answered value is the answer's, and an integer is kept as a text is.
  EXPECT_EQ((Read<ReadRule::kKeptAfterWrite>(StringValue::Known("a"), std::optional<std::string>("b"),
                                             AnswerTo::kRead, diags)),
            StringValue::Known("b"));
  // An absent integer after a write keeps the held 3 and becomes neither null nor 0.
  EXPECT_EQ((Read<ReadRule::kKeptAfterWrite>(types::Int64Value::Known(3), std::optional<std::int64_t>(),
                                             AnswerTo::kWrite, diags)),
            types::Int64Value::Known(3));
  // Every other rule reads as it does without being told.
  EXPECT_EQ((Read<ReadRule::kAsAnswered>(StringValue::Known("a"), absent, AnswerTo::kWrite, diags)),
            StringValue::Null());
}

}  // namespace
}  // namespace common::fields

// velmora_compute_image_recipe's copy of what the platform leaves out or
// answers empty: the description, and the sets and map it holds as sent.
#include "internal/resources/images/image_recipe.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace images {
namespace {

namespace types = tf::types;
using common::AnswerTo;
using types::StringValue;

// Builds a known set. Called with {}, it gives a known set without members, which the tables below
// keep apart from a null or unknown one.
types::SetValue Set(std::initializer_list<const char*> members) {
  std::vector<types::AnyValue> elements;
  for (const char* m : members) elements.emplace_back(StringValue::Known(m));
  return types::SetValue::Must(types::StringType(), std::move(elements));
}

// `m` after the copy of `recipe`, told what the answer is to.
imageRecipeModel Synced(imageRecipeModel m, const gen::ImageRecipe& recipe, AnswerTo to) {
  // A model taken by value leaves the caller's own as it was. The check on diags does not stop the
  // test, so the model is still returned and compared, and a failing case shows both the error and
  // the wrong value.
  tf::diag::Diagnostics diags;
  syncRecipeState(m, recipe, to, diags);
  EXPECT_FALSE(diags.HasError());
  return m;
}

// An answered "" is treated like a missing description, and what was held and the kind of call
// then decide. With "held" in the model and "" answered, a write keeps "held" and a read gives
// null. Only a held "" outlives such a read, so a configuration that says "" sees no difference
// afterwards.
TEST(RecipeSync, AnAnsweredEmptyDescriptionCountsAsLeftOut) {
  using Text = std::optional<std::string>;
  const struct {
    const char* what;
    StringValue held;
    // An empty optional is a field left out of the answer, while Text("") is a field sent with
    // nothing in it. The table has both, since they reach the copy as different values and must
    // end alike.
    Text got;
    AnswerTo to;
    StringValue want;
  } cases[] = {
      {"answered, after a read", StringValue::Known("held"), Text("got"), AnswerTo::kRead, StringValue::Known("got")},
      {"answered empty, after a write", StringValue::Known("held"), Text(""), AnswerTo::kWrite,
       StringValue::Known("held")},
      {"left out and unknown, after a write", StringValue::Unknown(), Text(), AnswerTo::kWrite, StringValue::Null()},
      {"left out and null, after a write", StringValue::Null(), Text(), AnswerTo::kWrite, StringValue::Null()},
      {"answered empty, after a read", StringValue::Known("held"), Text(""), AnswerTo::kRead, StringValue::Null()},
      {"answered empty and held empty, after a read", StringValue::Known(""), Text(""), AnswerTo::kRead,
       StringValue::Known("")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new model and answer for each case, so nothing held by one case reaches the next.
    imageRecipeModel m;
    m.Description = c.held;
    gen::ImageRecipe r;
    r.Description = c.got;
    EXPECT_EQ(Synced(m, r, c.to).Description, c.want);
  }
}

// The build instance's security groups and the output's shares: after a
// write the held set stands where the answer holds none, after a read only
// a held empty one does.
TEST(RecipeSync, ASetLeftOutStandsAfterAWriteAndOnlyEmptyAfterARead) {
  using Ids = std::optional<gen::List<std::string>>;
  // A null set still carries its element type, here string, as the sets built by Set do.
  const types::SetValue null_set = types::SetValue::Null(types::StringType());
  const struct {
    const char* what;
    // The same held and answered values go to both fields, so one table covers them.
    types::SetValue held;
    Ids got;
    AnswerTo to;
    types::SetValue want;
  } cases[] = {
      {"answered, after a read", Set({"a"}), Ids(gen::List<std::string>{"b"}), AnswerTo::kRead, Set({"b"})},
      {"answered, after a write", null_set, Ids(gen::List<std::string>{"b"}), AnswerTo::kWrite, Set({"b"})},
      {"left out, after a write", Set({"a"}), Ids(), AnswerTo::kWrite, Set({"a"})},
      {"answered empty, after a write", Set({"a"}), Ids(gen::List<std::string>::Empty()), AnswerTo::kWrite,
       Set({"a"})},
      {"left out, after a read", Set({"a"}), Ids(), AnswerTo::kRead, null_set},
      {"left out and held empty, after a read", Set({}), Ids(), AnswerTo::kRead, Set({})},
      {"left out and held unknown, after a write", types::SetValue::Unknown(types::StringType()), Ids(),
       AnswerTo::kWrite, null_set},
      {"left out and held null, after a write", null_set, Ids(), AnswerTo::kWrite, null_set},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    imageRecipeModel m;
    // The two fields sit in different nested parts of the model, and a rule changed for one alone
    // shows up as a failure of that one's check below.
    m.BuildInstance.SecurityGroupIds = c.held;
    m.Output.SharedWith = c.held;
    gen::ImageRecipe r;
    // Ids() leaves the field out and List::Empty() sends an empty list. After a write both keep
    // the held {"a"}.
    r.BuildInstance.SecurityGroupIds = c.got;
    r.Output.SharedWith = c.got;
    const imageRecipeModel got = Synced(m, r, c.to);
    EXPECT_EQ(got.BuildInstance.SecurityGroupIds, c.want);
    EXPECT_EQ(got.Output.SharedWith, c.want);
  }
}

// The map follows the sets' rule. With {"k": "v"} held and {} answered, a write keeps the entry
// and a read gives null, while a held empty map stays empty through a read that leaves the tags
// out.
TEST(RecipeSync, TheOutputsTagsLeftOutStandAfterAWriteAndOnlyEmptyAfterARead) {
  using Tags = std::optional<gen::Tags>;
  const types::MapValue null_map = types::MapValue::Null(types::StringType());
  const types::MapValue empty_map = types::MapValue::Must(types::StringType(), {});
  // The held and the answered map share no key, so a copy that merged them instead of replacing
  // the one with the other would fail the first case.
  const types::MapValue held = types::MapValue::Must(types::StringType(), {{"k", StringValue::Known("v")}});
  const types::MapValue answered = types::MapValue::Must(types::StringType(), {{"n", StringValue::Known("w")}});
  const struct {
    const char* what;
    types::MapValue held;
    Tags got;
    AnswerTo to;
    types::MapValue want;
  } cases[] = {
      {"answered, after a read", held, Tags(gen::Tags{{"n", "w"}}), AnswerTo::kRead, answered},
      {"answered empty, after a write", held, Tags(gen::Tags{}), AnswerTo::kWrite, held},
      {"answered empty, after a read", held, Tags(gen::Tags{}), AnswerTo::kRead, null_map},
      {"left out and held empty, after a read", empty_map, Tags(), AnswerTo::kRead, empty_map},
      {"left out and held null, after a write", null_map, Tags(), AnswerTo::kWrite, null_map},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    imageRecipeModel m;
    m.Output.Tags = c.held;
    gen::ImageRecipe r;
    r.Output.Tags = c.got;
    EXPECT_EQ(Synced(m, r, c.to).Output.Tags, c.want);
  }
}

}  // namespace
}  // namespace images

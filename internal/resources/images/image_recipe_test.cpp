// velmora_compute_image_recipe's copy of what the platform leaves out or
// answers empty.
#include "internal/resources/images/image_recipe.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace images {
namespace {

namespace types = tf::types;
using common::AnswerTo;
using types::StringValue;

// `m` after the copy of `recipe`, told what the answer is to.
imageRecipeModel Synced(imageRecipeModel m, const gen::ImageRecipe& recipe, AnswerTo to) {
  tf::diag::Diagnostics diags;
  syncRecipeState(m, recipe, to, diags);
  EXPECT_FALSE(diags.HasError());
  return m;
}

TEST(RecipeSync, AnAnsweredEmptyDescriptionCountsAsLeftOut) {
  using Text = std::optional<std::string>;
  const struct {
    const char* what;
    StringValue held;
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
    imageRecipeModel m;
    m.Description = c.held;
    gen::ImageRecipe r;
    r.Description = c.got;
    EXPECT_EQ(Synced(m, r, c.to).Description, c.want);
  }
}

}  // namespace
}  // namespace images

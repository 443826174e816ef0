/*
 * Checks the helpers behind the images data source without any server: what is sent as a query,
 * what is filtered and sorted afterwards, and how one image becomes a model. The filter, sort and
 * conversion tests build their images with Img and set only the fields that matter to them.
 * Results are mostly compared as lists of ids, so that a wrong order fails as well as a wrong
 * selection. Each test makes its own data, and none depends on another having run.
 */
#include "internal/datasources/compute/images.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace compute {
namespace {

namespace types = tf::types;
using ::testing::ElementsAre;

// The id doubles as the name, so a name filter's result can be read from the ids alone. The
// default state "active" passes the filter's state check, and ProjectId "p-1" is what the owner
// falls back to in the conversion test.
gen::Image Img(std::string id, std::string state = "active") {
  gen::Image img;
  img.Id = id;
  img.Name = id;
  img.State = state;
  img.Architecture = "amd64";
  img.ProjectId = "p-1";
  return img;
}

// Text that does not parse is recorded as a failure, but the test goes on with a default time,
// since EXPECT_TRUE does not stop it.
gen::Time At(std::string_view text) {
  auto t = gen::ParseTime(text);
  EXPECT_TRUE(t) << text;
  return t.value_or(gen::Time{});
}

// Keeps the order of the images, which the callers compare too.
std::vector<std::string> Ids(const std::vector<gen::Image>& images) {
  std::vector<std::string> out;
  for (const auto& i : images) out.push_back(i.Id);
  return out;
}

// One list serves every case, so each want below is what a single criterion leaves of the same
// seven images. "web-3" is pending and "web-4" is in error, so neither is in any want, although
// "web-*" matches both names.
TEST(FilterImages, KeepsMatchesInOrder) {
  std::vector<gen::Image> listed = {Img("web-1"), Img("web/1"), Img("web-2", "deprecated"), Img("web-3", "pending"),
                                    Img("web-4", "error"), Img("db-1"), Img("web-5")};
  // "db-1" and "web-5" differ here only in the case of a letter: the filter "ubuntu" keeps the
  // first and drops the second. Images whose distribution is not set are dropped by it too.
  listed[5].OsDistribution = "ubuntu";
  listed[6].OsDistribution = "Ubuntu";
  listed[6].Architecture = "arm64";
  listed[0].OsDistribution = "ubuntu";
  // Tags beyond those asked for do no harm: "web-1" also has x=y and still passes role=web with
  // tier=a. "web-2" has only the role, so it passes the one-tag case and fails the two-tag one.
  listed[0].Tags = gen::Tags{{"role", "web"}, {"tier", "a"}, {"x", "y"}};
  listed[2].Tags = gen::Tags{{"role", "web"}};

  struct Case {
    std::string name;
    imgsFilterModel filter;
    std::map<std::string, std::string> tags;
    std::vector<std::string> want;
  };
  imgsFilterModel none;
  imgsFilterModel glob;
  glob.Name = types::StringValue::Known("web-*");
  imgsFilterModel exact;
  exact.Name = types::StringValue::Known("web-1");
  imgsFilterModel ubuntu;
  ubuntu.Distribution = types::StringValue::Known("ubuntu");
  imgsFilterModel arm;
  arm.Architecture = types::StringValue::Known("arm64");
  const std::vector<Case> cases = {
      {"no filter: active and deprecated only", none, {}, {"web-1", "web/1", "web-2", "db-1", "web-5"}},
      {"glob", glob, {}, {"web-1", "web-2", "web-5"}},
      {"exact name", exact, {}, {"web-1"}},
      {"distribution, case-sensitive, absent left out", ubuntu, {}, {"web-1", "db-1"}},
      {"architecture", arm, {}, {"web-5"}},
      {"every tag with its value", none, {{"role", "web"}, {"tier", "a"}}, {"web-1"}},
      {"one tag", none, {{"role", "web"}}, {"web-1", "web-2"}},
  };
  // The diagnostics are new for each case, so an error is reported under the case that caused it.
  for (const Case& c : cases) {
    tf::diag::Diagnostics diags;
    EXPECT_THAT(Ids(filterImages(listed, &c.filter, c.tags, diags)), ::testing::ElementsAreArray(c.want)) << c.name;
    EXPECT_FALSE(diags.HasError()) << c.name;
  }
}

// The pattern is only examined when an image gets as far as the name check, so a bad one can go
// unnoticed.
TEST(FilterImages, AMalformedNameFailsOnlyWhenAnImageReachesIt) {
  imgsFilterModel bad;
  bad.Name = types::StringValue::Known("[");
  tf::diag::Diagnostics diags;
  // A pending image is dropped for its state first, so "[" is never tried and no error is added.
  EXPECT_TRUE(filterImages({Img("a", "pending")}, &bad, {}, diags).empty());
  EXPECT_FALSE(diags.HasError());
  // Two active images reach the pattern, yet one error is expected: filtering ends at the first
  // failure and returns nothing. Both calls share `diags`, so the size of 1 covers the earlier
  // call as well.
  EXPECT_TRUE(filterImages({Img("a"), Img("b")}, &bad, {}, diags).empty());
  ASSERT_EQ(diags.size(), 1u);
  EXPECT_EQ(diags[0].summary, "Bad name filter");
  EXPECT_EQ(diags[0].detail, "syntax error in pattern");
}

// Sorting must compare instants, not text. "offset" is 2024-04-30T23:00Z, so it comes after "new"
// although its written hour is later. The two ties are the same instant and must stay in list
// order, which calls for a stable sort.
TEST(SortNewestFirst, OrdersByInstantAndKeepsTiesInListOrder) {
  std::vector<gen::Image> images = {Img("old"), Img("tie-1"), Img("new"), Img("tie-2"), Img("offset")};
  images[0].CreatedAt = At("2024-01-01T00:00:00Z");
  images[1].CreatedAt = At("2024-03-01T00:00:00Z");
  images[2].CreatedAt = At("2024-05-01T00:00:00.5Z");
  images[3].CreatedAt = At("2024-03-01T02:00:00+02:00");  // the same instant as tie-1
  images[4].CreatedAt = At("2024-05-01T01:00:00+02:00");  // 23:00Z the day before
  sortNewestFirst(images);
  EXPECT_THAT(Ids(images), ElementsAre("new", "offset", "tie-1", "tie-2", "old"));
}

// Covers the split between server and client: a criterion the call cannot express is left out of
// it and has to be applied to the answer by filterImages.
TEST(ListImagesParams, SendsWhatTheServerCanFilter) {
  imgsModel m;
  // An empty model, with its filter unset, must set no parameter at all.
  gen::ListImagesParams p = buildListImagesParams(m, {});
  EXPECT_FALSE(p.IncludeDeprecated || p.Owner || p.Name || p.Distribution || p.Tag || p.Sort || p.Scope || p.Limit);

  m.IncludeDeprecated = types::BoolValue::Known(true);
  m.Filter.emplace();
  m.Filter->Name = types::StringValue::Known("web-*");
  m.Filter->Owner = types::StringValue::Known("self");
  m.Filter->Distribution = types::StringValue::Known("ubuntu");
  // Two tags are given but the call carries one, the first in the map's key order: "role" sorts
  // before "tier". The remaining tag is matched on the client.
  p = buildListImagesParams(m, {{"role", "web"}, {"tier", "a"}});
  EXPECT_EQ(p.IncludeDeprecated, true);
  EXPECT_FALSE(p.Name) << "a glob is matched on the client";
  EXPECT_EQ(p.Owner->Value(), "self");
  EXPECT_EQ(p.Distribution, "ubuntu");
  EXPECT_EQ(p.Tag, "role=web");

  // "web-1" has no wildcard, so this time the name goes to the server. The empty tag map leaves
  // Tag unset.
  m.IncludeDeprecated = types::BoolValue::Known(false);
  m.Filter->Name = types::StringValue::Known("web-1");
  p = buildListImagesParams(m, {});
  EXPECT_FALSE(p.IncludeDeprecated);
  EXPECT_EQ(p.Name, "web-1");
  EXPECT_FALSE(p.Tag);
}

// An absent field gets one of three treatments: a default value (visibility, owner), an empty
// collection (shared projects, tags) or null (OS family, driver, publishing time). A description
// that is present but empty stays "", distinct from null.
TEST(ImgFromAPI, FillsTheDefaultsOfAbsentFields) {
  gen::Image img = Img("img-1");
  // Fractions of a second are cut, not rounded: .987 leaves 10:00:00 rather than 10:00:01. The
  // offset +02:00 is kept as written instead of being converted to UTC.
  img.CreatedAt = At("2024-06-01T10:00:00.987+02:00");
  img.UpdatedAt = At("2024-06-01T10:00:00Z");
  img.Description = "";
  img.DeprecatedAt = At("2024-07-01T00:00:00.1Z");
  const imgModel m = imgFromAPI(img);
  EXPECT_EQ(m.Visibility.ValueString(), "private");
  EXPECT_EQ(m.OwnerProjectId.ValueString(), "p-1");
  EXPECT_FALSE(m.SharedWith.IsNull());
  EXPECT_TRUE(m.SharedWith.Elements().empty());
  EXPECT_FALSE(m.Tags.IsNull());
  EXPECT_TRUE(m.Tags.Elements().empty());
  EXPECT_EQ(m.Description, types::StringValue::Known(""));
  EXPECT_TRUE(m.OsFamily.IsNull());
  EXPECT_TRUE(m.Driver.IsNull());
  EXPECT_TRUE(m.PublishedAt.IsNull());
  EXPECT_EQ(m.CreatedAt.ValueString(), "2024-06-01T10:00:00+02:00");
  EXPECT_EQ(m.UpdatedAt.ValueString(), "2024-06-01T10:00:00Z");
  EXPECT_EQ(m.DeprecatedAt.ValueString(), "2024-07-01T00:00:00Z");

  // The same image with the fields present: its own values must now win over the defaults, so the
  // owner is "p-owner" and no longer "p-1".
  img.Visibility = gen::ImageVisibility("public");
  img.OwnerProjectId = "p-owner";
  img.SharedWith = gen::List<std::string>{"p-2"};
  const imgModel shared = imgFromAPI(img);
  EXPECT_EQ(shared.Visibility.ValueString(), "public");
  EXPECT_EQ(shared.OwnerProjectId.ValueString(), "p-owner");
  EXPECT_EQ(shared.SharedWith.Elements().size(), 1u);
}

// An empty configured project counts as not configured, just like unknown or null. With no default
// either, the result is an empty string.
TEST(ChooseProject, TakesTheConfiguredOneThenTheDefault) {
  EXPECT_EQ(chooseProject(types::StringValue::Known("p-1"), "p-def"), "p-1");
  EXPECT_EQ(chooseProject(types::StringValue::Known(""), "p-def"), "p-def");
  EXPECT_EQ(chooseProject(types::StringValue::Unknown(), "p-def"), "p-def");
  EXPECT_EQ(chooseProject(types::StringValue::Null(), ""), "");
}

}  // namespace
}  // namespace compute

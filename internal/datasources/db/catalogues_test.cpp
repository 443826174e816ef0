/*
 * Runs the generated Sync functions of the two database catalogues on answers built by hand and
 * checks the items they produce. ItemsOf does the common part: it fills an empty model from the
 * list, checks that no error came up and unwraps the elements to typed values. Two thin wrappers
 * fix its template arguments, so the test itself only deals with lists and items.
 */
#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "codegen/generated/data_source_db_engine_versions_api.h"
#include "codegen/generated/data_source_db_instance_classes_api.h"

namespace db {
namespace {

// The items the generated copy gives a configuration without any.
template <class Item, class Model, class List>
std::vector<Item> ItemsOf(const List& list) {
  // Nothing is configured, so whatever the model holds after Sync comes from the list.
  Model m;
  tf::diag::Diagnostics diags;
  // The choice must be made at compile time: each Sync takes its own model type, and the branch
  // not taken is discarded before it could fail to compile. A third catalogue would need a branch
  // of its own, since any other model falls into the else.
  if constexpr (std::is_same_v<Model, data_source_db_engine_versions::DbEngineVersionsModel>) {
    data_source_db_engine_versions::Sync(m, list, diags);
  } else {
    data_source_db_instance_classes::Sync(m, list, diags);
  }
  EXPECT_FALSE(diags.HasError());
  EXPECT_TRUE(tf::types::Known(m.Items)) << "an answer without items: an empty list, not null";
  std::vector<Item> out;
  // Dereferenced without a check, so each element has to hold an Item.
  for (const auto& e : m.Items.Elements()) out.push_back(*e.template As<Item>());
  return out;
}

// Item and Model cannot be deduced from the list, hence the explicit arguments.
std::vector<data_source_db_engine_versions::ItemsValue> engineVersionItems(const gen::DBEngineVersionList& list) {
  return ItemsOf<data_source_db_engine_versions::ItemsValue, data_source_db_engine_versions::DbEngineVersionsModel>(
      list);
}

std::vector<data_source_db_instance_classes::ItemsValue> instanceClassItems(const gen::DBInstanceClassList& list) {
  return ItemsOf<data_source_db_instance_classes::ItemsValue,
                 data_source_db_instance_classes::DbInstanceClassesModel>(list);
}

// Starts with empty answers, for which ItemsOf also checks that the list is known.
TEST(Catalogues, ItemsKeepTheAnswersOrderAndNullOnlyTheOptionalTexts) {
  EXPECT_TRUE(engineVersionItems(gen::DBEngineVersionList{}).empty());
  EXPECT_TRUE(instanceClassItems(gen::DBInstanceClassList{}).empty());

  gen::DBEngineVersionList versions;
  gen::DBEngineVersion bare;
  bare.Engine = "postgres";
  bare.Version = "17.1";
  // An empty image id is set on purpose: it must come out as null, the same as the publishing time
  // that is never set.
  bare.ImageId = "";
  // Copied from `bare`, so the engine stays "postgres" and only what is assigned below differs.
  gen::DBEngineVersion full = bare;
  full.Version = "16.4";
  full.ImageId = "img-1";
  full.MajorStatus = std::string("current");
  // Expected back as 10:00:00Z: two hours are taken off for the offset and the half second is
  // dropped.
  auto published = gen::ParseTime("2026-05-01T12:00:00.5+02:00");
  ASSERT_TRUE(published);
  full.PublishedAt = *published;
  versions.Items = gen::List<gen::DBEngineVersion>{bare, full};
  auto items = engineVersionItems(versions);
  ASSERT_EQ(items.size(), 2u);
  // "17.1" stays ahead of "16.4", as in the answer; an ascending sort would swap them.
  EXPECT_EQ(items[0].Version.ValueString(), "17.1");
  // The absent major status must be a known empty text, which ValueString alone would not prove,
  // so null is ruled out separately.
  EXPECT_EQ(items[0].MajorStatus.ValueString(), "");
  EXPECT_FALSE(items[0].MajorStatus.IsNull());
  EXPECT_TRUE(items[0].ImageId.IsNull());
  EXPECT_TRUE(items[0].PublishedAt.IsNull());
  EXPECT_EQ(items[1].ImageId.ValueString(), "img-1");
  EXPECT_EQ(items[1].PublishedAt.ValueString(), "2026-05-01T10:00:00Z");

  gen::DBInstanceClassList classes;
  gen::DBInstanceClass c;
  c.Name = "db.m5.large";
  c.Vcpus = 4;
  // Present but empty, and expected as null like the image id above.
  c.Description = "";
  classes.Items = gen::List<gen::DBInstanceClass>{c};
  auto listed = instanceClassItems(classes);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].Vcpus.ValueInt64(), 4);
  EXPECT_TRUE(listed[0].Description.IsNull());
}

}  // namespace
}  // namespace db

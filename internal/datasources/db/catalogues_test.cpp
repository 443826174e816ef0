#include "internal/datasources/db/catalogues.h"

#include <gtest/gtest.h>

namespace db {
namespace {

TEST(Catalogues, ItemsKeepTheAnswersOrderAndNullOnlyTheOptionalTexts) {
  EXPECT_TRUE(engineVersionItems(gen::DBEngineVersionList{}).empty());
  EXPECT_TRUE(instanceClassItems(gen::DBInstanceClassList{}).empty());

  gen::DBEngineVersionList versions;
  gen::DBEngineVersion bare;
  bare.Engine = "postgres";
  bare.Version = "17.1";
  bare.ImageId = "";
  gen::DBEngineVersion full = bare;
  full.Version = "16.4";
  full.ImageId = "img-1";
  full.MajorStatus = std::string("current");
  auto published = gen::ParseTime("2026-05-01T12:00:00.5+02:00");
  ASSERT_TRUE(published);
  full.PublishedAt = *published;
  versions.Items = gen::List<gen::DBEngineVersion>{bare, full};
  auto items = engineVersionItems(versions);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].Version.ValueString(), "17.1");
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
  c.Description = "";
  classes.Items = gen::List<gen::DBInstanceClass>{c};
  auto listed = instanceClassItems(classes);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].Vcpus.ValueInt64(), 4);
  EXPECT_TRUE(listed[0].Description.IsNull());
}

}  // namespace
}  // namespace db

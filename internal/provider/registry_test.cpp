// The registries against their fixed order, and the provider's metadata.
#include "internal/provider/registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "internal/provider/provider.h"

namespace provider {
namespace {

// True when `names` appear in `order` in the same order, each once.
template <std::size_t N>
::testing::AssertionResult FollowsOrder(const std::vector<std::string>& names,
                                        const std::array<std::string_view, N>& order) {
  // One cursor walks `order` and never moves back. With order {a, b, c}, names {a, c} pass, since
  // entries may be skipped, while {c, a} fails at "a": the cursor is already past it and runs to
  // the end.
  std::size_t at = 0;
  for (const std::string& name : names) {
    while (at < order.size() && order[at] != name) ++at;
    if (at == order.size()) {
      return ::testing::AssertionFailure()
             << name << " is out of order, repeated or not a known type name";
    }
    // Stepping past the match is what makes a repeat fail; without it the same entry would match
    // the next equal name again.
    ++at;
  }
  return ::testing::AssertionSuccess();
}

TEST(Registry, TypeNamesAreUniqueAndPrefixed) {
  for (const auto& names :
       {std::vector<std::string_view>(kResourceTypeNames.begin(), kResourceTypeNames.end()),
        std::vector<std::string_view>(kDataSourceTypeNames.begin(), kDataSourceTypeNames.end())}) {
    // The set starts empty for each list, so a resource and a data source may share a type name;
    // only a repeat within one list fails.
    std::set<std::string_view> seen;
    for (std::string_view n : names) {
      EXPECT_TRUE(n.starts_with("velmora_")) << n;
      EXPECT_TRUE(seen.insert(n).second) << n << " twice";
    }
  }
  // Pins both ends of each list, so an entry put before the first or after the last has to be
  // changed here too.
  EXPECT_EQ(kResourceTypeNames.front(), "velmora_organization");
  EXPECT_EQ(kResourceTypeNames.back(), "velmora_notification_channel");
  EXPECT_EQ(kDataSourceTypeNames.front(), "velmora_regions");
  EXPECT_EQ(kDataSourceTypeNames.back(), "velmora_iam_actions");
}

// Each constructor of `first` makes a new object on every call, and the
// objects' type names follow `order`; `second`, a later list, names the same.
template <typename MetadataResponse, typename Constructors, std::size_t N>
void ExpectFixedOrderAndNewObjects(const Constructors& first, const Constructors& second,
                                   const std::array<std::string_view, N>& order) {
  const base::Context ctx = base::Context::Background();
  // Guards second[i] below. A failed ASSERT returns from this helper only, not from the test that
  // calls it.
  ASSERT_EQ(first.size(), second.size());
  // Fewer constructors than names is allowed: FollowsOrder skips the names that nothing serves.
  ASSERT_LE(first.size(), order.size());
  std::vector<std::string> names;
  for (std::size_t i = 0; i < first.size(); ++i) {
    // Both objects are alive when their addresses are compared; had the first been freed, the
    // second could land at the same address.
    auto a = first[i]();
    auto b = first[i]();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    MetadataResponse meta;
    a->Metadata(ctx, {.provider_type_name = "velmora"}, meta);
    names.push_back(meta.type_name);
    MetadataResponse again;
    second[i]()->Metadata(ctx, {.provider_type_name = "velmora"}, again);
    EXPECT_EQ(again.type_name, meta.type_name);
  }
  EXPECT_TRUE(FollowsOrder(names, order));
}

TEST(Registry, ResourcesFollowTheFixedOrderAndAreNewEachCall) {
  velmoraProvider p(kVersion);
  const base::Context ctx = base::Context::Background();
  // MetadataResponse is spelled out because no argument lets the compiler deduce it. The two
  // Resources calls give two separate lists, which must name the same types at each index.
  ExpectFixedOrderAndNewObjects<tf::resource::MetadataResponse>(p.Resources(ctx), p.Resources(ctx),
                                                                kResourceTypeNames);
}

TEST(Registry, DataSourcesFollowTheFixedOrderAndAreNewEachCall) {
  velmoraProvider p(kVersion);
  const base::Context ctx = base::Context::Background();
  ExpectFixedOrderAndNewObjects<tf::datasource::MetadataResponse>(p.DataSources(ctx), p.DataSources(ctx),
                                                                  kDataSourceTypeNames);
}

TEST(Registry, ServesTheObservabilityAndBackupResources) {
  velmoraProvider p(kVersion);
  const base::Context ctx = base::Context::Background();
  std::set<std::string> served;
  for (const auto& make : p.Resources(ctx)) {
    tf::resource::MetadataResponse meta;
    make()->Metadata(ctx, {.provider_type_name = "velmora"}, meta);
    served.insert(meta.type_name);
  }
  // Looked up by name, because the order check above would still pass if one of these were left
  // out of the provider's list.
  for (const char* name : {"velmora_log_group", "velmora_alarm", "velmora_dashboard", "velmora_notification_channel",
                           "velmora_backup_vault", "velmora_backup_plan"}) {
    EXPECT_TRUE(served.contains(name)) << name;
  }
}

TEST(Provider, MetadataAndSchema) {
  // New returns a factory, and the second pair of parentheses makes the provider.
  auto p = New(kVersion)();
  const base::Context ctx = base::Context::Background();
  tf::provider::MetadataResponse meta;
  p->Metadata(ctx, {}, meta);
  EXPECT_EQ(meta.type_name, "velmora");
  // This literal has to change together with kVersion.
  EXPECT_EQ(meta.version, "0.16.5");
  tf::provider::SchemaResponse schema;
  p->Schema(ctx, {}, schema);
  EXPECT_EQ(schema.schema.attributes.size(), 12u);
}

}  // namespace
}  // namespace provider

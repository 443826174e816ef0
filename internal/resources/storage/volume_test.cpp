// What velmora_volume does without a platform: the idempotency inputs,
// the copy of the record into the model and the schema's rules.
#include "internal/resources/storage/volume.h"

#include <gtest/gtest.h>

#include "codegen/generated/resource_volume_api.h"
#include "framework/planmodifier/planmodifier.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"

namespace storage {
namespace {

namespace types = tf::types;
using resource_volume::VolumeModel;
using types::Int64Value;
using types::StringValue;

// The tags are given as b before a on purpose, so the fingerprint test can see that they are
// written in key order. AvailabilityZone stays unset and shows up as an empty field.
VolumeModel Planned() {
  VolumeModel m;
  m.ProjectId = StringValue::Known("p-a");
  m.Id = StringValue::Known("vol-1");
  m.Name = StringValue::Known("data");
  m.SizeBytes = Int64Value::Known(1073741824);
  m.StorageClass = StringValue::Known("fast");
  m.DisplayName = StringValue::Known("Data");
  m.IopsLimit = Int64Value::Known(500);
  m.Tags = types::MapValue::Must(types::StringType(), {{"b", StringValue::Known("2")}, {"a", StringValue::Known("1")}});
  return m;
}

// The exact strings are pinned because the key is derived from them: a change in field order or
// separator would give the same inputs another key, and a repeated request would no longer match
// the earlier one.
TEST(VolumeIdempotency, ScopesAndFingerprintsAreFixed) {
  VolumeModel m = Planned();
  IdempotencyInputs create = resource_volume::CreateKey(m);
  EXPECT_EQ(create.scope, "velmora_volume/p-a/data");
  // The fields are name, size, storage class and zone, joined by "|". The unset zone leaves the
  // trailing bar, so a missing field never shifts the others.
  EXPECT_EQ(create.fingerprint, "data|1073741824|fast|");
  m.AvailabilityZone = StringValue::Known("zone-b");
  EXPECT_EQ(resource_volume::CreateKey(m).fingerprint, "data|1073741824|fast|zone-b");
  // A null size is written as 0 and does not drop out of the fingerprint.
  m.SizeBytes = Int64Value();
  EXPECT_EQ(resource_volume::CreateKey(m).fingerprint, "data|0|fast|zone-b");

  IdempotencyInputs update = resource_volume::UpdateKey(Planned());
  EXPECT_EQ(update.scope, "velmora_volume/update/p-a/vol-1");
  // Unset attributes appear as empty text or as 0, and the tags as JSON sorted by key, so map
  // order cannot alter the key.
  EXPECT_EQ(update.fingerprint, R"(Data||500|0|{"a":"1","b":"2"})");
  // Tags alone change the key of the update that sends them.
  VolumeModel retagged = Planned();
  retagged.Tags = types::MapValue::Must(types::StringType(), {});
  EXPECT_NE(resource_volume::UpdateKey(retagged).fingerprint, update.fingerprint);
}

TEST(VolumeSync, KeepsConfiguredEmptyValuesTheRecordLeavesOut) {
  // Description, Tags and Driver are left unset in the record; the cases below differ only in what
  // the model held before Sync.
  gen::Volume v;
  v.Id = "vol-1";
  v.ProjectId = "p-a";
  v.Name = "data";
  v.DisplayName = "data";
  v.SizeBytes = 1073741824;
  v.StorageClass = "fast";
  v.Region = "r";
  v.AvailabilityZone = "z";
  struct Case {
    const char* name;
    StringValue description;
    types::MapValue tags;
    StringValue want_description;
    types::MapValue want_tags;
  };
  const auto empty = types::MapValue::Must(types::StringType(), {});
  const auto null_map = types::MapValue::Null(types::StringType());
  // An absent value in the record stays empty only if the model already held a known empty one.
  // Unknown values become null, and a former "old" or {"a":"1"} becomes null too, so that the next
  // plan shows the removal.
  const Case cases[] = {
      {"configured empty", StringValue::Known(""), empty, StringValue::Known(""), empty},
      {"unconfigured", StringValue::Unknown(), types::MapValue::Unknown(types::StringType()), StringValue(), null_map},
      {"removed on the platform", StringValue::Known("old"),
       types::MapValue::Must(types::StringType(), {{"a", StringValue::Known("1")}}), StringValue(), null_map},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VolumeModel m;
    m.Description = c.description;
    m.Tags = c.tags;
    tf::diag::Diagnostics diags;
    resource_volume::Sync(m, v, diags);
    EXPECT_FALSE(diags.HasError());
    EXPECT_EQ(m.Description, c.want_description);
    EXPECT_EQ(m.Tags, c.want_tags);
    EXPECT_TRUE(m.Driver.IsNull());
  }
}

TEST(VolumeSchema, RefusesASmallerSizeAndChecksTheInputs) {
  const tf::schema::Schema s = volumeSchema(base::Context::Background());
  const auto& size = s.attributes.at("size_bytes");
  // Stops the test before back() is called on an empty list below.
  ASSERT_FALSE(size.options.plan_modifiers.empty());
  struct Case {
    std::int64_t prior, planned;
    bool refused;
  };
  // The cases cover shrinking from 2 GiB to 1 GiB, growing, and an unchanged size. Only the first
  // is refused, so equal sizes must pass.
  for (const Case& c : {Case{2LL << 30, 1LL << 30, true}, Case{1LL << 30, 2LL << 30, false}, Case{1LL << 30, 1LL << 30, false}}) {
    tf::planmodifier::Request req;
    req.path = tf::tftypes::AttributePath().WithAttributeName("size_bytes");
    req.state_value = *Int64Value::Known(c.prior).ToTerraformValue();
    req.plan_value = *Int64Value::Known(c.planned).ToTerraformValue();
    req.config_value = req.plan_value;
    tf::planmodifier::Response resp;
    // The response starts out with the planned value, for a modifier that only adds diagnostics.
    resp.plan_value = req.plan_value;
    // The shrink check is taken to be the last modifier of size_bytes. Appending another one after
    // it in the schema would make this test run the wrong modifier.
    size.options.plan_modifiers.back()->PlanModify(base::Context::Background(), req, resp);
    EXPECT_EQ(resp.diagnostics.HasError(), c.refused) << c.prior << " -> " << c.planned;
    if (c.refused) {
      EXPECT_EQ(resp.diagnostics[0].summary, "Volume cannot shrink");
      EXPECT_EQ(resp.diagnostics[0].detail,
                "size_bytes is 2147483648 and the configuration asks for 1073741824. A volume never shrinks; to get "
                "a smaller volume, replace it (terraform apply -replace=...).");
    }
  }
}

}  // namespace
}  // namespace storage

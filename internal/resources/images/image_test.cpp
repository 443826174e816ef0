// velmora_compute_image's configuration rules, keys, instants and the state
// it writes from an image; the area's tag conversion.
#include "internal/resources/images/image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/generated/resource_compute_image_api.h"
#include "internal/resources/common/api_fields.h"
#include "internal/resources/images/image_recipe.h"
#include "internal/resources/images/values.h"

namespace images {
namespace {

namespace types = tf::types;
using types::StringValue;

// Builds a known map of known strings. Tags({}) is a known empty map, which the tests below tell
// apart from null.
types::MapValue Tags(std::map<std::string, std::string> entries) {
  std::map<std::string, types::AnyValue> values;
  for (auto& [k, v] : entries) values.emplace(k, StringValue::Known(v));
  return types::MapValue::Must(types::StringType(), std::move(values));
}

// For literals in this file only: the result is dereferenced unchecked, so the text has to parse.
gen::Time At(const char* text) { return *gen::ParseTime(text); }

// Runs the configuration check on models with one source, both or neither, with the options that
// only an instance capture takes, and with several forms of the deprecation time. Fields given as
// {} are null, as if left out of the configuration.
TEST(ImageConfig, SourcesAndInstanceOnlyOptions) {
  const types::AttrTypes mapping_attrs = {{"device_index", types::Int64Type()},
                                          {"volume_id", types::StringType()},
                                          {"delete_on_termination", types::BoolType()}};
  const types::ObjectType mapping_type(mapping_attrs);
  // A null switch is a valid entry, so this mapping adds no error of its own.
  const types::AnyValue one_mapping = types::ObjectValue::Must(
      mapping_attrs, {{"device_index", types::Int64Value::Known(1)},
                     {"volume_id", StringValue::Known("vol-a")},
                     {"delete_on_termination", types::BoolValue::Null()}});
  struct Case {
    const char* name;
    StringValue snapshot, instance;
    types::BoolValue no_reboot;
    types::ListValue mappings;
    StringValue deprecate_at;
    // An error that belongs to no single attribute has nothing after the @, as in "Missing
    // source@".
    std::vector<std::string> want;  // "summary@path"
  };
  // Null, empty and filled lists are kept apart because only a filled one counts as using the
  // option. An empty list on the snapshot path passes, as does no_reboot set to false.
  const types::ListValue none = types::ListValue::Null(mapping_type);
  const types::ListValue empty = types::ListValue::Must(mapping_type, {});
  const types::ListValue some = types::ListValue::Must(mapping_type, {one_mapping});
  // An unknown instance id already counts as a second source, so the conflict is reported at plan
  // time. An unknown time passes, since there is no text to check yet.
  const Case cases[] = {
      {"neither source", {}, {}, {}, none, {}, {"Missing source@"}},
      {"snapshot", StringValue::Known("snap-a"), {}, types::BoolValue::Known(false), empty, {}, {}},
      {"capture with options", {}, StringValue::Known("i-a"), types::BoolValue::Known(true), some, {}, {}},
      {"both, with no_reboot", StringValue::Known("snap-a"), StringValue::Unknown(), types::BoolValue::Known(true),
       none, {}, {"Conflicting sources@source_instance_id", "Instance-only options@source_snapshot_id"}},
      {"mappings on the snapshot path", StringValue::Known("snap-a"), {}, {}, some, {},
       {"Instance-only options@source_snapshot_id"}},
      {"a date without a time", StringValue::Known("snap-a"), {}, {}, none, StringValue::Known("2026-12-31"),
       {"Invalid time@deprecate_at"}},
      {"an offset time", StringValue::Known("snap-a"), {}, {}, none,
       StringValue::Known("2026-12-31T01:00:00+01:00"), {}},
      {"an unknown time", StringValue::Known("snap-a"), {}, {}, none, StringValue::Unknown(), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    imageModel m;
    m.SourceSnapshotId = c.snapshot;
    m.SourceInstanceId = c.instance;
    m.NoReboot = c.no_reboot;
    m.BlockDeviceMapping = c.mappings;
    m.DeprecateAt = c.deprecate_at;
    tf::diag::Diagnostics diags;
    validateImageConfig(m, diags);
    std::vector<std::string> got;
    // Turns the diagnostics into plain strings, which checks their number and order along with
    // summary and path.
    for (const auto& d : diags) got.push_back(d.summary + "@" + (d.path ? d.path->String() : std::string()));
    EXPECT_EQ(got, c.want);
    // The detail is a fixed hint followed by the parser's own message. The message's wording is
    // left open, and the size check only asks that there is one.
    if (std::string(c.name) == "a date without a time") {
      EXPECT_TRUE(diags[0].detail.starts_with("want RFC3339, e.g. 2026-12-31T00:00:00Z: ")) << diags[0].detail;
      EXPECT_GT(diags[0].detail.size(), std::string("want RFC3339, e.g. 2026-12-31T00:00:00Z: ").size());
    }
  }
}

// Scope and fingerprint are compared with written-out strings, so any change to how they are built
// shows here. A create's scope is the type, project, source and name, and its fingerprint starts
// with the name and the source.
TEST(ImageKeys, FixedVectors) {
  imageModel snap;
  snap.ProjectId = StringValue::Known("p-a");
  snap.Name = StringValue::Known("golden");
  snap.SourceSnapshotId = StringValue::Known("snap-1");
  snap.Architecture = StringValue::Known("arm64");
  // The description is set but must not appear in the fingerprint.
  snap.Description = StringValue::Known("changes nothing");
  const auto s = imageCreateIdempotency(snap);
  EXPECT_EQ(s.scope, "velmora_compute_image/p-a/snap-1/golden");
  EXPECT_EQ(s.fingerprint, "golden|snap-1|architecture=arm64");

  imageModel capture;
  capture.ProjectId = StringValue::Known("p-a");
  capture.Name = StringValue::Known("cap");
  capture.SourceInstanceId = StringValue::Known("i-1");
  // A known false is written out as no_reboot=false, not dropped as if it were unset.
  capture.NoReboot = types::BoolValue::Known(false);
  // An unknown value adds no part to the fingerprint, which therefore ends after no_reboot.
  capture.Architecture = StringValue::Unknown();  // the instance's, unknown at plan time
  const auto c = imageCreateIdempotency(capture);
  EXPECT_EQ(c.scope, "velmora_compute_image/p-a/i-1/cap");
  EXPECT_EQ(c.fingerprint, "cap|i-1|no_reboot=false");

  imageModel update;
  update.Id = StringValue::Known("img-1");
  update.DisplayName = StringValue::Known("Golden");
  update.OsFamily = StringValue::Known("linux");
  // The tags are given as b, a and come out as a, b, so the order in which they are written cannot
  // change the fingerprint.
  update.Tags = Tags({{"b", "2"}, {"a", "1"}});
  const auto u = resource_compute_image::UpdateKey(update);
  EXPECT_EQ(u.scope, "velmora_compute_image/update/img-1");
  // The empty part between the two bars keeps its place, so a value left unset does not shift the
  // ones after it.
  EXPECT_EQ(u.fingerprint, R"(Golden||os_family=linux|tags={"a":"1","b":"2"})");
}

// Each mapping becomes index:volume:switch, and the mappings are joined by commas in list order.
// The first gives 1:vol-a:true. The second has a null switch and gives 2:vol-b:?, so an unset
// switch does not read as false.
TEST(ImageKeys, ACapturesMappingsAreEachIndexVolumeAndSwitch) {
  // Taken from the generated type, so the objects built here have the same attributes as the
  // model's own mappings.
  const types::AttrTypes mapping_attrs = BlockDeviceMappingValue::AttributeTypes();
  auto mapping = [&](std::int64_t index, const char* volume, types::BoolValue drop) {
    return types::AnyValue(types::ObjectValue::Must(mapping_attrs, {{"device_index", types::Int64Value::Known(index)},
                                                                    {"volume_id", StringValue::Known(volume)},
                                                                    {"delete_on_termination", drop}}));
  };
  imageModel capture;
  capture.ProjectId = StringValue::Known("p-a");
  capture.Name = StringValue::Known("cap");
  capture.SourceInstanceId = StringValue::Known("i-1");
  capture.NoReboot = types::BoolValue::Known(true);
  capture.BlockDeviceMapping =
      types::ListValue::Must(types::ObjectType(mapping_attrs), {mapping(1, "vol-a", types::BoolValue::Known(true)),
                                                                mapping(2, "vol-b", types::BoolValue::Null())});
  const auto c = imageCreateIdempotency(capture);
  EXPECT_EQ(c.scope, "velmora_compute_image/p-a/i-1/cap");
  EXPECT_EQ(c.fingerprint, "cap|i-1|no_reboot=true|block_device_mapping=1:vol-a:true,2:vol-b:?");
}

// Compares points in time, not texts. 01:00 at +01:00 is an hour ahead of UTC and so is midnight,
// and 19:00 at -05:00 on the 30th is midnight of the 31st. One second more is another instant, and
// text that is no full time gives false instead of an error.
TEST(ImageInstants, AnyOffsetNamesTheSameInstant) {
  const gen::Time midnight = At("2026-12-31T00:00:00Z");
  struct Case {
    const char* text;
    bool same;
  };
  const Case cases[] = {
      {"2026-12-31T00:00:00Z", true},
      {"2026-12-31T01:00:00+01:00", true},
      {"2026-12-30T19:00:00-05:00", true},
      {"2026-12-31T00:00:01Z", false},
      {"2026-12-31", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(sameInstant(c.text, midnight), c.same) << c.text;
}

TEST(ImageState, FromTheImage) {
  // One image serves all the cases, and only the held deprecation time varies between them.
  gen::Image image;
  image.Id = "img-1";
  image.ProjectId = "p-a";
  image.Name = "golden";
  image.DisplayName = "golden";
  image.Architecture = gen::ImageArchitecture("arm64");
  image.State = gen::ImageState("active");
  image.Format = gen::ImageFormat("qcow2");
  image.Scope = gen::ImageScope("project");
  image.StorageClass = "standard";
  image.Visibility = gen::ImageVisibility("shared");
  image.DeprecateAt = At("2026-12-31T00:00:00Z");
  // With an offset and a fraction: 03:04:05.678 at +02:00 must be stored as 01:04:05Z, moved to
  // UTC and cut to whole seconds.
  image.DisabledAt = At("2026-01-02T03:04:05.678+02:00");
  image.CreatedAt = At("2026-01-01T10:00:00.5+01:00");
  image.UpdatedAt = At("2026-01-01T10:00:00Z");
  // Both sources are set, as on an image captured from an instance, to check that only the
  // instance is kept.
  image.SourceSnapshotId = "snap-1";
  image.SourceInstanceId = "i-1";

  struct Case {
    const char* name;
    StringValue held_deprecate_at;
    StringValue want_deprecate_at;
  };
  // The configured text stands while it names the image's instant, or a mere difference in offset
  // would show up as a change in the next plan. Another instant is replaced by the platform's own.
  // A null stays null even though the image has a date, so a time set elsewhere is not taken over.
  const Case cases[] = {
      {"same instant, other offset: the configured text", StringValue::Known("2026-12-31T01:00:00+01:00"),
       StringValue::Known("2026-12-31T01:00:00+01:00")},
      {"another instant: the platform's, in UTC", StringValue::Known("2027-01-01T00:00:00Z"),
       StringValue::Known("2026-12-31T00:00:00Z")},
      {"never configured: left alone", StringValue::Null(), StringValue::Null()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    imageModel m;
    m.DeprecateAt = c.held_deprecate_at;
    m.Description = StringValue::Known("");
    // Unknown, as in a create's plan. The image has no value for it, so the copy has to settle it
    // itself.
    m.NoReboot = types::BoolValue::Unknown();
    syncImageState(m, image);
    EXPECT_EQ(m.DeprecateAt, c.want_deprecate_at);
    EXPECT_EQ(m.Visibility, StringValue::Known("private"));  // "shared" reads as private
    // The image's state is active, and it is the presence of DisabledAt that makes this true.
    EXPECT_EQ(m.Disabled, types::BoolValue::Known(true));
    EXPECT_EQ(m.DisabledAt, StringValue::Known("2026-01-02T01:04:05Z"));
    EXPECT_EQ(m.CreatedAt, StringValue::Known("2026-01-01T09:00:00Z"));
    EXPECT_EQ(m.Description, StringValue::Known(""));  // a configured "" the platform left out
    EXPECT_TRUE(m.SourceSnapshotId.IsNull());          // a capture's snapshot is not its source
    EXPECT_EQ(m.SourceInstanceId, StringValue::Known("i-1"));
    EXPECT_EQ(m.OwnerProjectId, StringValue::Known("p-a"));
    // The image lists no shares, and the result is a known empty set, not null.
    EXPECT_EQ(m.SharedWith, stringSet({}));
    // Neither of these two comes from the image: the unknown no_reboot settles at false and the
    // unset snapshot switch at true.
    EXPECT_EQ(m.NoReboot, types::BoolValue::Known(false));
    EXPECT_EQ(m.DeregisterDeleteSnapshots, types::BoolValue::Known(true));
    // No tags on the image and none held leave the map null instead of empty.
    EXPECT_TRUE(m.Tags.IsNull());
  }
}

// Absent tags and empty ones are told apart here. Absent keeps a held map and turns unknown into
// null. Empty clears a held map to a known empty one, but gives null where null or unknown was
// held. Entries replace whatever was held, so {a: 1} answered with {b: 2} leaves only b.
TEST(ImageValues, TagsToState) {
  const types::MapValue null = types::MapValue::Null(types::StringType());
  const types::MapValue unknown = types::MapValue::Unknown(types::StringType());
  const types::MapValue empty = Tags({});
  const types::MapValue held = Tags({{"a", "1"}});
  struct Case {
    const char* name;
    std::optional<gen::Tags> api;
    types::MapValue prior, want;
  };
  // A present map without entries, unlike std::nullopt, which stands for a field left out of the
  // answer.
  gen::Tags none;
  gen::Tags some;
  some["b"] = "2";
  const Case cases[] = {
      {"absent over unknown", std::nullopt, unknown, null},
      {"absent over null", std::nullopt, null, null},
      {"absent over a map", std::nullopt, held, held},
      {"empty over null", none, null, null},
      {"empty over unknown", none, unknown, null},
      {"empty over a map", none, held, empty},
      {"entries over anything", some, held, Tags({{"b", "2"}})},
      {"entries over unknown", some, unknown, Tags({{"b", "2"}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The read rule the descriptions' copies of the image's and the recipe's tags take.
    tf::diag::Diagnostics ignored;
    // Calls the rule itself without a model, so a failure points at the rule and not at the copy
    // of one resource.
    EXPECT_EQ(common::fields::Read<common::fields::ReadRule::kHeldIfAbsentEmptyWhileKnown>(c.prior, c.api, ignored),
              c.want);
  }
}

TEST(ImageRecipeSchema, CloudInitIsUserDataAndSensitive) {
  const tf::schema::Schema s =
      resource_compute_image_recipe::ComputeImageRecipeResourceSchema(base::Context::Background());
  // The flag sits on the attributes nested in step, not on step itself, so they are looked up one
  // level down.
  const auto& step = *s.attributes.at("step").nested.attributes;
  EXPECT_TRUE(step.at("cloud_init").IsSensitive());
  // Checked as well so that marking everything in a step as sensitive, which would hide ordinary
  // commands from plans, does not pass.
  EXPECT_FALSE(step.at("run_command").IsSensitive());
}

}  // namespace
}  // namespace images

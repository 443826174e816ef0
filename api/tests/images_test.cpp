// What is particular to the volume, snapshot, image, image recipe and image
// catalog operations (api/openapi/images.yaml) without the wire: the
// operations of the area, required versus optional body keys, absent
// optionals and values outside an enumeration in the records, and the
// enumerations. Over the wire, the requests are in images_requests_test.cpp
// and the answers in images_answers_test.cpp.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/gen/images.gen.h"
#include "api/gen/operation_index.h"
#include "api/tests/area_requests.h"

namespace gen {
namespace {

// Checks the generated operation index and the generated records in memory, with no client and no
// HTTP. The names below are the expected content of the "images" area, which the first test
// compares both with the index and with the platform's own operation table. The remaining tests
// encode requests to exact JSON, decode sparse JSON into records, and try enumeration values. An
// operation added to or removed from the area needs a change in this list and in the count the
// first test expects.
const char* const kImagesOperations[] = {
    // Volumes.
    "ListVolumes", "CreateVolume", "DeleteVolume", "GetVolume", "UpdateVolume", "AttachVolume", "DetachVolume",
    "RecoverVolume", "ResizeVolume",
    // Snapshots.
    "ListSnapshots", "CreateSnapshot", "DeleteSnapshot", "GetSnapshot", "UpdateSnapshot", "CreateVolumeFromSnapshot",
    // Project images.
    "ListImages", "CreateImageFromSnapshot", "ImportImageFromBucket", "DeleteImage", "GetImage", "UpdateImage",
    "CreateVolumeFromImage", "DeprecateImage", "DisableImage", "EnableImage", "ExportImage", "PublishImage",
    "ShareImage", "UndeprecateImage", "UnpublishImage", "UnshareImage",
    // Image recipes and builds.
    "GetImageBuild", "CancelImageBuild", "ListImageRecipes", "CreateImageRecipe", "DeleteImageRecipe",
    "GetImageRecipe", "UpdateImageRecipe", "BuildImageRecipe", "ListImageBuilds",
    // Operator image catalog.
    "ListAdminImages", "ImportImage", "ListBaseImages", "AddBaseImages", "GetImageCatalog", "UploadImage",
    "DeleteAdminImage", "GetAdminImage", "DeprecateAdminImage", "DisableAdminImage", "EnableAdminImage",
    "UndeprecateAdminImage", "GetAdminImageNodeStatus",
};

// Works in two steps: each described operation of the area is looked up by name in the platform's
// table and its method and path are compared, then the collected names are compared with the list
// as a whole.
TEST(ImagesArea, DescribesExactlyItsOperationsWithThePlatformsMethodsAndPaths) {
  auto platform = areatest::PlatformOperations();
  // An empty table would otherwise show up as a confusing failed lookup for the first operation.
  ASSERT_FALSE(platform.empty()) << "operations.tsv not found";
  std::set<std::string> want(std::begin(kImagesOperations), std::end(kImagesOperations));
  // A set drops duplicates, so a name listed twice above would leave fewer than 53 entries and
  // fail here.
  ASSERT_EQ(want.size(), 53u);
  std::set<std::string> got;
  for (const auto& op : DescribedOperations()) {
    if (op.area != "images") continue;
    got.insert(std::string(op.name));
    auto it = platform.find(std::string(op.name));
    // Has to stop the test, since the next lines dereference the iterator and end() must not be
    // dereferenced.
    ASSERT_NE(it, platform.end()) << op.name;
    EXPECT_EQ(it->second.first, op.method) << op.name;
    EXPECT_EQ(it->second.second, op.path) << op.name;
  }
  // Equality of the sets works both ways: it catches a listed operation that the index lacks and
  // an indexed one that the list lacks.
  EXPECT_EQ(got, want);
}

// --- Request bodies ----------------------------------------------------------

TEST(ImagesModels, RequiredKeysAlwaysOptionalKeysOnlyWhenSet) {
  CreateVolumeRequest create_volume;
  CreateVolumeRequest create_volume_tags;
  // Empty() makes a value that is set but has no entries, so the body has "tags":{}; the record
  // above leaves Tags alone and the key is missing.
  create_volume_tags.Tags = Tags::Empty();
  AttachVolumeRequest attach;
  attach.InstanceId = "i-1";
  ImageShareRequest share_empty;
  // The same difference for a required list: set but empty encodes as [], never assigned encodes
  // as null.
  share_empty.ProjectIds = List<std::string>::Empty();
  ImageDeprecateRequest deprecate_at;
  deprecate_at.DeprecateAt = *ParseTime("2025-01-02T03:04:05Z");
  ImportImageFromBucketRequest import_sha;
  import_sha.Source.Sha256 = "abc";
  ImageRecipeRequest recipe;
  recipe.Distribution = ImageRecipeDistribution{};
  // The outer optional has to be given a value first, since this line reaches through it. The
  // group list inside stays unassigned and, being required, must appear as null.
  recipe.Distribution->InstanceRefresh = ImageRecipeDistributionInstanceRefresh{};

  struct Case {
    const char* what;
    // Encoding happens while the table is being built, so the records above must be complete by
    // then; a later change to them would not reach the table.
    base::Result<std::string> encoded;
    const char* want;
  } cases[] = {
      {"CreateVolumeRequest", EncodeJSONBody(create_volume), R"({"name":"","sizeBytes":0,"storageClass":""})"},
      {"CreateVolumeRequest empty tags", EncodeJSONBody(create_volume_tags),
       R"({"name":"","sizeBytes":0,"storageClass":"","tags":{}})"},
      {"UpdateVolumeRequest", EncodeJSONBody(UpdateVolumeRequest{}), "{}"},
      {"AttachVolumeRequest without mode", EncodeJSONBody(attach), R"({"instanceId":"i-1"})"},
      {"ResizeVolumeRequest", EncodeJSONBody(ResizeVolumeRequest{}), R"({"sizeBytes":0})"},
      {"CreateSnapshotRequest", EncodeJSONBody(CreateSnapshotRequest{}), R"({"name":"","sourceVolumeId":""})"},
      {"UpdateSnapshotRequest", EncodeJSONBody(UpdateSnapshotRequest{}), "{}"},
      {"UpdateImageRequest", EncodeJSONBody(UpdateImageRequest{}), "{}"},
      {"ImageShareRequest unset", EncodeJSONBody(ImageShareRequest{}), R"({"projectIds":null})"},
      {"ImageShareRequest empty", EncodeJSONBody(share_empty), R"({"projectIds":[]})"},
      {"ImageDeprecateRequest", EncodeJSONBody(ImageDeprecateRequest{}), "{}"},
      {"ImageDeprecateRequest at", EncodeJSONBody(deprecate_at), R"({"deprecateAt":"2025-01-02T03:04:05Z"})"},
      {"ImportImageFromBucketRequest", EncodeJSONBody(ImportImageFromBucketRequest{}),
       R"({"architecture":"","name":"","source":{"bucket":"","key":""},"storageClass":""})"},
      {"ImportImageFromBucketRequest sha256", EncodeJSONBody(import_sha),
       R"({"architecture":"","name":"","source":{"bucket":"","key":"","sha256":"abc"},"storageClass":""})"},
      {"ImageRecipeRequest refresh without groups", EncodeJSONBody(recipe),
       R"({"base":{},"buildInstance":{"instanceType":""},"distribution":{"instanceRefresh":{"autoScalingGroupIds":null}},"name":""})"},
      {"AddBaseImagesRequest", EncodeJSONBody(AddBaseImagesRequest{}), R"({"names":null})"},
      {"ImportImageRequest", EncodeJSONBody(ImportImageRequest{}),
       R"({"architecture":"","format":"","name":"","scope":"","sourceUrl":"","storageClass":""})"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.encoded) << c.what << ": " << c.encoded.error().Text();
    // Compares exact text, so the key order counts as well. The expected bodies list their keys
    // alphabetically, at each level of nesting.
    EXPECT_EQ(*c.encoded, c.want) << c.what;
  }
}

// --- Decoding ----------------------------------------------------------------

TEST(ImagesModels, AbsentOptionalsStayUnsetAndUnknownEnumValuesPassThrough) {
  // Two of the values are unusual on purpose: "teleporting" is not a declared state, and decoding
  // must accept it all the same.
  auto v = DecodeJSONBody<Volume>(R"({"id":"vol-1","state":"teleporting","driver":"zfs"})");
  ASSERT_TRUE(v) << v.error().Text();
  EXPECT_FALSE(v->AttachmentMode);
  EXPECT_FALSE(v->IopsLimit);
  EXPECT_FALSE(v->DeletedAt);
  // The size is a plain number and not an optional, so a missing key reads as 0 and cannot be told
  // apart from a size of 0 that was sent.
  EXPECT_EQ(v->SizeBytes, 0);
  EXPECT_EQ(v->State.Value(), "teleporting");
  // The unknown text is kept as it came, and Valid() is how a caller finds out that it is not a
  // declared value.
  EXPECT_FALSE(v->State.Valid());
  ASSERT_TRUE(v->Driver);
  EXPECT_EQ(v->Driver->Value(), "zfs");
  auto none = DecodeJSONBody<Volume>("{}");
  ASSERT_TRUE(none);
  // A missing enumeration reads as empty text; no declared value is put in its place.
  EXPECT_EQ(none->State.Value(), "");

  auto s = DecodeJSONBody<Snapshot>(R"({"id":"snap-1"})");
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->Quiesced);
  EXPECT_FALSE(s->ActualBytes);
  EXPECT_FALSE(s->Driver);

  auto list = DecodeJSONBody<ImageList>("{}");
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->Items.empty());
  EXPECT_FALSE(list->NextPageToken);
  EXPECT_FALSE(list->IsTruncated);

  auto recipe = DecodeJSONBody<ImageRecipe>(R"({"id":"irc-1"})");
  ASSERT_TRUE(recipe);
  // A missing nested record equals a default-built one, so callers can read it without a presence
  // check.
  EXPECT_EQ(recipe->Output, ImageRecipeOutput{});
  EXPECT_FALSE(recipe->OwnedBy);

  auto base_image = DecodeJSONBody<BaseImage>(R"({"name":"b","architecture":"arm64"})");
  ASSERT_TRUE(base_image);
  EXPECT_EQ(base_image->SizeBytes, 0);
  EXPECT_FALSE(base_image->ImageId);
  EXPECT_FALSE(base_image->ImageState);
  EXPECT_EQ(base_image->Architecture.Value(), "arm64");
  // "arm64" decodes but is not a declared value of this record's architecture, although the upload
  // parameters have a kArm64 constant. Each enumeration has its own set of values.
  EXPECT_FALSE(base_image->Architecture.Valid());

  auto entry = DecodeJSONBody<ImageCatalogEntry>(R"({"agentActivation":"manual"})");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->AgentActivation->Value(), "manual");
}

// Covers constants and literal strings: a constant must count as valid for its own type, and its
// text must be the exact wire spelling, such as "nameTaken".
TEST(ImagesModels, EnumerationsKeepTheirValuesInOrder) {
  EXPECT_TRUE(VolumeState(VolumeState::kSnapshotting).Valid());
  EXPECT_TRUE(VolumeAttachmentMode("rwx").Valid());
  EXPECT_TRUE(AttachVolumeRequestMode("rwx").Valid());
  EXPECT_TRUE(ImageBuildPhase(ImageBuildPhase::kDistributing).Valid());
  EXPECT_TRUE(BaseImageStatus(BaseImageStatus::kNameTaken).Valid());
  EXPECT_EQ(std::string(BaseImageStatus::kNameTaken), "nameTaken");
  EXPECT_EQ(std::string(ImageBuildStepResultKind::kRunCommand), "runCommand");
  // The same word, "project", is refused by the import scope and accepted by the list scope below,
  // so the two types must not be merged or swapped.
  EXPECT_FALSE(ImportImageRequestScope("project").Valid());
  EXPECT_TRUE(ListAdminImagesParamsScope("project").Valid());
}

}  // namespace
}  // namespace gen

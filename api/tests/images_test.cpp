// What is particular to the volume, snapshot, image, image recipe and image
// catalog operations (api/openapi/images.yaml): query keys and their order,
// required versus optional body keys, the operations sent without a body,
// the raw upload, and which typed field each declared status fills. Answers
// come from the fake platform over loopback HTTP.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/gen/images.gen.h"
#include "api/gen/client.gen.h"
#include "api/gen/operation_index.h"
#include "api/tests/area_fixtures.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen {
namespace {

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

TEST(ImagesArea, DescribesExactlyItsOperationsWithThePlatformsMethodsAndPaths) {
  auto platform = areatest::PlatformOperations();
  ASSERT_FALSE(platform.empty()) << "operations.tsv not found";
  std::set<std::string> want(std::begin(kImagesOperations), std::end(kImagesOperations));
  ASSERT_EQ(want.size(), 53u);
  std::set<std::string> got;
  for (const auto& op : DescribedOperations()) {
    if (op.area != "images") continue;
    got.insert(std::string(op.name));
    auto it = platform.find(std::string(op.name));
    ASSERT_NE(it, platform.end()) << op.name;
    EXPECT_EQ(it->second.first, op.method) << op.name;
    EXPECT_EQ(it->second.second, op.path) << op.name;
  }
  EXPECT_EQ(got, want);
}

class ImagesApi : public areatest::AnsweringTest {};

// --- Query strings -----------------------------------------------------------

TEST_F(ImagesApi, QueryKeysInDeclarationOrderOnlyWhenSet) {
  Answer(200, "application/json", "{}");
  ListVolumesParams no_volume_keys;
  ListVolumesParams zero_and_empty;
  zero_and_empty.Limit = 0;
  zero_and_empty.PageToken = "";
  ListVolumesParams page;
  page.Limit = 25;
  page.PageToken = "a b/c&d";
  ListSnapshotsParams snapshots;
  snapshots.PageToken = "t";
  snapshots.Limit = 10;
  snapshots.SourceVolumeId = "vol-1";
  ListImagesParams all_images;
  all_images.Owner = ListImagesParamsOwner::kSelf;
  all_images.Name = "web";
  all_images.Distribution = "ubuntu";
  all_images.Tag = "env=prod";
  all_images.IncludeDeprecated = false;
  all_images.Sort = ListImagesParamsSort::kLastLaunchedAt;
  all_images.Scope = ListImagesParamsScope::kGlobal;
  all_images.Limit = 5;
  all_images.PageToken = "p";
  ListImagesParams no_image_keys;
  DeleteImageParams keep_and_force;
  keep_and_force.Force = true;
  keep_and_force.KeepSnapshots = false;
  DeleteImageParams no_delete_keys;
  DeleteImageRecipeParams force_false;
  force_false.Force = false;
  DeleteImageRecipeParams no_force;
  ListAdminImagesParams admin;
  admin.Scope = ListAdminImagesParamsScope::kRegion;
  admin.Limit = 3;
  admin.PageToken = "n";
  DeleteAdminImageParams keep_false;
  keep_false.KeepSnapshots = false;

  struct Case {
    const char* what;
    std::function<base::Result<base::http::Response>()> call;
    const char* query;
  } cases[] = {
      {"ListVolumes without a record", [&] { return client_.ListVolumes(ctx_, "p1", nullptr); }, ""},
      {"ListVolumes nothing set", [&] { return client_.ListVolumes(ctx_, "p1", &no_volume_keys); }, ""},
      {"ListVolumes zero and empty", [&] { return client_.ListVolumes(ctx_, "p1", &zero_and_empty); }, "limit=0&page_token="},
      {"ListVolumes escaped token", [&] { return client_.ListVolumes(ctx_, "p1", &page); }, "limit=25&page_token=a+b%2Fc%26d"},
      {"ListSnapshots three keys", [&] { return client_.ListSnapshots(ctx_, "p1", &snapshots); },
       "sourceVolumeId=vol-1&limit=10&page_token=t"},
      {"ListImages nine keys", [&] { return client_.ListImages(ctx_, "p1", &all_images); },
       "owner=self&name=web&distribution=ubuntu&tag=env%3Dprod&include-deprecated=false&sort=lastLaunchedAt&scope=global&limit=5&page_token=p"},
      {"ListImages nothing set", [&] { return client_.ListImages(ctx_, "p1", &no_image_keys); }, ""},
      {"DeleteImage keepSnapshots before force", [&] { return client_.DeleteImage(ctx_, "p1", "img-1", &keep_and_force); },
       "keepSnapshots=false&force=true"},
      {"DeleteImage nothing set", [&] { return client_.DeleteImage(ctx_, "p1", "img-1", &no_delete_keys); }, ""},
      {"DeleteImageRecipe force=false", [&] { return client_.DeleteImageRecipe(ctx_, "p1", "irc-1", &force_false); }, "force=false"},
      {"DeleteImageRecipe force unset", [&] { return client_.DeleteImageRecipe(ctx_, "p1", "irc-1", &no_force); }, ""},
      {"ListImageRecipes", [&] { return client_.ListImageRecipes(ctx_, "p1"); }, ""},
      {"ListImageBuilds", [&] { return client_.ListImageBuilds(ctx_, "p1", "irc-1"); }, ""},
      {"ListAdminImages without region", [&] { return client_.ListAdminImages(ctx_, &admin); }, "scope=region&limit=3&page_token=n"},
      {"ListAdminImages without a record", [&] { return client_.ListAdminImages(ctx_, nullptr); }, ""},
      {"DeleteAdminImage keepSnapshots=false", [&] { return client_.DeleteAdminImage(ctx_, "img-1", &keep_false); }, "keepSnapshots=false"},
      {"ListBaseImages", [&] { return client_.ListBaseImages(ctx_); }, ""},
  };
  for (const auto& c : cases) {
    auto rsp = c.call();
    ASSERT_TRUE(rsp) << c.what << ": " << rsp.error().Text();
    EXPECT_EQ(Last().query, c.query) << c.what;
  }
}

// --- Request bodies ----------------------------------------------------------

TEST(ImagesModels, RequiredKeysAlwaysOptionalKeysOnlyWhenSet) {
  CreateVolumeRequest create_volume;
  CreateVolumeRequest create_volume_tags;
  create_volume_tags.Tags = Tags::Empty();
  AttachVolumeRequest attach;
  attach.InstanceId = "i-1";
  ImageShareRequest share_empty;
  share_empty.ProjectIds = List<std::string>::Empty();
  ImageDeprecateRequest deprecate_at;
  deprecate_at.DeprecateAt = *ParseTime("2025-01-02T03:04:05Z");
  ImportImageFromBucketRequest import_sha;
  import_sha.Source.Sha256 = "abc";
  ImageRecipeRequest recipe;
  recipe.Distribution = ImageRecipeDistribution{};
  recipe.Distribution->InstanceRefresh = ImageRecipeDistributionInstanceRefresh{};

  struct Case {
    const char* what;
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
    EXPECT_EQ(*c.encoded, c.want) << c.what;
  }
}

TEST_F(ImagesApi, JSONBodiesTravelAsJSON) {
  Answer(202, "application/json", "{}");
  ImageShareRequest share;
  ASSERT_TRUE(client_.ShareImageWithResponse(ctx_, "p1", "img-1", share));
  EXPECT_EQ(Last().Header("Content-Type"), "application/json");
  EXPECT_EQ(Last().body, R"({"projectIds":null})");
  EXPECT_EQ(Last().path, "/v1/projects/p1/compute/images/img-1/actions/share");
  ASSERT_TRUE(client_.DeprecateAdminImageWithResponse(ctx_, "img-1", ImageDeprecateRequest{}));
  EXPECT_EQ(Last().body, "{}");
  EXPECT_EQ(Last().Header("Content-Type"), "application/json");
}

TEST_F(ImagesApi, BodylessActionsSendNoBodyAndNoContentType) {
  Answer(200, "application/json", "{}");
  struct Case {
    const char* path;
    std::function<base::Result<base::http::Response>()> call;
  } cases[] = {
      {"/v1/projects/p1/compute/volumes/v1/actions/detach", [&] { return client_.DetachVolume(ctx_, "p1", "v1"); }},
      {"/v1/projects/p1/compute/volumes/v1/actions/recover", [&] { return client_.RecoverVolume(ctx_, "p1", "v1"); }},
      {"/v1/projects/p1/compute/images/i1/actions/disable", [&] { return client_.DisableImage(ctx_, "p1", "i1"); }},
      {"/v1/projects/p1/compute/images/i1/actions/enable", [&] { return client_.EnableImage(ctx_, "p1", "i1"); }},
      {"/v1/projects/p1/compute/images/i1/actions/publish", [&] { return client_.PublishImage(ctx_, "p1", "i1"); }},
      {"/v1/projects/p1/compute/images/i1/actions/undeprecate", [&] { return client_.UndeprecateImage(ctx_, "p1", "i1"); }},
      {"/v1/projects/p1/compute/images/i1/actions/unpublish", [&] { return client_.UnpublishImage(ctx_, "p1", "i1"); }},
      {"/v1/projects/p1/compute/image-recipes/r1/actions/build", [&] { return client_.BuildImageRecipe(ctx_, "p1", "r1"); }},
      {"/v1/projects/p1/compute/image-builds/b1/actions/cancel", [&] { return client_.CancelImageBuild(ctx_, "p1", "b1"); }},
      {"/v1/images/i1/actions/disable", [&] { return client_.DisableAdminImage(ctx_, "i1"); }},
      {"/v1/images/i1/actions/enable", [&] { return client_.EnableAdminImage(ctx_, "i1"); }},
      {"/v1/images/i1/actions/undeprecate", [&] { return client_.UndeprecateAdminImage(ctx_, "i1"); }},
  };
  for (const auto& c : cases) {
    auto rsp = c.call();
    ASSERT_TRUE(rsp) << c.path << ": " << rsp.error().Text();
    auto sent = Last();
    EXPECT_EQ(sent.method, "POST") << c.path;
    EXPECT_EQ(sent.path, c.path);
    EXPECT_EQ(sent.body, "") << c.path;
    EXPECT_EQ(sent.Header("Content-Type"), "") << c.path;
  }
}

// --- The raw upload ----------------------------------------------------------

TEST_F(ImagesApi, UploadSendsTheCallersBytesAndContentTypeAndNameAlways) {
  Answer(202, "application/json", R"({"id":"img-9","name":"disk"})");
  static constexpr char kImage[] = "QFI\xfb\x00\x00\x00\x03 raw";
  const std::string bytes(kImage, sizeof kImage - 1);
  UploadImageParams only_name;
  only_name.Name = "my disk";
  auto rsp = client_.UploadImageWithBodyWithResponse(ctx_, &only_name, "application/x-qcow2", base::http::BytesBody(bytes));
  ASSERT_TRUE(rsp) << rsp.error().Text();
  ASSERT_TRUE(rsp->JSON202);
  EXPECT_EQ(rsp->JSON202->Id, "img-9");
  auto sent = Last();
  EXPECT_EQ(sent.path, "/v1/images/upload");
  EXPECT_EQ(sent.query, "name=my+disk");
  EXPECT_EQ(sent.body, bytes);
  EXPECT_EQ(sent.Header("Content-Type"), "application/x-qcow2");

  UploadImageParams empty_name;
  ASSERT_TRUE(client_.UploadImageWithBody(ctx_, &empty_name, "application/octet-stream", base::http::BytesBody("x")));
  EXPECT_EQ(Last().query, "name=");
  EXPECT_EQ(Last().Header("Content-Type"), "application/octet-stream");

  ASSERT_TRUE(client_.UploadImageWithBody(ctx_, nullptr, "text/plain", base::http::BytesBody("x")));
  EXPECT_EQ(Last().query, "");
  EXPECT_EQ(Last().Header("Content-Type"), "text/plain");

  UploadImageParams all;
  all.Name = "n";
  all.DisplayName = "d";
  all.Description = "e";
  all.Format = UploadImageParamsFormat::kQcow2;
  all.Sha256 = "s";
  all.Architecture = UploadImageParamsArchitecture::kArm64;
  all.OsFamily = "linux";
  all.OsDistribution = "debian";
  all.OsVersion = "12";
  all.Scope = UploadImageParamsScope::kRegion;
  all.Region = "r1";
  all.StorageClass = "fast";
  ASSERT_TRUE(client_.UploadImageWithBody(ctx_, &all, "application/octet-stream", base::http::BytesBody("x")));
  EXPECT_EQ(Last().query,
            "name=n&displayName=d&description=e&format=qcow2&sha256=s&architecture=arm64&osFamily=linux&"
            "osDistribution=debian&osVersion=12&scope=region&region=r1&storageClass=fast");
}

// --- Which field each status fills --------------------------------------------

using areatest::kProblem;
constexpr const char* kVolume = R"({"id":"vol-1","sizeBytes":1073741824,"state":"available"})";

TEST_F(ImagesApi, EachDeclaredStatusFillsItsOwnField) {
  struct Case {
    const char* what;
    int status;
    const char* content_type;
    std::string body;
    std::function<std::string()> filled;  // the typed field set, "" for none
    const char* want;
  } cases[] = {
      {"GetVolume 404", 404, "application/problem+json", kProblem,
       [&] {
         auto r = client_.GetVolumeWithResponse(ctx_, "p1", "v1");
         EXPECT_EQ(r->StatusCode(), 404);
         return std::string(r->JSON200 ? "JSON200" : "") + (r->ApplicationproblemJSON404 ? "ApplicationproblemJSON404" : "");
       },
       "ApplicationproblemJSON404"},
      {"CreateVolume 404 undeclared", 404, "application/problem+json", kProblem,
       [&] {
         auto r = client_.CreateVolumeWithResponse(ctx_, "p1", CreateVolumeRequest{});
         return std::string(r->JSON202 ? "JSON202" : "") + (r->ApplicationproblemJSON400 ? "400" : "") +
                (r->ApplicationproblemJSON409 ? "409" : "");
       },
       ""},
      {"CreateVolume 400", 400, "application/problem+json", R"({"code":"INVALID_INPUT","status":400})",
       [&] {
         auto r = client_.CreateVolumeWithResponse(ctx_, "p1", CreateVolumeRequest{});
         return r->ApplicationproblemJSON400 ? r->ApplicationproblemJSON400->Code : std::string();
       },
       "INVALID_INPUT"},
      {"UpdateVolume 409 undeclared", 409, "application/problem+json", kProblem,
       [&] {
         auto r = client_.UpdateVolumeWithResponse(ctx_, "p1", "v1", UpdateVolumeRequest{});
         return std::string(r->JSON200 ? "JSON200" : "") + (r->ApplicationproblemJSON429 ? "429" : "");
       },
       ""},
      {"RecoverVolume 202", 202, "application/json", kVolume,
       [&] { return std::string(client_.RecoverVolumeWithResponse(ctx_, "p1", "v1")->JSON200 ? "JSON200" : ""); }, ""},
      {"RecoverVolume 200", 200, "application/json", kVolume,
       [&] { return std::string(client_.RecoverVolumeWithResponse(ctx_, "p1", "v1")->JSON200 ? "JSON200" : ""); }, "JSON200"},
      {"DeleteVolume 200", 200, "application/json", kVolume,
       [&] { return std::string(client_.DeleteVolumeWithResponse(ctx_, "p1", "v1")->JSON202 ? "JSON202" : ""); }, ""},
      {"DeleteVolume 202", 202, "application/json", kVolume,
       [&] { return std::string(client_.DeleteVolumeWithResponse(ctx_, "p1", "v1")->JSON202 ? "JSON202" : ""); }, "JSON202"},
      {"AttachVolume 409 hot plug", 409, "application/problem+json", R"({"code":"HOT_PLUG_NOT_SUPPORTED"})",
       [&] {
         auto r = client_.AttachVolumeWithResponse(ctx_, "p1", "v1", AttachVolumeRequest{});
         return r->ApplicationproblemJSON409 ? r->ApplicationproblemJSON409->Code : std::string();
       },
       "HOT_PLUG_NOT_SUPPORTED"},
      {"CreateVolumeFromSnapshot 202 is a Volume", 202, "application/json", kVolume,
       [&] {
         auto r = client_.CreateVolumeFromSnapshotWithResponse(ctx_, "p1", "s1", CreateVolumeFromSnapshotRequest{});
         return r->JSON202 ? std::to_string(r->JSON202->SizeBytes) + " " + r->JSON202->State.Value() : std::string();
       },
       "1073741824 available"},
      {"DeleteSnapshot 204", 204, "application/json", "",
       [&] { return std::string(client_.DeleteSnapshotWithResponse(ctx_, "p1", "s1")->JSON202 ? "JSON202" : ""); }, ""},
      {"GetSnapshot 404", 404, "application/problem+json", kProblem,
       [&] {
         auto r = client_.GetSnapshotWithResponse(ctx_, "p1", "s1");
         return std::string(r->JSON200 ? "JSON200" : "") + (r->ApplicationproblemJSON404 ? "ApplicationproblemJSON404" : "");
       },
       "ApplicationproblemJSON404"},
      {"CreateVolumeFromImage 202 is a Volume", 202, "application/json", kVolume,
       [&] {
         auto r = client_.CreateVolumeFromImageWithResponse(ctx_, "p1", "i1", CreateVolumeFromImageRequest{});
         return r->JSON202 ? r->JSON202->Id : std::string();
       },
       "vol-1"},
      {"CreateVolumeFromImage 409 pool mismatch", 409, "application/problem+json",
       R"({"code":"IMAGE_POOL_MISMATCH","status":409,"details":{"imagePools":["p-a","p-b"],"storageClass":"fast","other":1}})",
       [&] {
         auto r = client_.CreateVolumeFromImageWithResponse(ctx_, "p1", "i1", CreateVolumeFromImageRequest{});
         if (!r->ApplicationproblemJSON409 || !r->ApplicationproblemJSON409->Details) return std::string();
         const auto& d = *r->ApplicationproblemJSON409->Details;
         return r->ApplicationproblemJSON409->Code + " " + d.ImagePools.value_or(List<std::string>{}).at(1) + " " +
                d.StorageClass.value_or("");
       },
       "IMAGE_POOL_MISMATCH p-b fast"},
      {"UpdateImage 409 undeclared", 409, "application/problem+json", kProblem,
       [&] {
         auto r = client_.UpdateImageWithResponse(ctx_, "p1", "i1", UpdateImageRequest{});
         return std::string(r->JSON200 ? "JSON200" : "") + (r->ApplicationproblemJSON404 ? "404" : "");
       },
       ""},
      {"UnpublishImage 409 undeclared", 409, "application/problem+json", kProblem,
       [&] { return std::string(client_.UnpublishImageWithResponse(ctx_, "p1", "i1")->JSON200 ? "JSON200" : ""); }, ""},
      {"PublishImage 409", 409, "application/problem+json", kProblem,
       [&] {
         return std::string(client_.PublishImageWithResponse(ctx_, "p1", "i1")->ApplicationproblemJSON409 ? "409" : "");
       },
       "409"},
      {"PublishImage 202", 202, "application/json", R"({"id":"i1"})",
       [&] { return std::string(client_.PublishImageWithResponse(ctx_, "p1", "i1")->JSON200 ? "JSON200" : ""); }, ""},
      {"DeleteImage 200", 200, "application/json", R"({"id":"i1"})",
       [&] { return std::string(client_.DeleteImageWithResponse(ctx_, "p1", "i1", nullptr)->JSON202 ? "JSON202" : ""); }, ""},
      {"DeleteImage 202", 202, "application/json", R"({"id":"i1","state":"deleting"})",
       [&] {
         auto r = client_.DeleteImageWithResponse(ctx_, "p1", "i1", nullptr);
         return r->JSON202 ? r->JSON202->State.Value() : std::string();
       },
       "deleting"},
      {"CreateImageRecipe 201", 201, "application/json", R"({"id":"irc-1","buildCount":2})",
       [&] {
         auto r = client_.CreateImageRecipeWithResponse(ctx_, "p1", ImageRecipeRequest{});
         return r->JSON201 ? r->JSON201->Id : std::string();
       },
       "irc-1"},
      {"DeleteImageRecipe 204", 204, "application/json", "",
       [&] {
         auto r = client_.DeleteImageRecipeWithResponse(ctx_, "p1", "irc-1", nullptr);
         EXPECT_EQ(r->StatusCode(), 204);
         return std::string(r->ApplicationproblemJSON404 ? "404" : "") + (r->ApplicationproblemJSON409 ? "409" : "");
       },
       ""},
      {"DeleteImageRecipe 409", 409, "application/problem+json", kProblem,
       [&] {
         auto r = client_.DeleteImageRecipeWithResponse(ctx_, "p1", "irc-1", nullptr);
         return std::string(r->ApplicationproblemJSON409 ? "409" : "");
       },
       "409"},
      {"BuildImageRecipe 202 without json", 202, "text/plain", R"({"id":"ibd-1"})",
       [&] { return std::string(client_.BuildImageRecipeWithResponse(ctx_, "p1", "irc-1")->JSON202 ? "JSON202" : ""); }, ""},
      {"CancelImageBuild 202", 202, "application/json", R"({"id":"ibd-1","phase":"canceled"})",
       [&] {
         auto r = client_.CancelImageBuildWithResponse(ctx_, "p1", "ibd-1");
         return r->JSON202 ? r->JSON202->Phase.Value() : std::string();
       },
       "canceled"},
      {"UploadImage 413", 413, "application/problem+json", R"({"code":"TOO_LARGE","status":413})",
       [&] {
         UploadImageParams p;
         auto r = client_.UploadImageWithBodyWithResponse(ctx_, &p, "application/octet-stream", base::http::BytesBody("x"));
         return std::string(r->JSON202 ? "JSON202" : "") + (r->ApplicationproblemJSON413 ? r->ApplicationproblemJSON413->Code : "");
       },
       "TOO_LARGE"},
      {"UploadImage 507", 507, "application/problem+json", kProblem,
       [&] {
         auto r = client_.UploadImageWithBodyWithResponse(ctx_, nullptr, "application/octet-stream", base::http::BytesBody("x"));
         return std::string(r->ApplicationproblemJSON507 ? "507" : "");
       },
       "507"},
      {"DeleteAdminImage 204", 204, "application/json", "",
       [&] { return std::string(client_.DeleteAdminImageWithResponse(ctx_, "i1", nullptr)->JSON202 ? "JSON202" : ""); }, ""},
      {"AddBaseImages 202", 202, "application/json", R"({"items":[{"name":"debian-12","status":"importing"}]})",
       [&] {
         auto r = client_.AddBaseImagesWithResponse(ctx_, AddBaseImagesRequest{});
         return r->JSON202 ? r->JSON202->Items.at(0).Status.Value() : std::string();
       },
       "importing"},
      {"GetAdminImageNodeStatus 200", 200, "application/json", R"({"items":[{"nodeId":"n1","state":"staging"}]})",
       [&] {
         auto r = client_.GetAdminImageNodeStatusWithResponse(ctx_, "i1");
         return r->JSON200 ? r->JSON200->Items.at(0).NodeId : std::string();
       },
       "n1"},
  };
  for (const auto& c : cases) {
    Answer(c.status, c.content_type, c.body);
    EXPECT_EQ(c.filled(), c.want) << c.what;
  }
}

TEST_F(ImagesApi, ADeclaredBodyThatDoesNotDecodeFailsTheCall) {
  struct Case {
    const char* what;
    const char* body;
  } cases[] = {
      {"fractional sizeBytes", R"({"sizeBytes":1.5})"},
      {"createdAt not RFC 3339", R"({"createdAt":"yesterday"})"},
  };
  for (const auto& c : cases) {
    Answer(200, "application/json", c.body);
    auto r = client_.GetVolumeWithResponse(ctx_, "p1", "v1");
    EXPECT_FALSE(r) << c.what;
  }
}

// --- Decoding ----------------------------------------------------------------

TEST(ImagesModels, AbsentOptionalsStayUnsetAndUnknownEnumValuesPassThrough) {
  auto v = DecodeJSONBody<Volume>(R"({"id":"vol-1","state":"teleporting","driver":"zfs"})");
  ASSERT_TRUE(v) << v.error().Text();
  EXPECT_FALSE(v->AttachmentMode);
  EXPECT_FALSE(v->IopsLimit);
  EXPECT_FALSE(v->DeletedAt);
  EXPECT_EQ(v->SizeBytes, 0);
  EXPECT_EQ(v->State.Value(), "teleporting");
  EXPECT_FALSE(v->State.Valid());
  ASSERT_TRUE(v->Driver);
  EXPECT_EQ(v->Driver->Value(), "zfs");
  auto none = DecodeJSONBody<Volume>("{}");
  ASSERT_TRUE(none);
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
  EXPECT_EQ(recipe->Output, ImageRecipeOutput{});
  EXPECT_FALSE(recipe->OwnedBy);

  auto base_image = DecodeJSONBody<BaseImage>(R"({"name":"b","architecture":"arm64"})");
  ASSERT_TRUE(base_image);
  EXPECT_EQ(base_image->SizeBytes, 0);
  EXPECT_FALSE(base_image->ImageId);
  EXPECT_FALSE(base_image->ImageState);
  EXPECT_EQ(base_image->Architecture.Value(), "arm64");
  EXPECT_FALSE(base_image->Architecture.Valid());

  auto entry = DecodeJSONBody<ImageCatalogEntry>(R"({"agentActivation":"manual"})");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->AgentActivation->Value(), "manual");
}

TEST(ImagesModels, EnumerationsKeepTheirValuesInOrder) {
  EXPECT_TRUE(VolumeState(VolumeState::kSnapshotting).Valid());
  EXPECT_TRUE(VolumeAttachmentMode("rwx").Valid());
  EXPECT_TRUE(AttachVolumeRequestMode("rwx").Valid());
  EXPECT_TRUE(ImageBuildPhase(ImageBuildPhase::kDistributing).Valid());
  EXPECT_TRUE(BaseImageStatus(BaseImageStatus::kNameTaken).Valid());
  EXPECT_EQ(std::string(BaseImageStatus::kNameTaken), "nameTaken");
  EXPECT_EQ(std::string(ImageBuildStepResultKind::kRunCommand), "runCommand");
  EXPECT_FALSE(ImportImageRequestScope("project").Valid());
  EXPECT_TRUE(ListAdminImagesParamsScope("project").Valid());
}

}  // namespace
}  // namespace gen

// The volume, snapshot, image, image recipe and image catalog requests
// (api/openapi/images.yaml) as they reach the fake platform over loopback
// HTTP: query keys and their order, JSON bodies, the operations sent without
// a body, and the raw upload.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/gen/images.gen.h"
#include "api/gen/client.gen.h"
#include "api/tests/area_fixtures.h"
#include "api/tests/images_fixture.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen {
namespace {

// --- Query strings -----------------------------------------------------------

using areatest::ImagesApi;

// Sends requests through the generated client and then reads back, with Last(), what the fake
// platform received: path, query, headers and body. Each test first sets one harmless answer that
// serves the calls after it, because here only the outgoing side matters. Parameter records
// distinguish a key that is unset from one set to zero, false or empty, and the tests pin down
// that difference along with the key order. Last() describes the latest request only, so it must
// be read before the next call is made.
TEST_F(ImagesApi, QueryKeysInDeclarationOrderOnlyWhenSet) {
  Answer(200, "application/json", "{}");
  ListVolumesParams no_volume_keys;
  // Zero and the empty string are set values, so both keys are sent, as "limit=0&page_token=". In
  // the record above nothing is assigned and the query is empty.
  ListVolumesParams zero_and_empty;
  zero_and_empty.Limit = 0;
  zero_and_empty.PageToken = "";
  ListVolumesParams page;
  page.Limit = 25;
  // Holds characters that would break a query if sent as they are: the space becomes "+", "/"
  // becomes "%2F" and "&" becomes "%26", giving "a+b%2Fc%26d".
  page.PageToken = "a b/c&d";
  ListSnapshotsParams snapshots;
  // The keys are assigned in the reverse of the order expected on the wire, so the query cannot
  // depend on the order of assignment.
  snapshots.PageToken = "t";
  snapshots.Limit = 10;
  snapshots.SourceVolumeId = "vol-1";
  ListImagesParams all_images;
  all_images.Owner = ListImagesParamsOwner::kSelf;
  all_images.Name = "web";
  all_images.Distribution = "ubuntu";
  all_images.Tag = "env=prod";
  // An explicit false is still sent, as "include-deprecated=false"; only an unset optional is left
  // out.
  all_images.IncludeDeprecated = false;
  all_images.Sort = ListImagesParamsSort::kLastLaunchedAt;
  all_images.Scope = ListImagesParamsScope::kGlobal;
  all_images.Limit = 5;
  all_images.PageToken = "p";
  ListImagesParams no_image_keys;
  DeleteImageParams keep_and_force;
  // Force is assigned first, yet keepSnapshots has to come first in the query.
  keep_and_force.Force = true;
  keep_and_force.KeepSnapshots = false;
  DeleteImageParams no_delete_keys;
  DeleteImageRecipeParams force_false;
  force_false.Force = false;
  DeleteImageRecipeParams no_force;
  ListAdminImagesParams admin;
  // Region is left unset between keys that are set, and the query must close the gap without an
  // empty "region=".
  admin.Scope = ListAdminImagesParamsScope::kRegion;
  admin.Limit = 3;
  admin.PageToken = "n";
  DeleteAdminImageParams keep_false;
  keep_false.KeepSnapshots = false;

  struct Case {
    const char* what;
    // The calls used here return the raw HTTP response, so the "{}" answer need not suit each
    // operation's record. The lambdas hold references to the parameter records above, which must
    // outlive the loop.
    std::function<base::Result<base::http::Response>()> call;
    // The expected text is the still encoded query, without a leading question mark.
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
    // Stops the test when a call fails, because Last() could then describe an earlier request and
    // the comparison below would mislead.
    ASSERT_TRUE(rsp) << c.what << ": " << rsp.error().Text();
    EXPECT_EQ(Last().query, c.query) << c.what;
  }
}

// --- Request bodies ----------------------------------------------------------

TEST_F(ImagesApi, JSONBodiesTravelAsJSON) {
  Answer(202, "application/json", "{}");
  ImageShareRequest share;
  ASSERT_TRUE(client_.ShareImageWithResponse(ctx_, "p1", "img-1", share));
  EXPECT_EQ(Last().Header("Content-Type"), "application/json");
  // The project list was never assigned, but its key is required, so it goes out as null instead
  // of being left out.
  EXPECT_EQ(Last().body, R"({"projectIds":null})");
  EXPECT_EQ(Last().path, "/v1/projects/p1/compute/images/img-1/actions/share");
  ASSERT_TRUE(client_.DeprecateAdminImageWithResponse(ctx_, "img-1", ImageDeprecateRequest{}));
  // With every optional key unset the body is still "{}" and still carries a JSON content type.
  // That sets it apart from the operations without a body, which send neither.
  EXPECT_EQ(Last().body, "{}");
  EXPECT_EQ(Last().Header("Content-Type"), "application/json");
}

// Checks that a POST without a request body has an empty body and no Content-Type, for project
// paths and for the /v1/images paths alike. The expected path also serves as the label of a
// failing row.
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
    // Reads the recorded request once, so that the four checks below all look at the same one.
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
  // The length is passed explicitly because the data contains zero bytes; built from the pointer
  // alone, the string would end after 4 bytes. The array has 13 elements, and taking one off for
  // the terminator leaves 12.
  const std::string bytes(kImage, sizeof kImage - 1);
  UploadImageParams only_name;
  only_name.Name = "my disk";
  // The content type is the caller's own and must reach the platform unchanged, not replaced by a
  // default.
  auto rsp = client_.UploadImageWithBodyWithResponse(ctx_, &only_name, "application/x-qcow2", base::http::BytesBody(bytes));
  ASSERT_TRUE(rsp) << rsp.error().Text();
  ASSERT_TRUE(rsp->JSON202);
  EXPECT_EQ(rsp->JSON202->Id, "img-9");
  auto sent = Last();
  EXPECT_EQ(sent.path, "/v1/images/upload");
  EXPECT_EQ(sent.query, "name=my+disk");
  // Compares the whole byte string, including the zero bytes in the middle, so a truncated upload
  // would fail here.
  EXPECT_EQ(sent.body, bytes);
  EXPECT_EQ(sent.Header("Content-Type"), "application/x-qcow2");

  // Name is not assigned, yet the query is "name=": in this record it is sent whether or not it
  // was given a value, unlike the optional keys.
  UploadImageParams empty_name;
  ASSERT_TRUE(client_.UploadImageWithBody(ctx_, &empty_name, "application/octet-stream", base::http::BytesBody("x")));
  EXPECT_EQ(Last().query, "name=");
  EXPECT_EQ(Last().Header("Content-Type"), "application/octet-stream");

  // Without a record there is nothing to take a name from, so even the name key is absent.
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
  // All twelve keys are set, so this fixes their full order and the wire spelling of the
  // enumeration values, such as "qcow2" and "arm64". The two literals join into one string.
  EXPECT_EQ(Last().query,
            "name=n&displayName=d&description=e&format=qcow2&sha256=s&architecture=arm64&osFamily=linux&"
            "osDistribution=debian&osVersion=12&scope=region&region=r1&storageClass=fast");
}

}  // namespace
}  // namespace gen

// What the volume, snapshot, image, image recipe and image catalog
// operations (api/openapi/images.yaml) make of the fake platform's answers
// over loopback HTTP: which typed field each declared status fills, and a
// declared body that does not decode.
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

// --- Which field each status fills --------------------------------------------

using areatest::ImagesApi;
using areatest::kProblem;
// Installs one canned answer at a time on the fake platform, makes one generated client call and
// compares what the typed response holds with what that status should fill. The cases sit in local
// tables, and a loop sets the answer before it makes the call, so building a table sends nothing.
// A status without a field of its own leaves the inspected fields empty and is still a successful
// call, while a 200 whose body has a bad value makes the call itself fail. Both tests go through
// the fixture's client_ and ctx_, and the answer set last stays in force until the next Answer().
constexpr const char* kVolume = R"({"id":"vol-1","sizeBytes":1073741824,"state":"available"})";

// Several rows come in pairs that differ only in status, which shows that the status picks the
// field and the body does not. With the same volume JSON, RecoverVolume answered 202 yields "" and
// answered 200 yields "JSON200".
TEST_F(ImagesApi, EachDeclaredStatusFillsItsOwnField) {
  struct Case {
    const char* what;
    int status;
    const char* content_type;
    std::string body;
    // Some rows return a value read out of the field instead of its name, which also proves that
    // the body was decoded into the right record. The lambdas capture by reference and must run
    // inside this test.
    std::function<std::string()> filled;  // the typed field set, "" for none
    const char* want;
  } cases[] = {
      {"GetVolume 404", 404, "application/problem+json", kProblem,
       [&] {
         auto r = client_.GetVolumeWithResponse(ctx_, "p1", "v1");
         EXPECT_EQ(r->StatusCode(), 404);
         // The names are concatenated, so a response that wrongly filled both fields would give
         // "JSON200ApplicationproblemJSON404" and miss the expected text.
         return std::string(r->JSON200 ? "JSON200" : "") + (r->ApplicationproblemJSON404 ? "ApplicationproblemJSON404" : "");
       },
       "ApplicationproblemJSON404"},
      {"CreateVolume 404 undeclared", 404, "application/problem+json", kProblem,
       [&] {
         auto r = client_.CreateVolumeWithResponse(ctx_, "p1", CreateVolumeRequest{});
         // The 404 problem must not land in a neighbouring error field either, so the success
         // field and two error fields are read together and all have to be empty.
         return std::string(r->JSON202 ? "JSON202" : "") + (r->ApplicationproblemJSON400 ? "400" : "") +
                (r->ApplicationproblemJSON409 ? "409" : "");
       },
       ""},
      {"CreateVolume 400", 400, "application/problem+json", R"({"code":"INVALID_INPUT","status":400})",
       [&] {
         auto r = client_.CreateVolumeWithResponse(ctx_, "p1", CreateVolumeRequest{});
         // An unset field gives an empty string, so a missing 400 shows up as a mismatch with
         // INVALID_INPUT and the optional is not dereferenced.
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
         // The body carries a code and nothing else, so this row also shows that a problem decodes
         // when its other keys are absent.
         return r->ApplicationproblemJSON409 ? r->ApplicationproblemJSON409->Code : std::string();
       },
       "HOT_PLUG_NOT_SUPPORTED"},
      {"CreateVolumeFromSnapshot 202 is a Volume", 202, "application/json", kVolume,
       [&] {
         auto r = client_.CreateVolumeFromSnapshotWithResponse(ctx_, "p1", "s1", CreateVolumeFromSnapshotRequest{});
         // Joining the size and the state checks two kinds of member at once: the number
         // 1073741824 from kVolume and the enumeration value "available" give "1073741824
         // available".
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
         // Both the problem and its Details are optional, and both must be present before the
         // reference below is bound.
         if (!r->ApplicationproblemJSON409 || !r->ApplicationproblemJSON409->Details) return std::string();
         const auto& d = *r->ApplicationproblemJSON409->Details;
         // Index 1 picks "p-b" out of ["p-a","p-b"], so the list must keep its length and order.
         // The extra key "other" in the details must not stop the decoding.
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
         // Only id and state are in the body, and the state comes back as the text that was sent,
         // "deleting".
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
         // Both fields read below are expected to be empty, which alone would not tell a 204 from
         // another status. This check proves that the 204 arrived and that its empty body,
         // although labelled JSON, was no error.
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
         // The record has no key set, whereas the 507 row passes no record at all; the answer is
         // typed the same way in both cases. One byte is enough as upload, because the answer does
         // not depend on what is sent.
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
         // The status sits inside a list element, so this reaches through the response, its list
         // and the first item to read "importing".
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
    // The answer has to be in place before filled() runs, since the lambda makes its request at
    // once and would otherwise see the previous row's answer.
    Answer(c.status, c.content_type, c.body);
    // The left side is a std::string, so the text is compared and not the pointer. A mismatch does
    // not stop the loop, and the label tells which row failed.
    EXPECT_EQ(c.filled(), c.want) << c.what;
  }
}

// Uses a 200 with a JSON content type, so that the body's value is the only thing wrong. Unlike an
// undeclared status, which gives a response with empty fields, this gives no response at all.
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
    // A false result means the call returned an error: 1.5 does not fit an integer size, and
    // "yesterday" is not a timestamp. Neither may be rounded or quietly dropped.
    EXPECT_FALSE(r) << c.what;
  }
}

}  // namespace
}  // namespace gen

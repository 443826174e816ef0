// What the compute API makes of the fake platform's answers over loopback
// HTTP: which typed field each declared status fills, and the image pool
// mismatch with its details.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/gen/compute.gen.h"
#include "api/gen/client.gen.h"
#include "api/gen/request.h"
#include "api/tests/area_fixtures.h"
#include "api/tests/compute_fixture.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen {
namespace {

// --- Over the wire -------------------------------------------------------------

using areatest::ComputeOverHTTP;

// Which typed field each answer fills: the declared status with a JSON
// content type, and nothing else.
TEST_F(ComputeOverHTTP, EachDeclaredStatusFillsItsOwnField) {
  // The one problem body with details. Its status matches the 409 it is sent with, and nodeId sits
  // among the details as a key with no typed member, so this row also shows that an extra key does
  // not stop the field from being filled.
  const std::string problem409 =
      R"({"code":"IMAGE_POOL_MISMATCH","status":409,"title":"Conflict","type":"about:blank","requestId":"r1",)"
      R"("details":{"imageId":"img-1","imagePools":["rbd-a"],"storageClass":"fast","storageClasses":["std"],"nodeId":"n9"}})";
  // Shared by rows that answer 404, 409, 422 and 503, although the body says 404 throughout. The
  // field is picked by the HTTP status, not by this number: sent with 422, it has to land in
  // ApplicationproblemJSON422.
  const std::string plain_problem = R"({"code":"NOT_FOUND","status":404,"title":"Not Found","type":"about:blank"})";
  // Well-formed on purpose, because it is also sent as text/plain. There the field must stay empty
  // on account of the content type, not because the text could not be parsed.
  const std::string instance = R"({"id":"i-1","state":"running","vcpus":2,"memoryBytes":1024})";
  const std::string migration = R"({"id":"m-1","instanceId":"i-1","state":"streaming","targetNodeId":"n2"})";

// Pairs a field's name with whether it was filled. The name comes from stringizing the macro
// argument, so it must match the expected name at the end of a row letter for letter: FIELD(r,
// JSON202) gives {"JSON202", true} when that field holds a value.
#define FIELD(r, f) std::pair<std::string, bool>(#f, (r)->f.has_value())
  using Fields = std::vector<std::pair<std::string, bool>>;
  // A row reads: label, status, content type and body of the answer, the call to make, and the
  // name of the field expected to be filled. An empty name means that none of the fields the row
  // lists may be filled. A row checks just the fields it lists, so a new field has to be added to
  // the list to be covered.
  ExpectFilled({
      {"launch accepted", 202, "application/json", instance,
       [&]() -> base::Result<Fields> {
         // The request is left empty because the answer is fixed by the row and does not depend on
         // what is sent.
         auto r = client_.CreateInstanceWithResponse(ctx_, "p1", {});
         // A failed call goes back as an error. Without this, a transport or decoding failure
         // would be dereferenced as if it were a response, and could not be told from an answer
         // that fills nothing.
         if (!r) return std::unexpected(r.error());
         // Lists the success field and five problem fields, so the row also fails if a 202 leaks
         // into one of the error fields.
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON409),
                       FIELD(r, ApplicationproblemJSON422), FIELD(r, ApplicationproblemJSON429),
                       FIELD(r, ApplicationproblemJSON503)};
       },
       "JSON202"},
      {"launch accepted without JSON", 202, "text/plain", instance,
       [&]() -> base::Result<Fields> {
         auto r = client_.CreateInstanceWithResponse(ctx_, "p1", {});
         if (!r) return std::unexpected(r.error());
         // Same status and same bytes as the row before, with only the content type changed, so
         // the difference in outcome can come from nothing else.
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON409)};
       },
       ""},
      {"launch refused by the storage class", 409, "application/problem+json", problem409,
       [&]() -> base::Result<Fields> {
         auto r = client_.CreateInstanceWithResponse(ctx_, "p1", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON409)};
       },
       "ApplicationproblemJSON409"},
      {"launch unprocessable", 422, "application/problem+json", plain_problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.CreateInstanceWithResponse(ctx_, "p1", {});
         if (!r) return std::unexpected(r.error());
         // Lists 409 next to 422, since both carry problem bodies and a mix-up between the two
         // would otherwise go unnoticed.
         return Fields{FIELD(r, ApplicationproblemJSON409), FIELD(r, ApplicationproblemJSON422)};
       },
       "ApplicationproblemJSON422"},
      {"instance missing", 404, "application/problem+json", plain_problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.GetInstanceWithResponse(ctx_, "p1", "i-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON404)};
       },
       "ApplicationproblemJSON404"},
      {"instance missing, plain text", 404, "text/plain", "not found",
       [&]() -> base::Result<Fields> {
         auto r = client_.GetInstanceWithResponse(ctx_, "p1", "i-1");
         if (!r) return std::unexpected(r.error());
         // The body "not found" is not JSON. Were it parsed because of the status alone, the call
         // would end in an error; instead it succeeds with both fields empty.
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON404)};
       },
       ""},
      {"capture conflict is a plain problem", 409, "application/problem+json", plain_problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.CreateImageFromInstanceWithResponse(ctx_, "p1", "i-1", {});
         if (!r) return std::unexpected(r.error());
         // The body has no details here, unlike the launch conflict, and still fills the 409
         // field.
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON409)};
       },
       "ApplicationproblemJSON409"},
      {"reboot declares no error", 404, "application/problem+json", plain_problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.RebootInstanceWithResponse(ctx_, "p1", "i-1");
         if (!r) return std::unexpected(r.error());
         // JSON202 is the one field to look at: a problem document with a status this call does
         // not declare leaves it empty, and the call itself still succeeds.
         return Fields{FIELD(r, JSON202)};
       },
       ""},
      {"terminate 404 is undeclared", 404, "application/problem+json", plain_problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.TerminateInstanceWithResponse(ctx_, "p1", "i-1");
         if (!r) return std::unexpected(r.error());
         // The 409 field is listed to show that an undeclared 404 does not slip into the nearest
         // declared problem field.
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON409)};
       },
       ""},
      {"migration accepted", 202, "application/json", migration,
       [&]() -> base::Result<Fields> {
         auto r = client_.MigrateInstanceWithResponse(ctx_, "p1", "i-1", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON409)};
       },
       "JSON202"},
      {"console opened", 201, "application/json", R"({"kind":"serial","token":"t","url":"wss://c"})",
       [&]() -> base::Result<Fields> {
         auto r = client_.OpenSerialConsoleWithResponse(ctx_, "p1", "i-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON201), FIELD(r, ApplicationproblemJSON404), FIELD(r, ApplicationproblemJSON503)};
       },
       "JSON201"},
      {"console answered 200", 200, "application/json", R"({"kind":"serial"})",
       [&]() -> base::Result<Fields> {
         auto r = client_.OpenSerialConsoleWithResponse(ctx_, "p1", "i-1");
         if (!r) return std::unexpected(r.error());
         // Success is declared as 201 for this call, so a 200 with valid JSON leaves the field
         // empty. The match is on the exact status, not on the 2xx range.
         return Fields{FIELD(r, JSON201)};
       },
       ""},
      {"start conflict as text", 409, "text/plain", "conflict",
       [&]() -> base::Result<Fields> {
         auto r = client_.StartInstanceWithResponse(ctx_, "p1", "i-1", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON409)};
       },
       ""},
      {"start unavailable", 503, "application/problem+json", plain_problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.StartInstanceWithResponse(ctx_, "p1", "i-1", {});
         if (!r) return std::unexpected(r.error());
         // The 429 field is listed as the neighbour a wrong status match would most easily hit;
         // the 404 inside the body plays no part.
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON429), FIELD(r, ApplicationproblemJSON503)};
       },
       "ApplicationproblemJSON503"},
      {"user data read", 200, "text/plain", "#cloud-config\n",
       [&]() -> base::Result<Fields> {
         auto r = client_.GetInstanceUserDataWithResponse(ctx_, "p1", "i-1");
         if (!r) return std::unexpected(r.error());
         // The successful answer is plain text, so there is no JSON success field to list and the
         // row only makes sure the problem field stays empty.
         return Fields{FIELD(r, ApplicationproblemJSON404)};
       },
       ""},
      {"user data of a missing instance", 404, "application/problem+json", plain_problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.GetInstanceUserDataWithResponse(ctx_, "p1", "i-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, ApplicationproblemJSON404)};
       },
       "ApplicationproblemJSON404"},
      {"user data replaced", 200, "application/json", instance,
       [&]() -> base::Result<Fields> {
         // The first member of File is the content and the second its name, so this sends the text
         // "x" without a name. The request is text while the answer is JSON, and the two content
         // types are independent of each other.
         auto r = client_.ModifyInstanceUserDataWithTextBodyWithResponse(ctx_, "p1", "i-1", File{"x", ""});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON409)};
       },
       "JSON200"},
      {"session closed", 204, "", "",
       [&]() -> base::Result<Fields> {
         auto r = client_.CloseInstanceSessionWithResponse(ctx_, "p1", "i-1", "s-1");
         if (!r) return std::unexpected(r.error());
         // A 204 comes with neither content type nor body, and this must count as a success with
         // no problem field filled rather than as a decoding error.
         return Fields{FIELD(r, ApplicationproblemJSON403), FIELD(r, ApplicationproblemJSON404)};
       },
       ""},
      {"session opened", 201, "application/json", R"({"sessionId":"s-1","kind":"shell","state":"pending"})",
       [&]() -> base::Result<Fields> {
         auto r = client_.StartInstanceSessionWithResponse(ctx_, "p1", "i-1", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON201), FIELD(r, ApplicationproblemJSON409)};
       },
       "JSON201"},
      {"session answered 200", 200, "application/json", R"({"sessionId":"s-1"})",
       [&]() -> base::Result<Fields> {
         auto r = client_.StartInstanceSessionWithResponse(ctx_, "p1", "i-1", {});
         if (!r) return std::unexpected(r.error());
         // As with the console, 200 is not taken for the declared 201.
         return Fields{FIELD(r, JSON201)};
       },
       ""},
      {"key pair deleted", 204, "", "",
       [&]() -> base::Result<Fields> {
         auto r = client_.DeleteKeyPairWithResponse(ctx_, "p1", "kp-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, ApplicationproblemJSON404)};
       },
       ""},
      {"placement group missing", 404, "application/problem+json", plain_problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.GetPlacementGroupWithResponse(ctx_, "p1", "pg-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON404)};
       },
       "ApplicationproblemJSON404"},
      {"CA settings declare no 404", 404, "application/problem+json", plain_problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.GetSSHCAConfigWithResponse(ctx_, "p1");
         if (!r) return std::unexpected(r.error());
         // The 403 field is the declared problem here; a 404 must not fill it.
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON403)};
       },
       ""},
      {"rotation of a missing CA", 404, "application/problem+json", plain_problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.RotateSSHCAKeyWithResponse(ctx_, "p1", {});
         if (!r) return std::unexpected(r.error());
         // Gets the very answer that filled nothing for the CA settings. This call declares 404,
         // so the outcome depends on the operation as well as on the answer.
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON403), FIELD(r, ApplicationproblemJSON404)};
       },
       "ApplicationproblemJSON404"},
  });
#undef FIELD
}

// Follows one conflict from the wire into the typed problem, then two edge cases: a response
// parsed directly without going over HTTP, and details whose JSON kind does not fit. The raw body
// remains the place to find keys the typed details have no member for.
TEST_F(ComputeOverHTTP, ThePoolMismatchKeepsItsDetailsAndDropsTheRest) {
  Answer(409, "application/problem+json",
         R"({"code":"IMAGE_POOL_MISMATCH","status":409,"title":"Conflict","type":"about:blank",)"
         R"("details":{"imageId":"img-1","imagePools":["rbd-a","rbd-b"],"storageClass":"fast","copyRefusal":"full",)"
         R"("nodeId":"n9"}})");
  // Answer has to come before the call, as it sets what the fake replies with.
  auto rsp = client_.CreateInstanceWithResponse(ctx_, "p1", {});
  ASSERT_TRUE(rsp) << rsp.error().Text();
  EXPECT_EQ(rsp->StatusCode(), 409);
  // Stops the test here if the field is empty, because the next line dereferences it. The same
  // holds for Details below.
  ASSERT_TRUE(rsp->ApplicationproblemJSON409);
  const auto& p = *rsp->ApplicationproblemJSON409;
  EXPECT_EQ(p.Code, "IMAGE_POOL_MISMATCH");
  ASSERT_TRUE(p.Details);
  EXPECT_EQ(p.Details->ImageId, "img-1");
  // Compares the list in order, so both the values and their sequence have to survive decoding.
  EXPECT_EQ(p.Details->ImagePools, (List<std::string>{"rbd-a", "rbd-b"}));
  EXPECT_EQ(p.Details->CopyRefusal, "full");
  // storageClasses is missing from this body, and a missing list must read as unset instead of as
  // something the platform sent.
  EXPECT_FALSE(p.Details->StorageClasses);
  EXPECT_NE(rsp->Body.find("\"nodeId\":\"n9\""), std::string::npos);  // Body keeps the whole answer

  // A body without requestId (the fake always adds one) leaves it empty.
  base::http::Response bare;
  // Built by hand and given straight to the parser, because an answer sent through the fake would
  // gain a requestId and the empty case could not be reached.
  bare.status_code = 409;
  bare.status = "409 Conflict";
  // Needed for the parser to fill the field at all: a 409 with another content type leaves it
  // empty, as the text/plain rows above show.
  bare.header.Set("Content-Type", "application/problem+json");
  // Another conflict code whose details share no key with the pool mismatch. The key group is
  // dropped and no member is set, so the details compare equal to a default-built value.
  bare.body = R"({"code":"PLACEMENT_GROUP_AT_CAPACITY","status":409,"details":{"group":"pg-1"}})";
  // The parser takes over the response, so bare must not be read after this line.
  auto parsed = ParseCreateInstanceResponse(std::move(bare));
  ASSERT_TRUE(parsed) << parsed.error().Text();
  ASSERT_TRUE(parsed->ApplicationproblemJSON409);
  EXPECT_EQ(parsed->ApplicationproblemJSON409->RequestId, "");
  EXPECT_EQ(parsed->ApplicationproblemJSON409->Details, ImagePoolMismatchDetails{});

  // imagePools as one string is the wrong kind: the typed call fails.
  Answer(409, "application/problem+json", R"({"code":"IMAGE_POOL_MISMATCH","details":{"imagePools":"rbd-a"}})");
  // A mismatch in kind does not just leave the field empty. The whole call turns into an error, so
  // a caller gets no status or body from it either.
  auto wrong = client_.CreateInstanceWithResponse(ctx_, "p1", {});
  ASSERT_FALSE(wrong);
  // The prefix shows that the failure arose while decoding the JSON, not while sending the request
  // or receiving the answer.
  EXPECT_TRUE(wrong.error().Text().starts_with("json: ")) << wrong.error().Text();
}

}  // namespace
}  // namespace gen

// Which typed field each declared status of the storage API
// (api/openapi/storage.yaml) fills, over loopback HTTP against the fake
// platform.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "api/gen/storage.gen.h"
#include "api/gen/client.gen.h"
#include "api/tests/area_fixtures.h"
#include "api/tests/storage_fixture.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen {
namespace {

// --- Over the wire -----------------------------------------------------------

using areatest::StorageOverHTTP;

// Which typed field each answer fills: the first declared status equal to the
// answer's, with "json" (case-sensitive) in its content type; nothing else.
TEST_F(StorageOverHTTP, EachDeclaredStatusFillsItsOwnField) {
  // One problem document serves for every error row, whatever its status. Its own status member
  // always says 409, so a row such as the 404 of a class delete also shows that the field is
  // picked by the HTTP status and not by what the body says.
  const std::string problem = R"({"code":"CONFLICT","status":409,"title":"Conflict","type":"about:blank","requestId":"r"})";
  const std::string klass = R"({"name":"fast","driver":"ceph-rbd","pool":"rbd","state":"active"})";
  const std::string pool = R"({"id":"sp-1","name":"p","driver":"lvm-thin","state":"healthy","devicePaths":["/dev/sdb"]})";
  // The answer to a pool operation that was queued. It goes with the 202 rows of pool create,
  // extend and delete, while the pool document above goes with those finished at once.
  const std::string intent = R"({"id":"nsi-1","nodeId":"n1","op":"create-pool","state":"pending","actor":"u"})";
  // Shared by the bootstrap and gateway rows. It is the same valid document in the rows that
  // expect no field, so an empty field there comes from the status or the content type and not
  // from a body that can't be read.
  const std::string view = R"({"exists":true,"configured":true,"bootstrapFailed":false})";
  const std::string upgrade = R"({"inProgress":true,"targetImage":"quay.io/ceph/ceph:v19"})";
  const std::string osd = R"({"id":3,"host":"ceph-1","in":true,"up":true})";
  const std::string ceph_pool = R"({"name":"rbd","size":3,"minSize":2,"failureDomain":"host","system":false})";

// Pairs the field's name as text with whether it is filled. The text comes from the same token as
// the member access, so a misspelt field does not compile, and the expected name at the end of a
// row must be spelt exactly like the member.
#define FIELD(r, f) std::pair<std::string, bool>(#f, (r)->f.has_value())
  using Fields = std::vector<std::pair<std::string, bool>>;
  // Each row gives a name, the status, content type and body to answer with, the call to make, and
  // the one field expected to be filled, with "" for none. The lambdas turn the different response
  // types into one list of fields. A field that a lambda does not list is not looked at, so a new
  // status needs its field added here.
  ExpectFilled({
      {"class created", 201, "application/json", klass,
       [&]() -> base::Result<Fields> {
         // The request is left at its defaults because the row is about the answer, which does not
         // depend on what was sent.
         auto r = client_.CreateStorageClassWithResponse(ctx_, {});
         // A failed call has no response to read fields from, so the error is handed on in place
         // of the list. Each lambda does this before its first FIELD.
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON201), FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON403),
                       FIELD(r, ApplicationproblemJSON409)};
       },
       "JSON201"},
      {"class answered 200", 200, "application/json", klass,
       [&]() -> base::Result<Fields> {
         auto r = client_.CreateStorageClassWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         // The body is a valid class and the status a success, but create expects 201. A 200 is
         // not treated as near enough, so JSON201 stays empty.
         return Fields{FIELD(r, JSON201)};
       },
       ""},
      {"class missing as text", 404, "text/plain", "no such class",
       [&]() -> base::Result<Fields> {
         auto r = client_.GetStorageClassWithResponse(ctx_, "fast");
         if (!r) return std::unexpected(r.error());
         // The status 404 has a field of its own, but "text/plain" does not contain "json", so the
         // text is not put into it.
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON404)};
       },
       ""},
      {"class delete missing", 404, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.DeleteStorageClassWithResponse(ctx_, "fast");
         if (!r) return std::unexpected(r.error());
         // The type "application/problem+json" contains "json" and so passes the same test as
         // plain JSON. Of the three statuses listed, the one answered decides the field.
         return Fields{FIELD(r, ApplicationproblemJSON403), FIELD(r, ApplicationproblemJSON404),
                       FIELD(r, ApplicationproblemJSON409)};
       },
       "ApplicationproblemJSON404"},
      {"class update conflict", 409, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.UpdateStorageClassWithResponse(ctx_, "fast", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON404), FIELD(r, ApplicationproblemJSON409)};
       },
       "ApplicationproblemJSON409"},
      {"pool created at once", 201, "application/json", pool,
       [&]() -> base::Result<Fields> {
         auto r = client_.CreateStoragePoolWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         // Creating a pool has two successful outcomes with different documents: 201 carries the
         // pool itself and 202 an intent to follow. A caller has to look at both fields, and this
         // row and the next check that each status fills its own.
         return Fields{FIELD(r, JSON201), FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON400),
                       FIELD(r, ApplicationproblemJSON409)};
       },
       "JSON201"},
      {"pool create queued", 202, "application/json", intent,
       [&]() -> base::Result<Fields> {
         auto r = client_.CreateStoragePoolWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON201), FIELD(r, JSON202)};
       },
       "JSON202"},
      {"pool create declares no 403", 403, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.CreateStoragePoolWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         // A problem document under a status without a field leaves all four empty. A caller that
         // looks only at the typed fields would see nothing here and has to read the status code
         // as well.
         return Fields{FIELD(r, JSON201), FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON400),
                       FIELD(r, ApplicationproblemJSON409)};
       },
       ""},
      {"pool extend queued", 202, "application/json", intent,
       [&]() -> base::Result<Fields> {
         auto r = client_.ExtendStoragePoolWithResponse(ctx_, "sp-1", {});
         if (!r) return std::unexpected(r.error());
         // Extending answers 200 or 202 where creating answers 201 or 202, so the field for the
         // immediate outcome has a different name.
         return Fields{FIELD(r, JSON200), FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON404)};
       },
       "JSON202"},
      {"pool shrunk at once", 200, "application/json", pool,
       [&]() -> base::Result<Fields> {
         auto r = client_.ShrinkStoragePoolWithResponse(ctx_, "sp-1", {});
         if (!r) return std::unexpected(r.error());
         // The immediate outcome of the same pair: 200 with the pool document fills JSON200 and
         // leaves the queued field empty.
         return Fields{FIELD(r, JSON200), FIELD(r, JSON202)};
       },
       "JSON200"},
      {"pool deleted at once", 204, "", "",
       [&]() -> base::Result<Fields> {
         auto r = client_.DeleteStoragePoolWithResponse(ctx_, "sp-1");
         if (!r) return std::unexpected(r.error());
         // A 204 has no body and fills no field, which is also how an undeclared status looks.
         // Checking the code here proves that the 204 itself came through; any other status
         // becomes an error result.
         if (r->StatusCode() != 204) return base::Fail("status " + std::to_string(r->StatusCode()));
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON404), FIELD(r, ApplicationproblemJSON409)};
       },
       ""},
      {"pool delete queued", 202, "application/json", intent,
       [&]() -> base::Result<Fields> {
         auto r = client_.DeleteStoragePoolWithResponse(ctx_, "sp-1");
         if (!r) return std::unexpected(r.error());
         // The same call as in the row before, now queued: the 202 brings an intent, and its field
         // is the one to be filled.
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON404)};
       },
       "JSON202"},
      {"intent missing", 404, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.GetNodeStorageIntentWithResponse(ctx_, "nsi-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON404)};
       },
       "ApplicationproblemJSON404"},
      {"bootstrap accepted with a charset", 202, "application/json; charset=utf-8", view,
       [&]() -> base::Result<Fields> {
         // The content type is searched for "json" and not compared as a whole, so a charset
         // parameter after it does no harm.
         auto r = client_.BootstrapCephWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON403)};
       },
       "JSON202"},
      {"bootstrap accepted as text", 202, "text/plain", view,
       [&]() -> base::Result<Fields> {
         auto r = client_.BootstrapCephWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         // Status and body are the same as in the row above; the content type alone keeps the
         // field empty.
         return Fields{FIELD(r, JSON202)};
       },
       ""},
      {"bootstrap accepted in upper case", 202, "APPLICATION/JSON", view,
       [&]() -> base::Result<Fields> {
         auto r = client_.BootstrapCephWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         // The search for "json" is case-sensitive, so "APPLICATION/JSON" does not match and the
         // field stays empty in spite of the right status and a valid body.
         return Fields{FIELD(r, JSON202)};
       },
       ""},
      {"bootstrap answered 200", 200, "application/json", view,
       [&]() -> base::Result<Fields> {
         auto r = client_.BootstrapCephWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         // Bootstrapping expects 202, so a 200 with the same document fills nothing.
         return Fields{FIELD(r, JSON202)};
       },
       ""},
      {"bootstrap declares no 409", 409, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.BootstrapCephWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         // The 409 has no field in this operation, though it has one in the cluster patch of the
         // next row. Which statuses are typed is settled per operation and can't be carried over
         // from a neighbour.
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON403)};
       },
       ""},
      {"cluster patch of a missing cluster", 404, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.UpdateCephClusterWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON404), FIELD(r, ApplicationproblemJSON409)};
       },
       "ApplicationproblemJSON404"},
      {"status unavailable", 503, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.GetCephStatusWithResponse(ctx_);
         if (!r) return std::unexpected(r.error());
         // The 503 has a field here, next to the 403. The teardown row that follows answers the
         // same status with the same document and expects nothing, since the two operations
         // declare different errors.
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON403), FIELD(r, ApplicationproblemJSON503)};
       },
       "ApplicationproblemJSON503"},
      {"teardown declares no 503", 503, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.TeardownCephWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON409)};
       },
       ""},
      {"upgrade started", 202, "application/json", upgrade,
       [&]() -> base::Result<Fields> {
         auto r = client_.StartCephUpgradeWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         // Starting and pausing an upgrade both answer 202 with the same upgrade document, but
         // each response type has its own fields: the 409 is listed for the start and not for the
         // pause.
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON409), FIELD(r, ApplicationproblemJSON503)};
       },
       "JSON202"},
      {"upgrade paused", 202, "application/json", upgrade,
       [&]() -> base::Result<Fields> {
         auto r = client_.PauseCephUpgradeWithResponse(ctx_);
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON503)};
       },
       "JSON202"},
      {"archive all acknowledged", 200, "application/json", R"({"acknowledged":true})",
       [&]() -> base::Result<Fields> {
         auto r = client_.ArchiveAllCephCrashesWithResponse(ctx_);
         if (!r) return std::unexpected(r.error());
         // The body is written in place because no other row uses it. The acknowledgement comes
         // with a 200, unlike the 202 of the upgrade rows above.
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON503)};
       },
       "JSON200"},
      {"archive all declares no 403", 403, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.ArchiveAllCephCrashesWithResponse(ctx_);
         if (!r) return std::unexpected(r.error());
         // A 403 has a field in the status call but none in this one, so the problem document is
         // left untyped.
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON503)};
       },
       ""},
      {"crash missing", 404, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.ArchiveCephCrashWithResponse(ctx_, "c-1");
         if (!r) return std::unexpected(r.error());
         // Archiving a single crash can miss its target, so it has a field for 404 beside the one
         // for 503.
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON404), FIELD(r, ApplicationproblemJSON503)};
       },
       "ApplicationproblemJSON404"},
      {"events refused", 400, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         // The null pointer stands for no query parameters at all. The refusal comes from the
         // row's answer, not from anything sent.
         auto r = client_.ListCephEventsWithResponse(ctx_, nullptr);
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON403)};
       },
       "ApplicationproblemJSON400"},
      {"flags set", 200, "application/json", R"({"flags":["noout"]})",
       [&]() -> base::Result<Fields> {
         auto r = client_.SetCephFlagsWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON400)};
       },
       "JSON200"},
      {"gateway answered 200", 200, "application/json", view,
       [&]() -> base::Result<Fields> {
         auto r = client_.DeployCephRGWWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         // The first of two gateway rows that differ in the status alone: the 200 fills nothing,
         // while the 202 after it fills JSON202 from the same document.
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON409)};
       },
       ""},
      {"gateway deployed", 202, "application/json", view,
       [&]() -> base::Result<Fields> {
         auto r = client_.DeployCephRGWWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON409)};
       },
       "JSON202"},
      {"host drained", 202, "application/json", R"({"ok":true})",
       [&]() -> base::Result<Fields> {
         auto r = client_.DrainCephHostWithResponse(ctx_, "ceph-1", {});
         if (!r) return std::unexpected(r.error());
         // The fields listed below are all for errors and none is expected to be filled, which
         // would hold for many other statuses too. This check is what shows that the 202 arrived.
         if (r->StatusCode() != 202) return base::Fail("status " + std::to_string(r->StatusCode()));
         return Fields{FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON403),
                       FIELD(r, ApplicationproblemJSON503)};
       },
       ""},
      {"maintenance refused", 400, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.CephHostMaintenanceWithResponse(ctx_, "ceph-1", {});
         if (!r) return std::unexpected(r.error());
         // The 400 is picked from the two error fields listed; the 403 beside it must stay empty.
         return Fields{FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON403)};
       },
       "ApplicationproblemJSON400"},
      {"monitors unavailable", 503, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.ListCephMonsWithResponse(ctx_);
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON503)};
       },
       "ApplicationproblemJSON503"},
      {"monitors unavailable as text", 503, "text/plain", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.ListCephMonsWithResponse(ctx_);
         if (!r) return std::unexpected(r.error());
         // Status and body repeat the row before. Labelled as text, even a well-formed problem
         // document under a declared status is not put into its field.
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON503)};
       },
       ""},
      {"candidates declare no 503", 503, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.ListCephOSDCandidatesWithResponse(ctx_);
         if (!r) return std::unexpected(r.error());
         // Listing the candidates has no field for 503, while listing the OSDs in the next row has
         // one. The same answer is therefore typed in one and left alone in the other.
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON403)};
       },
       ""},
      {"OSDs unavailable", 503, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.ListCephOSDsWithResponse(ctx_);
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON403), FIELD(r, ApplicationproblemJSON503)};
       },
       "ApplicationproblemJSON503"},
      {"OSD add accepted", 202, "application/json", osd,
       [&]() -> base::Result<Fields> {
         auto r = client_.AddCephOSDWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         // As with the drained host, no field is expected although the answer has a JSON body, so
         // the status is checked directly. Without this the row would also pass on an undeclared
         // status.
         if (r->StatusCode() != 202) return base::Fail("status " + std::to_string(r->StatusCode()));
         return Fields{FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON403),
                       FIELD(r, ApplicationproblemJSON503)};
       },
       ""},
      {"OSD destroy conflict", 409, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.OsdDestroyWithResponse(ctx_, 3, {});
         if (!r) return std::unexpected(r.error());
         // Destroying an OSD can conflict and has a field for 409. The rows for in and reweight
         // give the same answer and expect nothing, because a 409 is not declared for them.
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON409), FIELD(r, ApplicationproblemJSON503)};
       },
       "ApplicationproblemJSON409"},
      {"OSD in declares no 409", 409, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.OsdInWithResponse(ctx_, 3);
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON503)};
       },
       ""},
      {"OSD reweight declares no 409", 409, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.OsdReweightWithResponse(ctx_, 3, {});
         if (!r) return std::unexpected(r.error());
         // The lists for in and reweight name their success field and their 400, which shows that
         // the undeclared 409 does not spill over into either.
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON400)};
       },
       ""},
      {"OSD out done", 200, "application/json", osd,
       [&]() -> base::Result<Fields> {
         auto r = client_.OsdOutWithResponse(ctx_, 3, {});
         if (!r) return std::unexpected(r.error());
         // Taking an OSD out does list a 409, unlike bringing it in, so the two can't be treated
         // as mirror images of each other when their errors are handled.
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON409)};
       },
       "JSON200"},
      {"Ceph pool created", 202, "application/json", ceph_pool,
       [&]() -> base::Result<Fields> {
         auto r = client_.CreateCephPoolWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON403)};
       },
       "JSON202"},
      {"Ceph pool answered 201", 201, "application/json", ceph_pool,
       [&]() -> base::Result<Fields> {
         auto r = client_.CreateCephPoolWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         // Creating a Ceph pool succeeds with 202. A 201 fills nothing here, whereas creating a
         // storage pool puts a 201 into JSON201, so the two creates must be read differently.
         return Fields{FIELD(r, JSON202)};
       },
       ""},
      {"Ceph pool delete conflict", 409, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.DeleteCephPoolWithResponse(ctx_, "rbd", nullptr);
         if (!r) return std::unexpected(r.error());
         // The delete is sent without query parameters. Its three error fields are listed together
         // to show that the 409 fills its own and leaves the 400 and the 404 empty.
         return Fields{FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON404),
                       FIELD(r, ApplicationproblemJSON409)};
       },
       "ApplicationproblemJSON409"},
      {"Ceph pool update forbidden", 403, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.UpdateCephPoolWithResponse(ctx_, "rbd", {});
         if (!r) return std::unexpected(r.error());
         // The document still says 409 inside, and the update lists no field for that. The HTTP
         // status 403 decides, so the forbidden field is filled.
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON403), FIELD(r, ApplicationproblemJSON404)};
       },
       "ApplicationproblemJSON403"},
  });
#undef FIELD
}

}  // namespace
}  // namespace gen

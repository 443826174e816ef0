// The generated models of the probes and the shared records: their JSON
// encoding and decoding and their enumerations.
#include <gtest/gtest.h>

#include "api/gen/foundation.gen.h"
#include "api/gen/hosts.gen.h"
#include "api/gen/json.h"

namespace gen {
namespace {

TEST(Problem, DecodesPartialBodiesAndKeepsDetailsExactly) {
  // "extra" is not a member of the record and is skipped without an error. Absent members end in
  // one of two ways, checked below: plain ones hold their zero value, optional ones stay unset.
  auto p = DecodeJSONBody<Problem>(R"({"code":"not_found","title":"Not Found","status":404,"extra":{"x":1}})");
  ASSERT_TRUE(p) << p.error().Text();
  EXPECT_EQ(p->Code, "not_found");
  EXPECT_EQ(p->Status, 404);
  EXPECT_EQ(p->RequestId, "");
  EXPECT_EQ(p->Type, "");
  EXPECT_FALSE(p->Detail);
  EXPECT_FALSE(p->Details);
  EXPECT_FALSE(p->Errors);

  auto full = DecodeJSONBody<Problem>(
      R"({"code":"invalid","errors":[{"field":"a","message":"m1"},{"field":"b","message":"m2"}],)"
      R"("details":{"z":[1,{"q":null}],"big":12345678901234567890123,"a":1.50},"status":400})");
  ASSERT_TRUE(full) << full.error().Text();
  ASSERT_TRUE(full->Errors);
  ASSERT_EQ(full->Errors->size(), 2u);
  EXPECT_EQ((*full->Errors)[1].Field, "b");
  // The free-form member is held as a JSONValue, so a 23-digit number, far beyond an int64, and
  // the final zero of 1.50 both survive; only the key order changes.
  EXPECT_EQ(full->Details->Dump(), R"({"a":1.50,"big":12345678901234567890123,"z":[1,{"q":null}]})");
}

TEST(Problem, RefusesWrongKinds) {
  // An error names the record that directly holds the bad member, so a fault inside "errors" reads
  // FieldError.field, not a path from Problem. A wrong kind for the whole body has no field to
  // name and gives the record type instead.
  struct Case { const char* body; const char* error; } cases[] = {
      {R"({"status":"404"})", "json: cannot unmarshal string into field Problem.status of type int64"},
      {R"({"details":[1]})", "json: cannot unmarshal array into field Problem.details of type object"},
      {R"({"errors":{"field":"a"}})", "json: cannot unmarshal object into field Problem.errors of type array"},
      {R"({"errors":[{"field":1}]})", "json: cannot unmarshal number into field FieldError.field of type string"},
      {R"([])", "json: cannot unmarshal array into value of type Problem"},
      {R"({"code":)", "json: "},
  };
  for (const auto& c : cases) {
    auto p = DecodeJSONBody<Problem>(c.body);
    ASSERT_FALSE(p) << c.body;
    // Only the start is compared, because for the cut-off body nothing beyond the "json: " prefix
    // is fixed here.
    EXPECT_TRUE(p.error().Text().starts_with(c.error)) << p.error().Text();
  }
}

TEST(Models, EncodeRequiredAlwaysOptionalWhenSetInKeyOrder) {
  // An untouched record still writes its required members, with null for a list that was never
  // set. The optional currentPhase and readyAfterMs are left out.
  StartupReport never;
  EXPECT_EQ(*EncodeJSONBody(never), R"({"phases":null,"state":"","uptimeMs":0})");
  StartupReport r;
  r.Phases = List<StartupPhase>::Empty();
  // Zero and the empty string are set values here: an optional member is written because it is
  // present, whatever it holds.
  r.ReadyAfterMs = 0;
  r.CurrentPhase = "";
  r.State = StartupReportState::kReady;
  EXPECT_EQ(*EncodeJSONBody(r), R"({"currentPhase":"","phases":[],"readyAfterMs":0,"state":"ready","uptimeMs":0})");

  StartupPhase ph;
  ph.Name = "boot";
  // The fraction is written without its final zero, .250 becoming .25, and the offset is kept
  // instead of being converted to UTC.
  ph.StartedAt = *ParseTime("2024-05-01T10:00:00.250+01:00");
  ph.DurationMs = 9007199254740993;
  EXPECT_EQ(*EncodeJSONBody(ph), R"({"durationMs":9007199254740993,"name":"boot","startedAt":"2024-05-01T10:00:00.25+01:00"})");
}

TEST(Models, TagsAbsentEmptyAndSorted) {
  Map<std::string> tags = Map<std::string>::Empty();
  EXPECT_EQ(*EncodeJSONBody(tags), "{}");
  auto d = DecodeJSONBody<Dataplane>(R"({"status":"weird","components":{"b":{"status":"ok"},"a":{"status":"down","message":"m"}}})");
  ASSERT_TRUE(d) << d.error().Text();
  // Decoding accepts a string outside the enumeration and keeps it, so the record can be written
  // back unchanged below. Callers that need a known value must ask Valid().
  EXPECT_EQ(d->Status.value, "weird");
  EXPECT_FALSE(d->Status.Valid());
  ASSERT_EQ(d->Components.size(), 2u);
  EXPECT_EQ(d->Components.begin()->first, "a");
  EXPECT_EQ(*d->Components["a"].Message, "m");
  EXPECT_EQ(*EncodeJSONBody(*d), R"({"components":{"a":{"message":"m","status":"down"},"b":{"status":"ok"}},"status":"weird"})");
  // A time, unlike an enumeration, has to parse: the string has the right JSON kind, but the
  // decode still fails.
  auto bad_time = DecodeJSONBody<Version>(R"({"buildDate":"yesterday"})");
  EXPECT_FALSE(bad_time);
}

TEST(Enumerations, ValidIsExactByteForByte) {
  // The near misses cover case, a leading space, a prefix of a valid value and an underscore in
  // place of a hyphen. "down" is valid for a component but not for the overall status, so the two
  // enumerations cannot stand in for each other.
  struct Case { bool got; bool want; const char* what; } cases[] = {
      {HealthStatus("ok").Valid(), true, "ok"},
      {HealthStatus("").Valid(), false, "empty"},
      {HealthStatus("OK").Valid(), false, "OK"},
      {HealthStatus(" ok").Valid(), false, " ok"},
      {ReadinessStatus("not_ready").Valid(), true, "not_ready"},
      {ReadinessStatus("not").Valid(), false, "not"},
      {ResourceOwnerKind(ResourceOwnerKind::kAutoScalingGroup).Valid(), true, "auto-scaling-group"},
      {ResourceOwnerKind("auto_scaling_group").Valid(), false, "auto_scaling_group"},
      {DataplaneComponentsStatus("down").Valid(), true, "down"},
      {DataplaneStatus("down").Valid(), false, "down is not overall"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  auto owner = DecodeJSONBody<ResourceOwner>(R"({"id":"asg-1","kind":"operator"})");
  ASSERT_TRUE(owner);
  EXPECT_EQ(owner->Kind.value, "operator");
  EXPECT_FALSE(owner->Kind.Valid());
  // The tolerance for unknown values ends at the JSON kind: a number is refused where the
  // enumeration holds strings.
  EXPECT_FALSE(DecodeJSONBody<ResourceOwner>(R"({"kind":1})"));
}

// A nullable key is an optional value whose key is always written: null when
// unset, its value (zero too) when set; null and absence both read as unset.
TEST(Models, NullableKeysAreAlwaysWritten) {
  // Left unset on purpose, to compare with the explicit 0 below: the first must encode as null and
  // the second as 0.
  UpdateSessionQuotaRequest quota;
  UpdateSessionQuotaRequest five;
  five.ConcurrentSessions = 5;
  UpdateSessionQuotaRequest zero;
  zero.ConcurrentSessions = 0;
  UpdatePlacementSettingsRequest placement;
  placement.RebalanceMode = UpdatePlacementSettingsRequestRebalanceMode::kManual;
  struct Case { const char* what; base::Result<std::string> encoded; const char* want; } cases[] = {
      {"required, unset", EncodeJSONBody(quota), R"({"concurrentSessions":null})"},
      {"required, 5", EncodeJSONBody(five), R"({"concurrentSessions":5})"},
      {"required, 0", EncodeJSONBody(zero), R"({"concurrentSessions":0})"},
      {"beside a plain key", EncodeJSONBody(placement), R"({"failuresToTolerate":null,"rebalanceMode":"manual"})"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.encoded) << c.what;
    EXPECT_EQ(*c.encoded, c.want) << c.what;
  }
  // `want` is itself optional so that a decoded 0 and an unset value compare as different. The key
  // that is null and the key that is missing both expect no value.
  struct Decode { const char* body; std::optional<std::int64_t> want; } decodes[] = {
      {R"({"failuresToTolerate":null,"hosts":3})", std::nullopt},
      {R"({"hosts":3})", std::nullopt},
      {R"({"failuresToTolerate":0})", 0},
      {R"({"failuresToTolerate":2})", 2},
  };
  for (const auto& d : decodes) {
    auto settings = DecodeJSONBody<PlacementSettings>(d.body);
    ASSERT_TRUE(settings) << d.body;
    EXPECT_EQ(settings->FailuresToTolerate, d.want) << d.body;
  }
  // A number inside a string is not converted, even for a nullable member.
  EXPECT_FALSE(DecodeJSONBody<PlacementSettings>(R"({"failuresToTolerate":"2"})"));
}

}  // namespace
}  // namespace gen

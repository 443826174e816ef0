// DNS answers against the fake platform over loopback HTTP that do not
// decode and fail the call, and the health checks and latency targets
// addressed by their integer identifiers.
#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/gen/dns.gen.h"
#include "api/gen/client.gen.h"
#include "api/tests/area_fixtures.h"
#include "api/tests/dns_fixture.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen {
namespace {

// --- Against the fake platform ------------------------------------------

using areatest::DnsOverHTTP;
using areatest::kHealthCheck;
using areatest::kLatencyTarget;
using areatest::kRecordSet;
using areatest::kZone;

TEST_F(DnsOverHTTP, ABodyThatDoesNotDecodeFailsTheCall) {
  auto zone = fakeapi::Json::parse(kZone);
  zone["createdAt"] = "last tuesday";
  fake_.Put("/v1/projects/p1/dns/zones/z-1", zone);
  EXPECT_FALSE(client_.GetZoneWithResponse(ctx_, "p1", "z-1"));

  auto set = fakeapi::Json::parse(kRecordSet);
  set["ttl"] = 60.5;
  fake_.Put("/v1/projects/p1/dns/zones/z-1/recordsets/rs-1", set);
  EXPECT_FALSE(client_.GetRecordSetWithResponse(ctx_, "p1", "z-1", "rs-1"));

  // A health check's identifier is an integer: a string does not decode.
  Answer(200, "/v1/projects/p1/dns/health-checks", R"({"items":[{"id":"5","name":"x"}]})");
  EXPECT_FALSE(client_.ListHealthChecksWithResponse(ctx_, "p1"));

  // The same bytes under a status that is not declared are no error.
  Answer(500, "/v1/projects/p1/dns/health-checks", R"({"items":[{"id":"5","name":"x"}]})");
  auto undeclared = client_.ListHealthChecksWithResponse(ctx_, "p1");
  ASSERT_TRUE(undeclared) << undeclared.error().Text();
  EXPECT_FALSE(undeclared->JSON200);
  EXPECT_EQ(undeclared->StatusCode(), 500);
}

TEST_F(DnsOverHTTP, HealthChecksAndLatencyTargetsByIntegerId) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  auto check = fakeapi::Json::parse(kHealthCheck);
  check["id"] = kMax;
  check["protocol"] = "grpc";
  check["result"] = fakeapi::Json::parse(R"({"consecutiveFailures":0,"consecutiveSuccesses":4,"healthy":true,
    "lastChangeAt":"2024-05-01T10:00:00Z","lastProbeAt":"2024-05-01T10:05:00Z"})");
  fake_.Put("/v1/projects/p1/dns/health-checks/9223372036854775807", check);
  auto got = client_.GetHealthCheckWithResponse(ctx_, "p1", kMax);
  ASSERT_TRUE(got && got->JSON200) << (got ? got->Body : got.error().Text());
  EXPECT_EQ(got->JSON200->Id, kMax);
  EXPECT_EQ(got->JSON200->Protocol.value, "grpc");
  ASSERT_TRUE(got->JSON200->Result);
  EXPECT_EQ(got->JSON200->Result->ConsecutiveSuccesses, 4);
  EXPECT_FALSE(got->JSON200->Result->LastError);
  EXPECT_EQ(fake_.Requests().back().path, "/v1/projects/p1/dns/health-checks/9223372036854775807");

  // The latest measurement carries fractional milliseconds.
  auto target = fakeapi::Json::parse(kLatencyTarget);
  target["ewmaAlpha"] = 0.3;
  target["result"] = fakeapi::Json::parse(R"({"lastProbeAt":"2024-05-01T10:05:00Z","lastStatus":"ok","rttMs":12.75,"rttMsEwma":11.5})");
  fake_.Put("/v1/projects/p1/dns/latency-targets/9", target);
  auto lt = client_.GetLatencyTargetWithResponse(ctx_, "p1", 9);
  ASSERT_TRUE(lt && lt->JSON200) << (lt ? lt->Body : lt.error().Text());
  EXPECT_EQ(lt->JSON200->EwmaAlpha, 0.3);
  ASSERT_TRUE(lt->JSON200->Result);
  EXPECT_EQ(lt->JSON200->Result->RttMs, 12.75);
  EXPECT_EQ(lt->JSON200->Result->LastStatus, LatencyTargetResultLastStatus::kOk);

  // A list whose items are null or absent is an empty list.
  for (const char* body : {R"({"items":null})", R"({})"}) {
    SCOPED_TRACE(body);
    Answer(200, "/v1/projects/p1/dns/latency-targets", body);
    auto list = client_.ListLatencyTargetsWithResponse(ctx_, "p1");
    ASSERT_TRUE(list && list->JSON200);
    EXPECT_TRUE(list->JSON200->Items.empty());
  }
}

}  // namespace
}  // namespace gen

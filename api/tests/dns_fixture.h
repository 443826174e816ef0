// What the DNS tests against the fake platform share: the fixture, and the
// records that dns_answers_test.cpp answers with and the other DNS tests
// over the wire put into the fake or answer with.
#ifndef VELMORA_API_TESTS_DNS_FIXTURE_H_
#define VELMORA_API_TESTS_DNS_FIXTURE_H_

#include "api/tests/area_fixtures.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen::areatest {

// Answers other than the fake's own are one-time faults of it.
class DnsOverHTTP : public FaultingTest {};

// The records as the platform answers them.
inline constexpr const char* kZone = R"({"id":"z-1","name":"example.com.","projectId":"p1","state":"active"})";
inline constexpr const char* kDNSSEC =
    R"({"actionRequired":false,"enabled":true,"parentHosted":false,"state":"pending_ds","summary":"publish the DS","zoneId":"z-1"})";
inline constexpr const char* kRecordSet = R"({"id":"rs-1","name":"www","projectId":"p1","ttl":60,"type":"A","zoneId":"z-1"})";
inline constexpr const char* kHealthCheck =
    R"({"address":"10.0.0.5","enabled":true,"id":5,"name":"web","port":80,"projectId":"p1","protocol":"http"})";
inline constexpr const char* kLatencyTarget = R"({"address":"10.0.0.5","enabled":true,"id":9,"name":"edge","probeProtocol":"tcp","projectId":"p1"})";
inline constexpr const char* kResolverRule =
    R"({"blockedTargets":[],"domain":"corp.example","forwardTls":false,"forwardTo":["10.0.0.2"],"id":42,"recurse":false,"vpcId":"vpc-1"})";
inline constexpr const char* kInboundEndpoint =
    R"({"createdAt":"2024-05-01T10:00:00Z","floatingIPId":"fip-1","id":"rie-1","projectId":"p1","state":"available",)"
    R"("updatedAt":"2024-05-01T10:00:00Z","vpcId":"vpc-1"})";

}  // namespace gen::areatest

#endif  // VELMORA_API_TESTS_DNS_FIXTURE_H_

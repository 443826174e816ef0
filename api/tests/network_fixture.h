// What the network tests against the fake platform share: the fixture, and
// the answers that network_answers_test.cpp and network_records_test.cpp
// both give.
#ifndef VELMORA_API_TESTS_NETWORK_FIXTURE_H_
#define VELMORA_API_TESTS_NETWORK_FIXTURE_H_

#include "api/tests/area_fixtures.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen::areatest {

// Answers other than the fake's own are one-time faults of it.
class NetworkOverHTTP : public FaultingTest {};

// A floating IP and a network interface as the platform answers them.
inline constexpr const char* kFloatingIP =
    R"({"address":"203.0.113.7","createdAt":"2024-05-01T10:00:00Z","id":"fip-1","region":"r1","state":"allocated",)"
    R"("updatedAt":"2024-05-01T10:00:00Z"})";
inline constexpr const char* kNetworkInterface =
    R"({"availabilityZone":"az1","createdAt":"2024-05-01T10:00:00Z","createdBy":"u","displayName":"n","id":"nic-1",)"
    R"("macAddress":"02:00:00:00:00:01","name":"n","primaryIP":"10.0.1.5","projectId":"p1","region":"r1",)"
    R"("securityGroupIds":["sg-1"],"sourceDestCheck":true,"state":"available","subnetId":"subnet-1",)"
    R"("updatedAt":"2024-05-01T10:00:00Z","vpcId":"vpc-1"})";

}  // namespace gen::areatest

#endif  // VELMORA_API_TESTS_NETWORK_FIXTURE_H_

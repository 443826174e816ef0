// What the client VPN and network administration tests against the fake
// platform share: the fixture, and the answers that
// netadmin_answers_test.cpp, netadmin_vpn_test.cpp and
// netadmin_records_test.cpp give.
#ifndef VELMORA_API_TESTS_NETADMIN_FIXTURE_H_
#define VELMORA_API_TESTS_NETADMIN_FIXTURE_H_

#include "api/tests/area_fixtures.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen::areatest {

// Answers other than the fake's own are one-time faults of it.
class NetadminOverHTTP : public FaultingTest {};

// A client VPN endpoint and the network service settings as the platform
// answers them.
inline constexpr const char* kEndpoint =
    R"({"authMode":"certificate","clientCidrBlock":"172.16.0.0/22","connectionLogging":false,"createdAt":"2024-05-01T10:00:00Z",)"
    R"("id":"cvpn-1","projectId":"p1","splitTunnel":true,"state":"creating","updatedAt":"2024-05-01T10:00:00Z","vpcId":"vpc-1"})";
inline constexpr const char* kSettings =
    R"({"generation":3,"maxReplicas":5,"replicas":2,"singleNode":false,"source":"operator","updatedAt":"2024-05-01T10:00:00Z",)"
    R"("updatedBy":"admin","status":{"observedAt":"2024-05-01T10:00:01Z","observedGeneration":2,"phase":"converging",)"
    R"("servingReplicas":1,"vpcs":4,"vpcsConverged":3}})";

}  // namespace gen::areatest

#endif  // VELMORA_API_TESTS_NETADMIN_FIXTURE_H_

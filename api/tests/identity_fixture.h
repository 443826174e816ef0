// What the identity tests against the fake platform share: the fixture, and
// the answers that identity_answers_test.cpp, identity_records_test.cpp and
// identity_signin_test.cpp give.
#ifndef VELMORA_API_TESTS_IDENTITY_FIXTURE_H_
#define VELMORA_API_TESTS_IDENTITY_FIXTURE_H_

#include "api/tests/area_fixtures.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen::areatest {

// Answers other than the fake's own are one-time faults of it.
class IdentityOverHTTP : public FaultingTest {};

// A user, a custom policy and an instance profile as the platform answers
// them.
inline constexpr const char* kUser =
    R"({"createdAt":"2024-05-01T10:00:00Z","createdBy":"admin","displayName":"Ann","email":"ann@b.example","id":"u1",)"
    R"("state":"active","updatedAt":"2024-05-01T10:00:00Z"})";
inline constexpr const char* kPolicy =
    R"({"createdAt":"2024-05-01T10:00:00Z","id":"p1","name":"n","scopeId":"o1","scopeType":"organization","statements":[],)"
    R"("updatedAt":"2024-05-01T10:00:00Z"})";
inline constexpr const char* kProfile =
    R"({"createdAt":"2024-05-01T10:00:00Z","createdBy":"u","credentialTtlSeconds":3600,"displayName":"d","id":"ip1","name":"n",)"
    R"("projectId":"p1","serviceAccountId":"sa1","state":"active","trustPolicy":"permit(principal,action,resource);",)"
    R"("updatedAt":"2024-05-01T10:00:00Z"})";

}  // namespace gen::areatest

#endif  // VELMORA_API_TESTS_IDENTITY_FIXTURE_H_

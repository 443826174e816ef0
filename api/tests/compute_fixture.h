// The fixture of the compute tests over the wire, which compute_test.cpp,
// compute_bodies_test.cpp, compute_answers_test.cpp and
// compute_records_test.cpp use.
#ifndef VELMORA_API_TESTS_COMPUTE_FIXTURE_H_
#define VELMORA_API_TESTS_COMPUTE_FIXTURE_H_

#include "api/tests/area_fixtures.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen::areatest {

// A fake platform whose every /v1/ request gets the answer set last with
// Answer(), so that any status, content type and body can be given to any
// operation; without Answer() the requests reach the fake's own routes.
class ComputeOverHTTP : public AnsweringTest {};

}  // namespace gen::areatest

#endif  // VELMORA_API_TESTS_COMPUTE_FIXTURE_H_

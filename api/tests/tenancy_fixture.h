// The fixture of the tenancy tests over the wire, which
// tenancy_requests_test.cpp, tenancy_answers_test.cpp and
// tenancy_records_test.cpp use.
#ifndef VELMORA_API_TESTS_TENANCY_FIXTURE_H_
#define VELMORA_API_TESTS_TENANCY_FIXTURE_H_

#include "api/tests/area_fixtures.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen::areatest {

// A fake platform whose every /v1/ request gets the answer set last with
// Answer(), so that any status, content type and body reaches any operation.
class TenancyOverHTTP : public AnsweringTest {
 protected:
  TenancyOverHTTP() : AnsweringTest(fakeapi::Reply{204, "", "", {}}) {}
};

}  // namespace gen::areatest

#endif  // VELMORA_API_TESTS_TENANCY_FIXTURE_H_

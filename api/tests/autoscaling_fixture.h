// The fixture of the auto scaling tests over the wire, which
// autoscaling_requests_test.cpp and autoscaling_answers_test.cpp use.
#ifndef VELMORA_API_TESTS_AUTOSCALING_FIXTURE_H_
#define VELMORA_API_TESTS_AUTOSCALING_FIXTURE_H_

#include "api/tests/area_fixtures.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen::areatest {

// Every request under /v1/ gets the answer set last with Answer().
class AutoScalingApi : public AnsweringTest {
 protected:
  AutoScalingApi() : AnsweringTest(fakeapi::Reply{200, "application/json", "{}", {}}) {}
};

}  // namespace gen::areatest

#endif  // VELMORA_API_TESTS_AUTOSCALING_FIXTURE_H_

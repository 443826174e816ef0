// The fixture of the cluster membership tests over the wire, which
// cluster_requests_test.cpp and cluster_answers_test.cpp use.
#ifndef VELMORA_API_TESTS_CLUSTER_FIXTURE_H_
#define VELMORA_API_TESTS_CLUSTER_FIXTURE_H_

#include "api/tests/area_fixtures.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen::areatest {

// Every request under /v1/ gets the answer set last with Answer() (204
// without a body until then).
class ClusterApi : public AnsweringTest {
 protected:
  ClusterApi() : AnsweringTest(fakeapi::Reply{204, "", "", {}}) {}
};

}  // namespace gen::areatest

#endif  // VELMORA_API_TESTS_CLUSTER_FIXTURE_H_

// The fixture of the managed database tests over the wire, which
// database_test.cpp and database_answers_test.cpp use.
#ifndef VELMORA_API_TESTS_DATABASE_FIXTURE_H_
#define VELMORA_API_TESTS_DATABASE_FIXTURE_H_

#include "api/tests/area_fixtures.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen::areatest {

// Every request under /v1/ gets the answer set last with Answer().
class DatabaseApi : public AnsweringTest {
 protected:
  DatabaseApi() : AnsweringTest(fakeapi::Reply{200, "application/json", "{}", {}}) {}
};

}  // namespace gen::areatest

#endif  // VELMORA_API_TESTS_DATABASE_FIXTURE_H_

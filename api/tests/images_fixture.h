// The fixture of the volume, snapshot and image tests over the wire, which
// images_requests_test.cpp and images_answers_test.cpp use.
#ifndef VELMORA_API_TESTS_IMAGES_FIXTURE_H_
#define VELMORA_API_TESTS_IMAGES_FIXTURE_H_

#include "api/tests/area_fixtures.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen::areatest {

// Every request under /v1/ gets the answer set last with Answer(); until
// then the fake's own routes.
class ImagesApi : public AnsweringTest {};

}  // namespace gen::areatest

#endif  // VELMORA_API_TESTS_IMAGES_FIXTURE_H_

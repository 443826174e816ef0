// What the observability tests over the wire share: the fixture, and the
// times that observability_requests_test.cpp and
// observability_bodies_test.cpp write.
#ifndef VELMORA_API_TESTS_OBSERVABILITY_FIXTURE_H_
#define VELMORA_API_TESTS_OBSERVABILITY_FIXTURE_H_

#include <chrono>
#include <cstdint>

#include "api/gen/types.h"
#include "api/tests/area_fixtures.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen::areatest {

// A fake platform whose every request gets the answer set last with Answer()
// (204 by default), so that any status, content type and body can be given to
// any operation, those at the root of the API included.
class ObservabilityOverHTTP : public AnsweringTest {
 protected:
  ObservabilityOverHTTP() : AnsweringTest(fakeapi::Reply{204, "", "", {}}, "/{rest...}") {}
};

// A time written at `offset` seconds east of UTC, given as its local wall
// clock.
inline Time At(int y, unsigned mo, unsigned d, int h, int mi, int s, std::uint32_t nanos = 0,
               std::int32_t offset = 0) {
  using namespace std::chrono;
  Time t;
  t.seconds = sys_days(year(y) / month(mo) / day(d)) + hours(h) + minutes(mi) + seconds(s) - seconds(offset);
  t.nanos = nanos;
  t.offset = offset;
  return t;
}

}  // namespace gen::areatest

#endif  // VELMORA_API_TESTS_OBSERVABILITY_FIXTURE_H_

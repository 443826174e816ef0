// The fixture of the load balancing tests over the wire, which
// loadbalancing_requests_test.cpp, loadbalancing_bodies_test.cpp,
// loadbalancing_answers_test.cpp, loadbalancing_listeners_test.cpp and
// loadbalancing_records_test.cpp use.
#ifndef VELMORA_API_TESTS_LOADBALANCING_FIXTURE_H_
#define VELMORA_API_TESTS_LOADBALANCING_FIXTURE_H_

#include <expected>
#include <string>
#include <utility>

#include "api/tests/area_fixtures.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen::areatest {

// The field `f` of the answer `r`, by name, and whether it is set.
#define LB_FIELD(r, f) std::pair<std::string, bool>(#f, (r)->f.has_value())

// The call of a FieldsCase: `call` on the fixture's client, then the fields
// that follow.
#define LB_FIELDS(call, ...)                                      \
  [&]() -> ::base::Result<::gen::areatest::Fields> {              \
    auto r = (call);                                              \
    if (!r) return std::unexpected(r.error());                    \
    return ::gen::areatest::Fields{__VA_ARGS__};                  \
  }

// A fake platform whose every /v1/ request gets the answer set last with
// Answer(), so that any status, content type and body can be given to any
// operation; without Answer() the requests reach the fake's object store.
class LoadBalancingOverHTTP : public AnsweringTest {};

}  // namespace gen::areatest

#endif  // VELMORA_API_TESTS_LOADBALANCING_FIXTURE_H_

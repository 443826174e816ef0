// What the load-balancing resources' tests share: the common fixture
// (`common/over_http_test_support.h`: a fake platform, the area's client
// view over it, a clock that only moves when the waits sleep, and the
// framework's calls of a resource with plans and states built from models).
// Header-only, so that the area's library does not take it in.
#ifndef VELMORA_INTERNAL_RESOURCES_LB_TEST_SUPPORT_H_
#define VELMORA_INTERNAL_RESOURCES_LB_TEST_SUPPORT_H_

#include <memory>
#include <utility>

#include "framework/resource/resource.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/over_http_test_support.h"

namespace lb::testing {

using common::testing::FirstError;
using common::testing::Json;
using tf::tftypes::Value;
using Subject = common::testing::ResourceUnderTest;

// `r` with its schema.
inline Subject Make(std::unique_ptr<tf::resource::Resource> r) { return common::testing::MakeSubject(std::move(r)); }

class OverHTTP : public common::testing::AgainstFake {};

}  // namespace lb::testing

#endif  // VELMORA_INTERNAL_RESOURCES_LB_TEST_SUPPORT_H_

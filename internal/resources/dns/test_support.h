// What the DNS resources' integration tests share: the common fixture
// (`common/over_http_test_support.h`: a fake platform, the area's client
// view over it, a clock that only moves when the waits sleep, and the
// framework's calls of a resource with plans and states built from models),
// and a second view without a default project. Header-only, so that the
// area's library does not take it in.
#ifndef VELMORA_INTERNAL_RESOURCES_DNS_TEST_SUPPORT_H_
#define VELMORA_INTERNAL_RESOURCES_DNS_TEST_SUPPORT_H_

#include <memory>

#include "internal/resources/common/client_api.h"
#include "internal/resources/common/over_http_test_support.h"

namespace dns::testing {

using common::testing::Json;
using tf::tftypes::Value;

class DNSOverHTTP : public common::testing::AgainstFake {
 protected:
  void SetUp() override {
    AgainstFake::SetUp();
    if (inner_) no_project_client_ = common::NewClientAPI(common::testing::WithDefaultProject(*inner_, ""));
  }

  // The same client without a default project.
  std::shared_ptr<const common::clientAPI> no_project_client_;
};

}  // namespace dns::testing

#endif  // VELMORA_INTERNAL_RESOURCES_DNS_TEST_SUPPORT_H_

// The fixture of velmora_certificate's tests against the fake platform
// (certificate_integration_test.cpp, certificate_request_integration_test.cpp):
// the area's client view over a started fake, the certificate resource
// waiting on a clock that only moves when the issue wait sleeps, and the
// framework's create and delete of it with plans and states built from
// models. Its members are defined in certificate_test_fixture.cpp, so that
// the units that include this header do not each instantiate the model's
// reads and writes.
#ifndef VELMORA_INTERNAL_RESOURCES_ACM_CERTIFICATE_TEST_FIXTURE_H_
#define VELMORA_INTERNAL_RESOURCES_ACM_CERTIFICATE_TEST_FIXTURE_H_

#include <memory>
#include <optional>
#include <string>

#include "base/context.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "framework/schema/schema.h"
#include "internal/resources/acm/certificate.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/over_http_test_support.h"

namespace acm::testing {

class CertificateAgainstFake : public common::testing::AgainstFake {
 protected:
  // Makes the resource over the fixture's client view and reads its schema.
  void SetUp() override;

  // The plan of a certificate of `type` for "App.Example.com" that waits
  // until it is issued.
  certificateModel Planned(std::string type);

  struct Created {
    tf::diag::Diagnostics diags;
    std::optional<certificateModel> state;  // absent when no state was written
  };
  // The framework's create of `m`; a state written must be wholly known.
  Created Create(const certificateModel& m);

  // The framework's delete of the certificate `m` holds.
  tf::diag::Diagnostics Delete(const certificateModel& m);

  // The number of reads of certificate `id` the fake answered.
  int Gets(const std::string& id);

  base::Context ctx_ = base::Context::Background();
  std::unique_ptr<tf::resource::Resource> resource_;
  tf::schema::Schema schema_;
};

}  // namespace acm::testing

#endif  // VELMORA_INTERNAL_RESOURCES_ACM_CERTIFICATE_TEST_FIXTURE_H_

// The members of velmora_certificate's test fixture against the fake
// platform (certificate_test_fixture.h): the resource, its plans, and the
// framework's create and delete of it.
#include "internal/resources/acm/certificate_test_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "codegen/generated/resource_certificate_resource.h"
#include "framework/tfsdk/data.h"
#include "framework/tftypes/value.h"
#include "framework/types/primitive.h"

namespace acm::testing {

void CertificateAgainstFake::SetUp() {
  AgainstFake::SetUp();
  // A fatal assertion in the base SetUp returns from that function alone, so without this check
  // the lines below would go on with a client_ that may not have been made.
  if (HasFatalFailure()) return;
  resource_ = resource_certificate::NewResourceForTest(client_, clock_);
  tf::resource::SchemaResponse schema;
  resource_->Schema(ctx_, {}, schema);
  // Plans, states and the delete's response are built against this member, the last by pointer, so
  // it must be filled before Planned, Create or Delete runs.
  schema_ = std::move(schema.schema);
}

certificateModel CertificateAgainstFake::Planned(std::string type) {
  using tf::types::StringValue;
  certificateModel m = common::testing::NewPlan<certificateModel>(schema_);
  m.Type = StringValue::Known(std::move(type));
  m.DomainName = StringValue::Known("App.Example.com");
  m.WaitForIssued = tf::types::BoolValue::Known(true);
  return m;
}

CertificateAgainstFake::Created CertificateAgainstFake::Create(const certificateModel& m) {
  tf::resource::CreateResponse resp =
      common::testing::CreateWith(*resource_, schema_, common::testing::PlanValueOf(schema_, m), ctx_);
  Created out{resp.diagnostics, std::nullopt};
  // A null raw value means the create wrote no state. Diagnostics are returned beside it, so a
  // test can tell a create that failed with nothing kept from one that reported errors and still
  // left a state.
  if (!resp.state.Raw().IsNull()) {
    certificateModel got;
    // EXPECT rather than ASSERT, whose bare return does not compile in a function that returns a
    // value.
    EXPECT_FALSE(resp.state.Get(got).HasError());
    EXPECT_TRUE(resp.state.Raw().IsWhollyKnown());
    out.state = got;
  }
  return out;
}

tf::diag::Diagnostics CertificateAgainstFake::Delete(const certificateModel& m) {
  tf::resource::DeleteResponse resp{tf::tfsdk::State(&schema_, tf::tftypes::Value::Null(schema_.GetType())), {}};
  resource_->Delete(ctx_, {common::testing::StateOf(schema_, m), nullptr}, resp);
  return resp.diagnostics;
}

int CertificateAgainstFake::Gets(const std::string& id) {
  int n = 0;
  // The whole path is compared, so a request to a longer path below the same certificate is not
  // counted.
  for (const auto& r : fake_.Requests()) {
    if (r.method == "GET" && r.path == "/v1/projects/p-one/acm/certificates/" + id) ++n;
  }
  return n;
}

}  // namespace acm::testing

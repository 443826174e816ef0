// The certificate against the fake platform over loopback HTTP: the issue
// wait over several reads, a certificate the CA refuses, the time-out on
// the clock seam, and deletes that the platform refuses while the
// certificate is attached. The create's request is tested in
// certificate_request_integration_test.cpp; the fixture is in
// certificate_test_fixture.h.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/types/primitive.h"
#include "internal/resources/acm/certificate_test_fixture.h"
#include "internal/velmoraclient/test_clock.h"
#include "tests/fakeapi/fake_platform.h"

namespace acm {
namespace {

namespace types = tf::types;
using ::testing::Each;
using ::testing::Eq;
using ::testing::HasSubstr;
using ::testing::SizeIs;
using nlohmann::json;
using testing::CertificateAgainstFake;

TEST_F(CertificateAgainstFake, WaitsOverSeveralReadsUntilIssued) {
  Control("acm/settings", {{"readsToIssue", 3}}, "PUT");
  Created c = Create(Planned("private"));
  ASSERT_FALSE(c.diags.HasError()) << c.diags[0].detail;
  ASSERT_TRUE(c.state);
  EXPECT_EQ(c.state->Status.ValueString(), "issued");
  EXPECT_EQ(c.state->DomainName.ValueString(), "App.Example.com");  // the platform keeps it lower-cased
  EXPECT_TRUE(c.state->SubjectAlternativeNames.Elements().empty());
  EXPECT_TRUE(types::Known(c.state->NotAfter));
  // The read-back after the create is the first of the four reads.
  EXPECT_EQ(Gets(c.state->Id.ValueString()), 4);
  EXPECT_THAT(clock_.Sleeps(), SizeIs(3));
  EXPECT_THAT(clock_.Sleeps(), Each(Eq(std::chrono::seconds(5))));
}

// Only the read-back after the create, which tells a live certificate from
// the replayed answer of one that is gone.
TEST_F(CertificateAgainstFake, IssuedAtOnceOrNotAwaitedIsReadOnceAndNotWaitedFor) {
  Control("acm/certificate-outcomes", {{"outcome", "issued"}});
  Created at_once = Create(Planned("private"));
  ASSERT_FALSE(at_once.diags.HasError());
  EXPECT_EQ(at_once.state->Status.ValueString(), "issued");
  EXPECT_EQ(Gets(at_once.state->Id.ValueString()), 1);

  certificateModel no_wait = Planned("public");
  no_wait.WaitForIssued = types::BoolValue::Known(false);
  Created pending = Create(no_wait);
  ASSERT_FALSE(pending.diags.HasError());
  EXPECT_EQ(pending.state->Status.ValueString(), "pending_validation");
  EXPECT_EQ(Gets(pending.state->Id.ValueString()), 1);
  EXPECT_TRUE(clock_.Sleeps().empty());
}

TEST_F(CertificateAgainstFake, EndsOfAFailedWaitStayInTheState) {
  struct Case {
    const char* name;
    json outcome;
    std::string want_status;
    std::string want_detail;  // after "certificate <id> "
  };
  const Case cases[] = {
      {"refused with a reason", {{"outcome", "failed"}, {"statusReason", "CAA record forbids the CA"}}, "failed",
       "is failed: CAA record forbids the CA"},
      {"refused without a reason", {{"outcome", "failed"}}, "failed", "is failed: no reason given"},
      {"never validated", {{"outcome", "stuck"}}, "pending_validation",
       "was still pending_validation after 15m0s (no reason given); it is recorded in the state as tainted, so the "
       "next apply replaces it. Set wait_for_issued = false to not wait for the CA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Control("acm/certificate-outcomes", c.outcome);
    // A name of its own: the same inputs would be the same certificate.
    certificateModel m = Planned("public");
    m.Name = types::StringValue::Known(c.want_status + std::to_string(&c - cases));
    Created got = Create(m);
    ASSERT_TRUE(got.diags.HasError());
    ASSERT_EQ(got.diags.size(), 1u);
    ASSERT_TRUE(got.state);  // tracked, so the next apply replaces it
    EXPECT_EQ(got.diags[0].summary, "Certificate not issued");
    EXPECT_EQ(got.diags[0].detail, "certificate " + got.state->Id.ValueString() + " " + c.want_detail);
    EXPECT_EQ(got.state->Status.ValueString(), c.want_status);
  }
  // The time-out counts on the clock: 900 s at 5 s a read.
  std::chrono::nanoseconds waited{0};
  for (auto d : clock_.Sleeps()) waited += d;
  EXPECT_GE(waited, std::chrono::seconds(900));
  EXPECT_LT(waited, std::chrono::seconds(900 + 3 * 5 * 3));
}

TEST_F(CertificateAgainstFake, RefusedDeleteNamesTheAttachments) {
  Control("acm/certificate-outcomes", {{"outcome", "issued"}, {"times", 2}});
  Created attached = Create(Planned("private"));
  ASSERT_TRUE(attached.state);
  const std::string id = attached.state->Id.ValueString();
  const std::string path = "/v1/projects/p-one/acm/certificates/" + id;
  json stored = *fake_.Get(path);
  stored["inUseBy"] = {"arn:velmora:lb:region-1:p-one:listener/lst-b", "arn:velmora:lb:region-1:p-one:listener/lst-a"};
  fake_.Put(path, stored);
  tf::diag::Diagnostics refused = Delete(*attached.state);
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].summary, "Certificate is still attached");
  EXPECT_EQ(refused[0].detail,
            "certificate " + id +
                " cannot be deleted while it is attached to: arn:velmora:lb:region-1:p-one:listener/lst-a, "
                "arn:velmora:lb:region-1:p-one:listener/lst-b. Remove it from those listeners or front door aliases "
                "first (apply the change that detaches it, then destroy the certificate).");
  EXPECT_TRUE(fake_.Get(path).has_value());

  // A 409 whose attachment list is empty: the refusal's own text. A name
  // of its own: the same inputs would be the same certificate.
  certificateModel second = Planned("private");
  second.Name = types::StringValue::Known("other");
  Created other = Create(second);
  const std::string other_path = "/v1/projects/p-one/acm/certificates/" + other.state->Id.ValueString();
  fake_.AddFault({.method = "DELETE", .path_prefix = other_path, .status = 409});
  tf::diag::Diagnostics conflict = Delete(*other.state);
  ASSERT_EQ(conflict.size(), 1u);
  EXPECT_EQ(conflict[0].summary, "Certificate is still attached");
  EXPECT_THAT(conflict[0].detail,
              HasSubstr("certificate " + other.state->Id.ValueString() +
                        " cannot be deleted while it is attached to a listener or a front door alias: "));
  EXPECT_THAT(conflict[0].detail, HasSubstr("409"));

  // Detached, it goes; a second delete finds it gone and succeeds.
  stored["inUseBy"] = json::array();
  fake_.Put(path, stored);
  EXPECT_FALSE(Delete(*attached.state).HasError());
  EXPECT_FALSE(fake_.Get(path).has_value());
  EXPECT_FALSE(Delete(*attached.state).HasError());
}

}  // namespace
}  // namespace acm

// The listener against the fake platform over loopback HTTP: a create with
// certificate ARNs kept as configured, a protocol answered in lower case,
// the certificate list replaced in place, the delete wait over several
// reads and its time-out on the clock seam, a refused delete, and import.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "codegen/generated/resource_lb_listener_resource.h"
#include "internal/resources/common/test_values.h"
#include "internal/resources/lb/listener.h"
#include "internal/resources/lb/test_support.h"

namespace lb {
namespace {

using common::testing::Strings;
using common::testing::Elements;
namespace types = tf::types;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::FirstError;
using testing::Json;
using types::ListValue;
using types::StringValue;

// Runs the generated listener resource, with the hooks of listener.h, against the fake platform.
// The clock is the test's own, so delete waits are counted as recorded sleeps.
class ListenerAgainstFake : public testing::OverHTTP {
 protected:
  void SetUp() override {
    // The base is set up first, since its client and clock go into the resource made next.
    OverHTTP::SetUp();
    listener_ = testing::Make(resource_lb_listener::NewResourceForTest(client_, clock_));
    // The load balancer and the target group that Plan names.
    fake_.Put("/v1/projects/p-one/lb/load-balancers/lb-1", {{"id", "lb-1"}, {"state", "active"}});
    fake_.Put("/v1/projects/p-one/lb/target-groups/tg-1", {{"id", "tg-1"}});
    // Each certificate starts with an empty inUseBy, so the tests can see the listener enter the
    // list and leave it again.
    for (const char* id : {"cert-a", "cert-b"}) {
      fake_.Put(std::string("/v1/projects/p-one/acm/certificates/") + id,
                {{"id", id}, {"arn", std::string("arn:velmora:acm:region-1:p-one:certificate/") + id},
                 {"inUseBy", Json::array()}});
    }
  }

  // An HTTPS listener on port 443 of lb-1; only the certificate list varies between tests. It sets
  // no project.
  listenerModel Plan(ListValue certs) const {
    auto m = listener_.NewPlan<listenerModel>();
    m.LoadBalancerId = StringValue::Known("lb-1");
    m.Protocol = StringValue::Known("HTTPS");
    m.Port = types::Int64Value::Known(443);
    m.DefaultTargetGroupId = StringValue::Known("tg-1");
    m.CertificateIds = std::move(certs);
    return m;
  }

  // The field after acm is empty here, while the stored record has region-1 there. The two
  // spellings differ, so finding this one in the state shows that the configured text was kept,
  // not the platform's.
  static constexpr const char* kArnA = "arn:velmora:acm::p-one:certificate/cert-a";
  testing::Subject listener_;
};

// Follows one listener through create, read and update, each step starting from the state the one
// before it stored.
TEST_F(ListenerAgainstFake, CreateReadAndReplaceTheCertificates) {
  auto created = listener_.Create(Plan(Strings({kArnA, "cert-b"})));
  ASSERT_FALSE(created.diagnostics.HasError()) << FirstError(created.diagnostics);
  auto m = Stored<listenerModel>(created.state);
  EXPECT_THAT(Elements(m.CertificateIds), ElementsAre(kArnA, "cert-b"));
  EXPECT_EQ(m.ProjectId, StringValue::Known("p-one"));
  auto posts = Sent("POST", "/lb/load-balancers/lb-1/listeners");
  ASSERT_EQ(posts.size(), 1u);
  // Both sides are parsed, so the line break inside the literal does not count. The type "forward"
  // is not in the plan; listenerCreateBody adds it. The load balancer appears only in the path.
  EXPECT_EQ(Json::parse(posts[0].body), Json::parse(std::string(R"({"certificateIds":[")") + kArnA +
                                                    R"(","cert-b"],"defaultAction":{"targetGroupId":"tg-1",
      "type":"forward"},"port":443,"protocol":"HTTPS"})"));
  // The certificate manager sees the listener as a user.
  EXPECT_EQ(fake_.Get("/v1/projects/p-one/acm/certificates/cert-a")->at("inUseBy").size(), 1u);

  // A protocol answered in lower case keeps the stored spelling.
  Control("lb/settings", {{"lowerCaseProtocol", true}}, "PUT");
  // The read gets the stored model as its prior, which is where the upper-case protocol and the
  // ARN come from.
  auto read = listener_.Read(m);
  ASSERT_FALSE(read.diagnostics.HasError()) << FirstError(read.diagnostics);
  m = Stored<listenerModel>(read.state);
  EXPECT_EQ(m.Protocol, StringValue::Known("HTTPS"));
  EXPECT_EQ(m.State, StringValue::Known("active"));
  EXPECT_THAT(Elements(m.CertificateIds), ElementsAre(kArnA, "cert-b"));

  // Every certificate removed: the PUT carries an empty array.
  fake_.ClearRequests();
  // The update starts from a copy of the stored model, so the certificate list is the only
  // difference between prior and plan.
  listenerModel planned = m;
  planned.CertificateIds = Strings({});
  auto updated = listener_.Update(m, planned);
  ASSERT_FALSE(updated.diagnostics.HasError()) << FirstError(updated.diagnostics);
  auto puts = Sent("PUT", "/lb/listeners/" + m.Id.ValueString() + "/certificates");
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ(Json::parse(puts[0].body), Json::parse(R"({"certificateIds":[]})"));
  m = Stored<listenerModel>(updated.state);
  EXPECT_TRUE(m.CertificateIds.Elements().empty());
  EXPECT_TRUE(fake_.Get("/v1/projects/p-one/acm/certificates/cert-a")->at("inUseBy").empty());
  // A known empty list reads back empty, not null.
  read = listener_.Read(m);
  // The prior list is empty but not null, so certificateIDsFromAPI passes its null case and
  // returns an empty list. A null here would differ from the configured empty list.
  EXPECT_FALSE(Stored<listenerModel>(read.state).CertificateIds.IsNull());
}

// The certificate list's PUT answers no listener: only a success makes the
// plan the state; a refusal is the update's error, the prior state standing.
TEST_F(ListenerAgainstFake, ARefusedCertificateUpdateKeepsThePriorState) {
  auto created = listener_.Create(Plan(Strings({kArnA})));
  ASSERT_FALSE(created.diagnostics.HasError()) << FirstError(created.diagnostics);
  auto m = Stored<listenerModel>(created.state);
  // The fault answers a single PUT with 409; the create above is a POST and has already gone
  // through.
  fake_.AddFault({.action = fakeapi::Fault::Action::kStatus, .method = "PUT", .times = 1, .status = 409});
  listenerModel planned = m;
  planned.CertificateIds = Strings({"cert-b"});
  auto refused = listener_.Update(m, planned);
  ASSERT_TRUE(refused.diagnostics.HasError());
  EXPECT_EQ(refused.diagnostics[0].summary, "Update listener certificates");
  EXPECT_THAT(refused.diagnostics[0].detail, HasSubstr("409"));
  // The plan named cert-b, so finding the ARN shows that the plan was not stored.
  EXPECT_THAT(Elements(Stored<listenerModel>(refused.state).CertificateIds), ElementsAre(kArnA));
  fake_.ClearFaults();
}

// An unknown list is one the plan left open: it is kept out of the request, and
// syncCreatedListener fills it from the answer.
TEST_F(ListenerAgainstFake, CreateWithoutCertificatesStoresWhatTheListenerHas) {
  auto created = listener_.Create(Plan(ListValue::Unknown(types::StringType())));
  ASSERT_FALSE(created.diagnostics.HasError()) << FirstError(created.diagnostics);
  auto m = Stored<listenerModel>(created.state);
  // The listener has no certificates and the create passes a null prior, so the result is null
  // rather than an empty list.
  EXPECT_TRUE(m.CertificateIds.IsNull());
  EXPECT_FALSE(Json::parse(Sent("POST", "/listeners")[0].body).contains("certificateIds"));

  // The same plan again, while the first listener still stands, is answered 409; the failed create
  // must leave no state behind.
  auto refused = listener_.Create(Plan(ListValue::Unknown(types::StringType())));
  ASSERT_TRUE(refused.diagnostics.HasError());
  EXPECT_THAT(FirstError(refused.diagnostics), HasSubstr("Create listener: http 409"));
  EXPECT_TRUE(refused.state.Raw().IsNull());
}

// Each case sets how many reads still find the listener after its delete, then counts the sleeps.
// Three such reads cost three sleeps; with -1 it never goes, and the wait gives up after 120
// sleeps of one second, the 2m of the error text.
TEST_F(ListenerAgainstFake, DeleteWaitsUntilTheListenerIsGone) {
  struct Case {
    const char* name;
    int reads_after_delete;
    int want_sleeps;
    const char* want_error;
  } cases[] = {
      {"gone at once", 0, 0, nullptr},
      {"gone after three reads", 3, 3, nullptr},
      {"never gone", -1, 120, "listener lis-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Control("lb/settings", {{"listenerReadsAfterDelete", c.reads_after_delete}}, "PUT");
    auto m = Stored<listenerModel>(listener_.Create(Plan(Strings({}))).state);
    // The clock keeps its sleeps across the cases, so each case counts from where the one before
    // it ended.
    const std::size_t slept = clock_.Sleeps().size();
    auto deleted = listener_.Delete(m);
    EXPECT_EQ(clock_.Sleeps().size() - slept, static_cast<std::size_t>(c.want_sleeps));
    if (c.want_error == nullptr) {
      EXPECT_FALSE(deleted.diagnostics.HasError()) << FirstError(deleted.diagnostics);
      EXPECT_FALSE(fake_.Get("/v1/projects/p-one/lb/listeners/" + m.Id.ValueString()));
    } else {
      ASSERT_TRUE(deleted.diagnostics.HasError());
      EXPECT_THAT(FirstError(deleted.diagnostics), HasSubstr(c.want_error));
      EXPECT_THAT(FirstError(deleted.diagnostics), HasSubstr(m.Id.ValueString() + " did not reach deletion within 2m"));
      // The listener that never went is removed from the fake directly, so that it does not
      // outlast its case.
      fake_.Delete("/v1/projects/p-one/lb/listeners/" + m.Id.ValueString());
    }
  }
  // Covers the sleeps of all three cases, 0 + 3 + 120; the interval is constant and does not grow.
  for (auto d : clock_.Sleeps()) EXPECT_EQ(d, std::chrono::seconds(1));
}

TEST_F(ListenerAgainstFake, ARefusedOrMissingDeleteDoesNotWait) {
  auto m = Stored<listenerModel>(listener_.Create(Plan(Strings({}))).state);
  const std::string path = "/v1/projects/p-one/lb/listeners/" + m.Id.ValueString();
  // Only the next DELETE of this one path fails.
  fake_.FailNext(1, 409, "", path, "DELETE");
  auto refused = listener_.Delete(m);
  ASSERT_TRUE(refused.diagnostics.HasError());
  EXPECT_THAT(FirstError(refused.diagnostics), HasSubstr("Delete listener: http 409"));
  // The refused delete left the listener in place. It is then removed behind the resource's back,
  // so the next Delete meets a missing object, which counts as success.
  EXPECT_TRUE(fake_.Get(path));
  ASSERT_TRUE(fake_.Delete(path));
  EXPECT_FALSE(listener_.Delete(m).diagnostics.HasError());
  // Neither the refusal nor the missing listener may start the wait.
  EXPECT_TRUE(clock_.Sleeps().empty());
  // Reading a listener that no longer exists gives a null state, which drops it from the stored
  // state.
  auto read = listener_.Read(m);
  EXPECT_TRUE(read.state.Raw().IsNull());

}

TEST_F(ListenerAgainstFake, ImportIsRefused) {
  // Import is an optional interface of a resource, so the test first checks that this one
  // implements it; the refusal has to come from the hook.
  auto* importer = dynamic_cast<tf::resource::ResourceWithImportState*>(listener_.r.get());
  ASSERT_NE(importer, nullptr);
  // A project with an id, a bare id and an empty string all get the same error: the hook does not
  // look at the identifier.
  for (const char* id : {"p-one/lis-1", "lis-1", ""}) {
    // The response starts with a null state, and the last check confirms that the refusal left it
    // so.
    tf::resource::ImportStateResponse resp{tf::tfsdk::State(&listener_.schema, listener_.Null()), nullptr, {}};
    importer->ImportState(base::Context::Background(), {id}, resp);
    ASSERT_TRUE(resp.diagnostics.HasError()) << id;
    EXPECT_EQ(FirstError(resp.diagnostics),
              "Import unsupported: velmora_lb_listener import needs both project and listener id; recreate via "
              "config instead");
    EXPECT_TRUE(resp.state.Raw().IsNull());
  }
}

}  // namespace
}  // namespace lb

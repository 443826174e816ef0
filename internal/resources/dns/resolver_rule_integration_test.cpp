// velmora_dns_resolver_rule against the fake platform over loopback HTTP:
// the create repeated while the platform answers 404, each attempt under a
// new random key; what ends it at once; reads and deletes naming the VPC;
// imports.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "codegen/generated/resource_dns_resolver_rule_resource.h"
#include "internal/resources/dns/resolver_rule.h"
#include "internal/resources/dns/test_support.h"

namespace dns {
namespace {

namespace types = tf::types;
using namespace std::chrono_literals;
using testing::Json;
using types::ListValue;
using types::StringValue;

// A clock on which Terraform cancels the operation during the first pause.
class CancellingClock final : public velmoraclient::WaitClock {
 public:
  base::Clock::time_point Now() const override { return inner_.Now(); }
  base::SysTime WallNow() const override { return inner_.WallNow(); }
  base::Status SleepFor(const base::Context& ctx, std::chrono::nanoseconds d) const override {
    // The cancel comes before the inner sleep, so that sleep already sees a cancelled context. The
    // context handed to the operation must be one made with WithCancel.
    ctx.Cancel();
    return inner_.SleepFor(ctx, d);
  }

 private:
  // Keeps time for the two readings above, so only the pause behaves differently from the
  // fixture's usual clock.
  velmoraclient::testing::FakeWaitClock inner_;
};

class ResolverRuleOverHTTP : public testing::DNSOverHTTP {
 protected:
  // The clock is a parameter because tests bring their own: one that cancels, or a fresh one per
  // case whose pauses are counted from zero.
  Subject rules(const velmoraclient::WaitClock& clock) {
    return Make(resource_dns_resolver_rule::NewResourceForTest(client_, clock));
  }
  DnsResolverRuleModel Plan(const Subject& s) {
    DnsResolverRuleModel m = s.NewPlan<DnsResolverRuleModel>();
    m.VpcId = StringValue::Known("vpc-1");
    // The domain and both targets are written unlike the platform's canonical form: mixed case, no
    // final dot on the domain, the default port, a capital in the TLS name. A test that gets them
    // back unchanged shows that the user's spelling was kept.
    m.Domain = StringValue::Known("Corp.Example");
    m.ForwardTo = ListValue::Must(types::StringType(), {StringValue::Known("10.0.0.2@53"),
                                                        StringValue::Known("10.0.0.9#Resolver.")});
    m.Recurse = types::BoolValue::Known(false);
    m.ForwardTls = types::BoolValue::Known(true);
    return m;
  }
  std::vector<fakeapi::Request> Creates() const { return Sent("POST", "/dns/resolver-rules"); }
};

TEST_F(ResolverRuleOverHTTP, ACreateAnswered404IsRepeatedWithFreshKeys) {
  // Two answers of 404 come before the rule is made, which gives three requests with two pauses
  // between them. The upper-case setting makes the stored domain differ from the planned one.
  Control("dns/settings", {{"ruleCreatesNotFound", 2}, {"domainCase", "upper"}});
  Subject s = rules(clock_);
  auto resp = s.Create(Plan(s));
  DnsResolverRuleModel got = Stored<DnsResolverRuleModel>(resp);
  EXPECT_TRUE(resp.state.Raw().IsWhollyKnown());
  // The user's spelling stays: the platform answers the same rule in its
  // canonical form.
  EXPECT_EQ(got.Domain, StringValue::Known("Corp.Example"));
  EXPECT_EQ(got.ForwardTo, Plan(s).ForwardTo);
  EXPECT_TRUE(types::Known(got.BlockedTargets));
  // The plan names no project, so this value comes from the client's default.
  EXPECT_EQ(got.ProjectId, StringValue::Known("p-one"));

  auto posts = Creates();
  ASSERT_EQ(posts.size(), 3u);
  // A set drops repeated keys, so three entries mean three different keys. A single request
  // without the header would still count as one entry, which is why the empty text is ruled out
  // separately.
  std::set<std::string> keys;
  for (const auto& p : posts) keys.insert(p.Header("Idempotency-Key"));
  EXPECT_EQ(keys.size(), 3u);
  EXPECT_FALSE(keys.contains(""));
  EXPECT_EQ(clock_.Sleeps(), (std::vector<std::chrono::nanoseconds>{2s, 2s}));
  // The domain is sent with a final dot but in the user's case, while the targets go out as
  // written. Bringing them to canonical form is left to the platform.
  EXPECT_EQ(*posts[0].JsonBody(), Json({{"vpcId", "vpc-1"},
                                        {"domain", "Corp.Example."},
                                        {"forwardTo", {"10.0.0.2@53", "10.0.0.9#Resolver."}},
                                        {"recurse", false},
                                        {"forwardTls", true}}));
  auto stored = fake_.Get("/v1/projects/p-one/dns/resolver-rules/" + std::to_string(got.Id.ValueInt64()));
  ASSERT_TRUE(stored);
  // Shows that the platform really holds another spelling, without which the check on the kept
  // domain would prove little.
  EXPECT_EQ((*stored)["domain"], "CORP.EXAMPLE.");
}

TEST_F(ResolverRuleOverHTTP, ACreateEndsOnAnyOtherAnswerOrAtTheDeadline) {
  struct Case {
    const char* what;
    int not_found;  // 404s the platform answers first
    int status;     // then this fault (0: none)
    std::size_t attempts;
    std::size_t sleeps;
    std::string detail_prefix;
  };
  // With a pause of 2 s and a limit of 60 s there is room for 30 pauses, so 31 attempts; 1000
  // answers of 404 are more than the create can use up. The other statuses end it at the first
  // attempt, without a pause.
  const std::vector<Case> cases = {
      {"404 until the deadline", 1000, 0, 31, 30, "http 404: "},
      {"409 once", 0, 409, 1, 0, "http 409: "},
      {"429", 0, 429, 1, 0, "http 429: "},
      {"503", 0, 503, 1, 0, "http 503: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty fake and its own clock, as the counts below would otherwise
    // include the requests and pauses of the case before.
    fake_.Reset();
    velmoraclient::testing::FakeWaitClock clock;
    Control("dns/settings", {{"ruleCreatesNotFound", c.not_found}});
    if (c.status != 0) fake_.AddFault({.method = "POST", .path_prefix = "/v1/projects/p-one/dns", .status = c.status});
    Subject s = rules(clock);
    auto resp = s.Create(Plan(s));
    ASSERT_TRUE(resp.diagnostics.HasError());
    EXPECT_EQ(resp.diagnostics[0].summary, "Create DNS resolver rule");
    // Only the start is compared, since the rest of the detail is text from the platform.
    EXPECT_TRUE(resp.diagnostics[0].detail.starts_with(c.detail_prefix)) << resp.diagnostics[0].detail;
    EXPECT_TRUE(resp.state.Raw().IsNull());
    EXPECT_EQ(Creates().size(), c.attempts);
    EXPECT_EQ(clock.Sleeps().size(), c.sleeps);
  }
}

TEST_F(ResolverRuleOverHTTP, CancellingDuringThePauseEndsTheCreate) {
  // More answers of 404 are waiting than the one that is used, so a create that went on after the
  // cancel would show up as a second request.
  Control("dns/settings", {{"ruleCreatesNotFound", 5}});
  CancellingClock clock;
  Subject s = rules(clock);
  const base::Context ctx = base::Context::Background().WithCancel();
  auto resp = s.Create(Plan(s), ctx);
  ASSERT_TRUE(resp.diagnostics.HasError());
  EXPECT_EQ(resp.diagnostics[0].summary, "Create DNS resolver rule");
  // The error reported is the cancellation, not the 404 that led to the pause.
  EXPECT_EQ(resp.diagnostics[0].detail, base::CanceledError().Text());
  EXPECT_EQ(Creates().size(), 1u);
}

TEST_F(ResolverRuleOverHTTP, ReadAndDeleteNameTheVPC) {
  Subject s = rules(clock_);
  DnsResolverRuleModel got = Stored<DnsResolverRuleModel>(s.Create(Plan(s)));
  const std::string path = "/v1/projects/p-one/dns/resolver-rules/" + std::to_string(got.Id.ValueInt64());
  auto read = s.Read(got);
  ASSERT_FALSE(read.diagnostics.HasError());
  EXPECT_EQ(Sent("GET", path).back().Param("vpcId"), "vpc-1");

  for (int status : {200, 202, 409}) {
    SCOPED_TRACE(status);
    // The fault answers one request in place of the fake, so the rule is still there after each
    // round and can be deleted again. 200 and 202 count as done, 409 as an error.
    fake_.AddFault({.method = "DELETE", .path_prefix = path, .times = 1, .status = status, .body = "{}"});
    auto resp = s.Delete(got);
    EXPECT_EQ(resp.diagnostics.HasError(), status == 409);
  }
  EXPECT_FALSE(s.Delete(got).diagnostics.HasError());  // 204
  EXPECT_EQ(Sent("DELETE", path).back().Param("vpcId"), "vpc-1");
  EXPECT_FALSE(s.Delete(got).diagnostics.HasError());  // 404: gone already
  // A rule that is gone is no error on a read: the state becomes null, and Terraform then plans to
  // create the rule again.
  auto gone = s.Read(got);
  EXPECT_FALSE(gone.diagnostics.HasError());
  EXPECT_TRUE(gone.state.Raw().IsNull());
}

TEST_F(ResolverRuleOverHTTP, ImportTakesThreeParts) {
  struct Case {
    std::string id;
    bool default_project;
    std::string project;  // empty: refused with `detail`
    std::string detail;
  };
  const std::string shape = "expected `<project_id>/<vpc_id>/<id>`, got ";
  // With two parts the project comes from the client, so "vpc-1/42" works with a default project
  // and is refused without one. An empty part is refused too, and the id must be a number to its
  // last character: "4x" fails.
  const std::vector<Case> cases = {
      {"p-a/vpc-1/42", true, "p-a", ""},
      {"p-a/vpc-1/42", false, "p-a", ""},
      {"vpc-1/42", true, "p-one", ""},
      {"p-a/vpc-1/x", true, "", "id must be an integer"},
      {"p-a/vpc-1/4x", true, "", "id must be an integer"},
      {"vpc-1/42", false, "", shape + "\"vpc-1/42\""},
      {"p-a//42", true, "", shape + "\"p-a//42\""},
      {"42", true, "", shape + "\"42\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Subject s = Make(
        resource_dns_resolver_rule::NewResourceForTest(c.default_project ? client_ : no_project_client_, clock_));
    auto resp = s.Import(c.id);
    if (c.project.empty()) {
      ASSERT_TRUE(resp.diagnostics.HasError());
      EXPECT_EQ(resp.diagnostics[0].summary, "Import DNS resolver rule");
      EXPECT_EQ(resp.diagnostics[0].detail, c.detail);
      continue;
    }
    // The detail is read only when the assertion fails, so an empty list of diagnostics is never
    // indexed.
    ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
    DnsResolverRuleModel got;
    ASSERT_FALSE(resp.state.Get(got).HasError());
    EXPECT_EQ(got.ProjectId, StringValue::Known(c.project));
    EXPECT_EQ(got.VpcId, StringValue::Known("vpc-1"));
    EXPECT_EQ(got.Id, types::Int64Value::Known(42));
  }
}

}  // namespace
}  // namespace dns

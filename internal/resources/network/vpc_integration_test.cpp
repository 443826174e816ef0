// velmora_vpc against the fake platform over loopback HTTP: the create's
// wait and key, the update's body, the delete's gateway switch and wait, and
// the platform's unexpected answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/generated/resource_vpc.h"
#include "codegen/generated/resource_vpc_resource.h"
#include "internal/resources/network/test_support.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/replay.h"

namespace network {
namespace {

using resource_vpc::VpcModel;

namespace types = tf::types;
using testing::Json;
using types::BoolValue;
using types::StringValue;

// Builds the VPC resource on the fixture's client and fake clock, so waits cost no real time and
// their sleeps can be counted.
class VPCOverHTTP : public testing::NetworkOverHTTP {
 protected:
  Subject vpc() { return Make(resource_vpc::NewResourceForTest(client_, clock_)); }
  // The gateway is on in this plan. Tests of the delete that want no PATCH before the DELETE must
  // set it to false in the created model.
  VpcModel Plan(const Subject& s) {
    VpcModel m = s.NewPlan<VpcModel>();
    m.Name = StringValue::Known("core");
    m.InternetGateway = BoolValue::Known(true);
    m.DnsHostnames = BoolValue::Known(true);
    m.DnsResolution = BoolValue::Known(true);
    return m;
  }
  std::string Path(const std::string& id) const { return "/v1/projects/p-one/network/vpcs/" + id; }
};

TEST_F(VPCOverHTTP, CreateWaitsUntilAvailableUnderItsDeterministicKey) {
  Subject s = vpc();
  VpcModel plan = Plan(s);
  auto resp = s.Create(plan);
  VpcModel got = Stored<VpcModel>(resp);
  // Terraform accepts no unknown value in the state after an apply, so the values the plan left
  // open must be known or null by now.
  EXPECT_TRUE(resp.state.Raw().IsWhollyKnown());
  EXPECT_EQ(got.ProjectId, StringValue::Known("p-one"));
  EXPECT_EQ(got.CidrBlock, StringValue::Known("10.0.0.0/16"));  // assigned by the platform
  EXPECT_EQ(got.Region, StringValue::Known("region-1"));
  EXPECT_TRUE(types::Known(got.TransitIp));  // wired once available
  EXPECT_TRUE(got.Description.IsNull());
  EXPECT_TRUE(got.OwnedBy.IsNull());
  const std::string id = got.Id.ValueString();
  EXPECT_EQ(Sent("GET", "/vpcs/" + id).size(), 3u);  // creating, creating, available
  // The wait sleeps between probes and not after the last: three GETs, two sleeps.
  EXPECT_EQ(clock_.Sleeps().size(), 2u);

  auto posts = Sent("POST", "/network/vpcs");
  ASSERT_EQ(posts.size(), 1u);
  // The scope holds the project and the name, and the fingerprint starts with the name; its other
  // two fields are empty for this plan. Equal inputs give the same key, which lets the platform
  // recognise a repeated create.
  EXPECT_EQ(posts[0].Header("Idempotency-Key"),
            velmoraclient::DeterministicKey("velmora_vpc/p-one/core", "core||"));
  const Json body = *posts[0].JsonBody();
  EXPECT_EQ(body, Json({{"name", "core"}, {"internetGateway", true}, {"dnsHostnames", true}, {"dnsResolution", true}}));
}

// A create that was accepted but whose wait fails must report the error and still store the VPC.
// Without its id in the state, a later destroy could not find it.
TEST_F(VPCOverHTTP, FailedWaitsKeepTheVPCTracked) {
  struct Case {
    const char* outcome;
    std::string detail_suffix;
    size_t sleeps;
  };
  // The error outcome ends the wait early, after 2 sleeps. The stuck one runs to the deadline: 120
  // sleeps for 2m0s, so one sleep for each second.
  const std::vector<Case> cases = {
      {"error", " entered `error` state during reconciliation", 2},
      {"stuck", " never reached \"available\" (last seen: creating) within 2m0s", 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outcome);
    fake_.Reset();
    // A new clock for each case starts the sleep count at zero; the fixture's clock would add up
    // the cases.
    velmoraclient::testing::FakeWaitClock clock;
    Subject s = Make(resource_vpc::NewResourceForTest(client_, clock));
    Control("network/outcomes", {{"kind", "vpc"}, {"outcome", c.outcome}});
    auto resp = s.Create(Plan(s));
    ASSERT_TRUE(resp.diagnostics.HasError());
    EXPECT_EQ(resp.diagnostics[0].summary, "Create VPC");
    // The order matters: a null state has no id to read, and the id is needed below to build the
    // expected detail.
    ASSERT_FALSE(resp.state.IsNull());
    EXPECT_TRUE(resp.state.Raw().IsWhollyKnown());
    VpcModel stored;
    ASSERT_FALSE(resp.state.Get(stored).HasError());
    EXPECT_EQ(resp.diagnostics[0].detail, "VPC " + stored.Id.ValueString() + c.detail_suffix);
    EXPECT_EQ(stored.CidrBlock, StringValue::Known("10.0.0.0/16"));
    EXPECT_EQ(clock.Sleeps().size(), c.sleeps);
  }
}

TEST_F(VPCOverHTTP, AVPCThatReadsAsGoneAfterItsCreateIsCreatedAgainAtOnce) {
  // An answer naming a VPC that reads 404 is a replay of an earlier
  // create's: the create goes out once more under a fresh key, without
  // waiting out the deadline.
  velmoraclient::testing::FakeWaitClock clock;
  Subject s = Make(resource_vpc::NewResourceForTest(client_, clock));
  Control("network/outcomes", {{"kind", "vpc"}, {"outcome", "missing"}});
  auto resp = s.Create(Plan(s));
  ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
  VpcModel stored;
  ASSERT_FALSE(resp.state.Get(stored).HasError());
  // The stored id must be that of a VPC the fake really holds, so the one from the second create
  // and not the missing one.
  EXPECT_TRUE(fake_.Get("/v1/projects/p-one/network/vpcs/" + stored.Id.ValueString()).has_value());
  std::vector<std::string> keys;
  for (const auto& r : fake_.Requests()) {
    if (r.method == "POST") keys.push_back(r.Header("Idempotency-Key"));
  }
  ASSERT_EQ(keys.size(), 2u);
  // Under the same key the platform would replay the first answer and name the missing VPC again.
  EXPECT_NE(keys[0], keys[1]);
  // A small bound is enough to tell this from waiting out the deadline, which takes 120 sleeps.
  EXPECT_LT(clock.Sleeps().size(), 5u);
}

TEST_F(VPCOverHTTP, UnexpectedCreateAnswersAreErrors) {
  struct Case {
    int status;
    std::string body;
    std::string content_type;
    std::string detail;
  };
  // The detail is the status and the trimmed body: blanks around the JSON go, and a body of two
  // spaces leaves just "http 202". A 201 is an error even though its body names an id.
  const std::vector<Case> cases = {
      {201, " {\"id\":\"vpc-x\"} \n", "application/json", "http 201: {\"id\":\"vpc-x\"}"},
      {202, "accepted", "text/plain", "http 202: accepted"},
      {202, "  ", "text/plain", "http 202"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    // Drops what is left of the previous case's fault, so its answer cannot reach this one.
    fake_.ClearFaults();
    // Twice: an accepted create whose answer cannot be read is sent once
    // more under its key, to get the answer the platform kept.
    fake_.AddFault({.method = "POST", .path_prefix = "/v1/projects/p-one/network/vpcs", .times = 2,
                    .status = c.status, .body = c.body, .content_type = c.content_type});
    Subject s = vpc();
    auto resp = s.Create(Plan(s));
    ASSERT_TRUE(resp.diagnostics.HasError());
    EXPECT_EQ(resp.diagnostics[0].summary, "Create VPC");
    EXPECT_EQ(resp.diagnostics[0].detail, c.detail);
    // No readable VPC came back, so there is no id to track and nothing is stored.
    EXPECT_TRUE(resp.state.IsNull());
  }
}

TEST_F(VPCOverHTTP, UpdateSendsEveryKnownInputAndTagsDoNotChangeTheKey) {
  Subject s = vpc();
  VpcModel plan = Plan(s);
  plan.Tags = types::MapValue::Must(types::StringType(), {{"env", StringValue::Known("test")}});
  VpcModel prior = Stored<VpcModel>(s.Create(plan));
  // Starting from the prior state keeps the untouched inputs known, which is why both DNS settings
  // appear in the PATCH although they do not change.
  VpcModel next = prior;
  next.DisplayName = StringValue::Known("Core");
  // An empty text is not the same as null: it is known, so it is sent, and the state must give it
  // back as "".
  next.Description = StringValue::Known("");
  next.InternetGateway = BoolValue::Known(false);
  // A plan leaves a computed value unknown when it may change; with the gateway off it comes back
  // null.
  next.TransitIp = StringValue::Unknown();
  // Must be computed before the update, which may move the update time that the key covers. The
  // fingerprint reads display name, empty description, gateway, the two DNS settings, then the
  // tags as JSON.
  const std::string expected_key = UpdateKey(Path(prior.Id.ValueString()), "velmora_vpc/update/p-one/" + prior.Id.ValueString(),
                                             "Core||false|true|true|{\"env\":\"test\"}");
  auto resp = s.Update(prior, next);
  ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
  VpcModel got;
  ASSERT_FALSE(resp.state.Get(got).HasError());
  EXPECT_EQ(got.DisplayName, StringValue::Known("Core"));
  EXPECT_EQ(got.Description, StringValue::Known(""));  // the platform keeps no empty text
  EXPECT_EQ(got.InternetGateway, BoolValue::Known(false));
  EXPECT_TRUE(got.TransitIp.IsNull());
  EXPECT_EQ(got.Tags, plan.Tags);

  auto patches = Sent("PATCH", Path(prior.Id.ValueString()));
  ASSERT_EQ(patches.size(), 1u);
  // The body is compared whole, so an extra field fails too; the name is known in the model but is
  // not part of the update.
  EXPECT_EQ(*patches[0].JsonBody(), Json({{"displayName", "Core"},
                                          {"description", ""},
                                          {"internetGateway", false},
                                          {"dnsHostnames", true},
                                          {"dnsResolution", true},
                                          {"tags", {{"env", "test"}}}}));
  const std::string key = patches[0].Header("Idempotency-Key");
  // The key covers the VPC's update time as read before the change.
  EXPECT_EQ(key, expected_key);
  // Only the tags change: the fingerprint names them, so the key differs.
  VpcModel retagged = got;
  retagged.Tags = types::MapValue::Must(types::StringType(), {{"env", StringValue::Known("prod")}});
  ASSERT_FALSE(s.Update(got, retagged).diagnostics.HasError());
  auto again = Sent("PATCH", Path(prior.Id.ValueString()));
  ASSERT_EQ(again.size(), 2u);
  EXPECT_NE(again[1].Header("Idempotency-Key"), key);
}

TEST_F(VPCOverHTTP, ReadCopiesThePlatformAndDropsAVanishedVPC) {
  Subject s = vpc();
  VpcModel created = Stored<VpcModel>(s.Create(Plan(s)));
  // Editing the stored object directly stands for a change made outside the resource, which the
  // next read has to pick up.
  Json object = *fake_.Get(Path(created.Id.ValueString()));
  object["tags"] = {{"b", "2"}, {"a", "1"}};
  object["secondaryCidrBlocks"] = {"10.9.0.0/16", "10.3.0.0/16"};
  object["ownedBy"] = {{"id", "default-network"}, {"kind", "platform"}};
  object["description"] = "";
  fake_.Put(Path(created.Id.ValueString()), object);
  auto read = s.Read(created);
  ASSERT_FALSE(read.diagnostics.HasError());
  VpcModel got;
  ASSERT_FALSE(read.state.Get(got).HasError());
  // The created model had a null description, and the platform's empty text is now copied as it
  // is.
  EXPECT_EQ(got.Description, StringValue::Known(""));
  EXPECT_EQ(got.OwnedBy.Kind, StringValue::Known("platform"));
  ASSERT_EQ(got.SecondaryCidrBlocks.Elements().size(), 2u);
  EXPECT_EQ(got.Tags.Elements().size(), 2u);

  // Removed behind the resource's back: the read then answers with a null state and no error, so
  // the next plan can create the VPC again.
  ASSERT_TRUE(fake_.Delete(Path(created.Id.ValueString())));
  auto gone = s.Read(created);
  EXPECT_FALSE(gone.diagnostics.HasError());
  EXPECT_TRUE(gone.state.IsNull());
}

TEST_F(VPCOverHTTP, DeleteSwitchesTheGatewayOffThenWaitsUntilGone) {
  Subject s = vpc();
  VpcModel created = Stored<VpcModel>(s.Create(Plan(s)));
  const std::string path = Path(created.Id.ValueString());
  // Forgets the create's requests, so the list of methods below holds the delete's calls alone.
  fake_.ClearRequests();
  // The gateway switch's answer is not examined: a 409 changes nothing.
  fake_.AddFault({.method = "PATCH", .path_prefix = path, .status = 409});
  auto resp = s.Delete(created);
  ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
  std::vector<std::string> calls;
  for (const auto& r : fake_.Requests()) calls.push_back(r.method);
  // The order is part of the check: the gateway goes off before the DELETE, and the probes start
  // after it.
  EXPECT_EQ(calls, (std::vector<std::string>{"PATCH", "DELETE", "GET", "GET"}));  // deleting, then 404
  const auto patch = Sent("PATCH", path);
  ASSERT_EQ(patch.size(), 1u);
  EXPECT_EQ(*patch[0].JsonBody(), Json({{"internetGateway", false}}));
  EXPECT_EQ(patch[0].Header("Idempotency-Key").size(), 36u);  // the client's random key
  EXPECT_FALSE(fake_.Get(path).has_value());

  // Without a gateway nothing is switched; an object already gone is done.
  created.InternetGateway = BoolValue::Known(false);
  fake_.ClearRequests();
  EXPECT_FALSE(s.Delete(created).diagnostics.HasError());
  EXPECT_TRUE(Sent("PATCH", path).empty());
  // An answer that the VPC is already gone ends the delete at once, so no probe is sent.
  EXPECT_EQ(Sent("GET", path).size(), 0u);
}

TEST_F(VPCOverHTTP, DeleteAnswersAndProbesThatAreNotAGoneVPC) {
  Subject s = vpc();
  VpcModel created = Stored<VpcModel>(s.Create(Plan(s)));
  // With the gateway off the delete sends no PATCH, and the cases below concern just the DELETE
  // and its probes.
  created.InternetGateway = BoolValue::Known(false);
  const std::string path = Path(created.Id.ValueString());
  struct Answer {
    int status;
    std::string body;
    std::string detail;
  };
  // Success codes are not enough: a 204 and a 200 with an empty object are refused like the 409,
  // as neither is the accepted answer the delete expects. The faults replace the fake's own
  // handling, so the VPC is still there for the next case.
  for (const Answer& a : {Answer{204, "", "http 204"},
                          Answer{409, R"({"code":"CONFLICT"})", R"(http 409: {"code":"CONFLICT"})"},
                          Answer{200, "{}", "http 200: {}"}}) {
    fake_.ClearFaults();
    fake_.AddFault({.method = "DELETE", .path_prefix = path, .status = a.status, .body = a.body});
    auto resp = s.Delete(created);
    ASSERT_TRUE(resp.diagnostics.HasError());
    EXPECT_EQ(resp.diagnostics[0].summary, "Delete VPC");
    EXPECT_EQ(resp.diagnostics[0].detail, a.detail);
  }
  fake_.ClearFaults();
  // Probes answered 500 and 200 keep the wait going until the object is gone.
  fake_.AddFault({.method = "GET", .path_prefix = path, .times = 2, .status = 500});
  // The fixture's clock already holds the create's sleeps, so the delete's share is the
  // difference.
  const size_t before = clock_.Sleeps().size();
  ASSERT_FALSE(s.Delete(created).diagnostics.HasError());
  // Three sleeps lie between four probes: two answered 500, one that still finds the VPC deleting,
  // and the 404.
  EXPECT_EQ(clock_.Sleeps().size() - before, 3u);

  // A VPC that never goes: the time-out text with the kind word.
  VpcModel second = Plan(s);
  // A different name gives this create another scope and so another key, which keeps it from being
  // taken for a repeat of the first.
  second.Name = StringValue::Known("edge");
  VpcModel other = Stored<VpcModel>(s.Create(second));
  other.InternetGateway = BoolValue::Known(false);
  const std::string other_path = Path(other.Id.ValueString());
  // Each GET of this path now says "deleting", so the wait can end only at its deadline. The
  // handler captures other by reference, so other must outlive the delete below.
  fake_.Handle("GET", other_path, [&](const fakeapi::Request&) -> std::optional<fakeapi::Reply> {
    return fakeapi::Reply::JSON(200, Json{{"id", other.Id.ValueString()}, {"state", "deleting"}});
  });
  auto stuck = s.Delete(other);
  ASSERT_TRUE(stuck.diagnostics.HasError());
  EXPECT_EQ(stuck.diagnostics[0].detail, "VPC " + other.Id.ValueString() + " did not reach deletion within 2m0s");
}

}  // namespace
}  // namespace network

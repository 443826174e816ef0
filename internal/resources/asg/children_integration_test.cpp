// The attachment, the lifecycle hook and the scaling policy against the
// fake platform over loopback HTTP.
#include <gtest/gtest.h>

#include <string>

#include "api/gen/autoscaling.api.gen.h"
#include "api/gen/autoscaling.gen.h"
#include "codegen/generated/resource_asg_attachment_resource.h"
#include "codegen/generated/resource_asg_lifecycle_hook_resource.h"
#include "codegen/generated/resource_asg_scaling_policy_resource.h"
#include "internal/resources/asg/test_support.h"

namespace asg {
namespace {

namespace types = tf::types;
using fakeapi::Json;
using types::StringValue;

// Gives each test a group of its own on the fake platform, since attachments, hooks and policies
// are all addressed below a group.
class ChildrenOverHTTP : public testing::AsgOverHTTP {
 protected:
  void SetUp() override {
    // The base's SetUp comes first: fake_ and client_ are used right after it.
    AsgOverHTTP::SetUp();
    // The group created below names this template, so it is stored before the create.
    fake_.Put("/v1/projects/p-one/asg/launch-templates/lt-1", Json{{"id", "lt-1"}});
    gen::AutoScalingGroupCreateRequest body;
    body.Name = "web";
    body.LaunchTemplateId = "lt-1";
    body.MinSize = 0;
    body.MaxSize = 10;
    body.SubnetIds = gen::List<std::string>{"subnet-a"};
    auto made = client_->autoscaling->CreateAutoScalingGroupWithResponse(base::Context::Background(), "p-one", body);
    // A fatal assertion, because the next line reads the id out of JSON201.
    ASSERT_TRUE(made && made->JSON201);
    group_ = made->JSON201->Id;
  }
  // The id the fake gave the group; the tests build their models and their fault paths from it.
  std::string group_;
};

// The attachment's model, read and written by attribute name.
struct attached {
  types::StringValue Id, ProjectId, AutoScalingGroupId, InstanceId, LifecycleState;
  types::BoolValue Decrement;
  // The attribute name in each pair is what binds a member to the schema, so Decrement can be
  // shorter than decrement_desired_on_detach.
  static constexpr auto kFields = std::tuple{types::Field{"id", &attached::Id},
                                             types::Field{"project_id", &attached::ProjectId},
                                             types::Field{"auto_scaling_group_id", &attached::AutoScalingGroupId},
                                             types::Field{"instance_id", &attached::InstanceId},
                                             types::Field{"decrement_desired_on_detach", &attached::Decrement},
                                             types::Field{"lifecycle_state", &attached::LifecycleState}};
};

// Each case attaches i-1, prepares how the detach will be answered and deletes the resource. The
// outcomes differ by status: 400 and 409 leave one warning, 404 passes in silence as the group
// took its members with it, and 403 stays an error.
TEST_F(ChildrenOverHTTP, ADetachThePlatformRefusesIsAWarningAndAnyOtherFailureAnError) {
  auto s = Make(resource_asg_attachment::NewResource());
  const struct {
    const char* name;
    int fault;  // 0: the platform's own answer
    // False empties the member list after the attach, so that the refusal comes from the fake
    // itself and not from an injected fault.
    bool attached;
    const char* error;    // summary, or nullptr
    const char* warning;  // summary, or nullptr
  } cases[] = {
      {"202", 0, true, nullptr, nullptr},
      {"409, no longer a member", 0, false, nullptr, "Instance no longer attached"},
      {"400", 400, true, nullptr, "Instance no longer attached"},
      {"404, the group is gone", 404, true, nullptr, nullptr},
      {"403", 403, true, "Detach instance", nullptr},
  };
  for (const auto& c : cases) {
    auto plan = s.NewPlan<attached>();
    plan.AutoScalingGroupId = StringValue::Known(group_);
    plan.InstanceId = StringValue::Known("i-1");
    plan.Decrement = types::BoolValue::Known(false);
    auto made = Stored<attached>(s.Create(plan));
    // InService and not Pending, the value syncAttached falls back to, so the attach's answer did
    // list the instance.
    EXPECT_EQ(made.LifecycleState, StringValue::Known("InService")) << c.name;
    if (!c.attached) {
      fake_.Put("/v1/projects/p-one/asg/groups/" + group_ + "/members", Json{{"items", Json::array()}});
    }
    // The path given here is the beginning of /actions/detach-instances, the call the delete
    // makes.
    if (c.fault != 0) fake_.FailNext(1, c.fault, "", "/v1/projects/p-one/asg/groups/" + group_ + "/actions/detach");
    auto resp = s.Delete(made);
    EXPECT_EQ(resp.diagnostics.HasError(), c.error != nullptr) << c.name;
    if (c.error) {
      EXPECT_EQ(resp.diagnostics[0].summary, c.error) << c.name;
    }
    if (c.warning) {
      // Exactly one diagnostic, so the warning is not joined by a second message; the fatal form
      // also guards the index below.
      ASSERT_EQ(resp.diagnostics.size(), 1u) << c.name;
      EXPECT_EQ(resp.diagnostics[0].summary, c.warning) << c.name;
    }
    // A detach answered with a fault leaves i-1 in the group, so the list is emptied before the
    // next case attaches it again.
    fake_.Put("/v1/projects/p-one/asg/groups/" + group_ + "/members", Json{{"items", Json::array()}});
  }
  auto detaches = Sent("POST", "/actions/detach-instances");
  ASSERT_FALSE(detaches.empty());
  // The first detach is the 202 case's. A false flag is sent as false and not left out.
  EXPECT_EQ(Json::parse(detaches[0].body), Json::parse(R"({"decrementDesiredCapacity":false,"instanceIds":["i-1"]})"));
  auto attaches = Sent("POST", "/actions/attach-instances");
  ASSERT_FALSE(attaches.empty());
  // The detach flag belongs to the model only until the delete: the attach's body has the ids and
  // nothing else.
  EXPECT_EQ(Json::parse(attaches[0].body), Json::parse(R"({"instanceIds":["i-1"]})"));
}

// Follows one hook and then one policy through create, and the hook through read too, to show that
// the text written in the plan survives and that a bad document stops the write.
TEST_F(ChildrenOverHTTP, DocumentsKeepTheirPlannedTextAndRefuseWhatIsNotJSON) {
  Control("asg/added-members", {{"members", {{"added", true}}}});
  auto hooks = Make(resource_asg_lifecycle_hook::NewResource());
  auto hook = hooks.NewPlan<hookModel>();
  hook.AutoScalingGroupId = StringValue::Known(group_);
  hook.Name = StringValue::Known("h");
  hook.Transition = StringValue::Known("autoscaling:EC2_INSTANCE_TERMINATING");
  // The spacing, the 1.0 and z before a are all things that parsing and printing again could
  // change, so equality below shows the text itself was kept.
  hook.NotificationMetadata = StringValue::Known(R"({ "z": 1.0, "a": "<b>" })");
  auto made = Stored<hookModel>(hooks.Create(hook));
  EXPECT_EQ(made.NotificationMetadata, hook.NotificationMetadata);
  EXPECT_TRUE(made.Id.ValueString().starts_with("lh-"));
  // The read goes through hookAfterRead, where the held text is weighed against the platform's
  // document.
  auto read = hooks.Read(made);
  hookModel after;
  ASSERT_FALSE(read.state.Get(after).HasError());
  EXPECT_EQ(after.NotificationMetadata, hook.NotificationMetadata);

  // The text "null" sends no metadata and stays.
  hook.NotificationMetadata = StringValue::Known("null");
  made = Stored<hookModel>(hooks.Create(hook));
  EXPECT_FALSE(Json::parse(Sent("PUT", "/hooks/h").back().body).contains("notificationMetadata"));
  ASSERT_FALSE(hooks.Read(made).state.Get(after).HasError());
  EXPECT_EQ(after.NotificationMetadata, StringValue::Known("null"));

  // This text fails in hookBody's parse, which adds the error.
  hook.NotificationMetadata = StringValue::Known("{broken");
  auto refused = hooks.Create(hook);
  ASSERT_TRUE(refused.diagnostics.HasError());
  EXPECT_EQ(refused.diagnostics[0].summary, "Invalid JSON");

  auto policies = Make(resource_asg_scaling_policy::NewResource());
  auto policy = policies.NewPlan<policyModel>();
  policy.AutoScalingGroupId = StringValue::Known(group_);
  policy.Name = StringValue::Known("p");
  policy.PolicyKind = StringValue::Known("scheduled");
  policy.Enabled = types::BoolValue::Known(false);
  // The first two are valid JSON but no objects, the third does not parse; policyBody gives both
  // kinds the same summary.
  for (const char* text : {"[1]", "\"text\"", "not json"}) {
    policy.Config = StringValue::Known(text);
    auto no = policies.Create(policy);
    ASSERT_TRUE(no.diagnostics.HasError()) << text;
    EXPECT_EQ(no.diagnostics[0].summary, "Invalid JSON") << text;
  }
  // None of the refused configs reached the platform. This also makes the PUT checked at index 0
  // below the accepted one's.
  EXPECT_TRUE(Sent("PUT", "/policies/p").empty());
  policy.Config = StringValue::Known(R"({"scheduleCron": "0 8 * * *"})");
  auto p = Stored<policyModel>(policies.Create(policy));
  EXPECT_EQ(p.Config, policy.Config);
  EXPECT_EQ(p.Enabled, types::BoolValue::Known(false));
  // The config travels as a nested object and not as a string. Comparing parsed values leaves the
  // spacing of the sent text out of it.
  EXPECT_EQ(Json::parse(Sent("PUT", "/policies/p")[0].body),
            Json::parse(R"({"config":{"scheduleCron":"0 8 * * *"},"enabled":false,"policyKind":"scheduled"})"));
}

}  // namespace
}  // namespace asg

// velmora_lb_listener under the real OpenTofu CLI against the fake
// platform, with its load balancer and target group: create with a
// certificate ARN, a clean plan (also while the platform answers the
// protocol in lower case), the certificate list replaced in place, a
// replacement whose delete waits for the old listener, import refused, a
// vanished listener planned as a create, and destroy in order.
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class LbListener : public VelmoraTest {
 protected:
  void SetUp() override {
    VelmoraTest::SetUp();
    if (IsSkipped()) return;
    for (const char* id : {"cert-aaa1", "cert-bbb2"}) {
      ASSERT_TRUE(fake().PutObject(fmt::format("/v1/projects/{}/acm/certificates/{}", kProject, id),
                                   {{"id", id},
                                    {"arn", fmt::format("arn:velmora:acm:region-1:{}:certificate/{}", kProject, id)},
                                    {"inUseBy", nlohmann::json::array()}}));
    }
  }

  static std::string Config(int port, std::string_view certificates) {
    return fmt::format(R"(
resource "velmora_load_balancer" "web" {{
  name       = "web-lb"
  vpc_id     = "vpc-1"
  scheme     = "internet-facing"
  subnet_ids = ["sn-1"]
}}

resource "velmora_target_group" "web" {{
  name        = "web-tg"
  vpc_id      = "vpc-1"
  port        = 8080
  target_type = "instance"
}}

resource "velmora_lb_listener" "https" {{
  load_balancer_id        = velmora_load_balancer.web.id
  default_target_group_id = velmora_target_group.web.id
  protocol                = "HTTPS"
  port                    = {}
  certificate_ids         = {}
}}
)",
                       port, certificates);
  }
};

TEST_F(LbListener, Lifecycle) {
  const std::string arn = fmt::format("arn:velmora:acm::{}:certificate/cert-aaa1", kProject);
  const std::string listeners = fmt::format("/v1/projects/{}/lb/listeners", kProject);
  Configure(Config(443, fmt::format(R"(["{}"])", arn)));
  ASSERT_TRUE(ApplyAndSettle());
  nlohmann::json st = State("velmora_lb_listener.https");
  const std::string id = st["id"];
  EXPECT_THAT(st["certificate_ids"], ElementsAre(arn));
  EXPECT_EQ(st["protocol"], "HTTPS");
  EXPECT_EQ(st["project_id"], kProject);

  // The platform answers the protocol in lower case: nothing to do.
  ASSERT_TRUE(fake().Control("PUT", "lb/settings", {{"lowerCaseProtocol", true}}));
  ASSERT_TRUE(Plan(kPlanNoChanges));
  EXPECT_EQ(State("velmora_lb_listener.https")["protocol"], "HTTPS");

  // Another certificate list: replaced in place with one PUT.
  ASSERT_TRUE(fake().ClearRequests());
  Configure(Config(443, fmt::format(R"(["cert-bbb2", "{}"])", arn)));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("updated in-place"));
  ASSERT_TRUE(ApplyAndSettle());
  auto puts = Calls("PUT", listeners + "/" + id + "/certificates");
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(puts[0]["body"].get<std::string>()),
            nlohmann::json::parse(fmt::format(R"({{"certificateIds":["cert-bbb2","{}"]}})", arn)));
  EXPECT_THAT(Calls("POST", listeners), IsEmpty());
  EXPECT_THAT(State("velmora_lb_listener.https")["certificate_ids"], ElementsAre("cert-bbb2", arn));

  // Another port replaces the listener; the delete waits until it reads 404.
  ASSERT_TRUE(fake().ClearRequests());
  Configure(Config(8443, "[]"));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("must be replaced"));
  ASSERT_TRUE(ApplyAndSettle());
  const std::string second = State("velmora_lb_listener.https")["id"];
  EXPECT_NE(second, id);
  auto reads = Calls("GET", listeners + "/" + id);
  EXPECT_GE(reads.size(), 3u);
  EXPECT_EQ(reads.back().value("method", ""), "GET");
  auto gone = fake().Object(listeners + "/" + id);
  ASSERT_TRUE(gone);
  EXPECT_FALSE(gone->has_value());
  EXPECT_EQ(State("velmora_lb_listener.https")["certificate_ids"], nlohmann::json::array());

  // Listeners cannot be imported.
  Configure(Config(8443, "[]") + R"(
resource "velmora_lb_listener" "other" {
  load_balancer_id        = velmora_load_balancer.web.id
  default_target_group_id = velmora_target_group.web.id
  protocol                = "HTTP"
  port                    = 80
}
)");
  ASSERT_TRUE(ws().Expect({"import", "-input=false", "-no-color", "velmora_lb_listener.other",
                           fmt::format("{}/{}", kProject, second)},
                          1));
  EXPECT_THAT(LastOutput(), HasSubstr("Import unsupported"));
  Configure(Config(8443, "[]"));

  // Gone behind Terraform's back: planned as a create.
  ASSERT_TRUE(fake().RemoveObject(listeners + "/" + second));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("will be created"));
  ASSERT_TRUE(ApplyAndSettle());
  ASSERT_TRUE(Destroy());
  EXPECT_TRUE(fake().Object(fmt::format("/v1/projects/{}/acm/certificates/cert-aaa1", kProject))
                  .value()
                  ->at("inUseBy")
                  .empty());
}

}  // namespace
}  // namespace e2e

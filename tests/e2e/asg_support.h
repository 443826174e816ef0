// What the auto scaling scenarios share: the request log read by method and
// path, the platform's objects by path, and a launch template to launch from.
#ifndef VELMORA_TESTS_E2E_ASG_SUPPORT_H_
#define VELMORA_TESTS_E2E_ASG_SUPPORT_H_

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {

class AsgE2E : public VelmoraTest {
 public:
  // A launch template "lt" named `name`, its blueprint `version` (HCL of
  // the block's attributes) and `extra` top-level lines.
  static std::string Template(std::string_view name, std::string_view version, std::string_view extra = "") {
    return fmt::format(R"(resource "velmora_asg_launch_template" "lt" {{
  name = "{}"
{}
  version = {{
    image_id      = "img-1"
    instance_type = "m1.small"
{}
  }}
}}
)",
                       name, extra, version);
  }

 protected:
  static std::string AsgPath(std::string_view rest) { return fmt::format("/v1/projects/{}/asg/{}", kProject, rest); }

  // The logged requests with `method` whose path ends with `suffix`, with
  // their bodies parsed (null when empty).
  std::vector<nlohmann::json> Bodies(std::string_view method, std::string_view suffix) {
    auto requests = fake().Requests();
    EXPECT_TRUE(requests) << requests.error().Text();
    std::vector<nlohmann::json> out;
    for (const auto& r : requests.value_or(std::vector<nlohmann::json>{})) {
      if (r.value("method", "") == method && r.value("path", "").ends_with(suffix)) {
        out.push_back(nlohmann::json::parse(r.value("body", ""), nullptr, false));
      }
    }
    return out;
  }

  // The platform's object at `path`, null when there is none.
  nlohmann::json Object(const std::string& path) {
    auto got = fake().Object(path);
    EXPECT_TRUE(got) << got.error().Text();
    return got && got->has_value() ? **got : nlohmann::json();
  }

  // An apply that must fail.
  testing::AssertionResult ApplyFails() {
    if (auto r = Init(); !r) return r;
    return ws().Expect({"apply", "-input=false", "-no-color", "-auto-approve"}, 1);
  }
};

}  // namespace e2e

#endif  // VELMORA_TESTS_E2E_ASG_SUPPORT_H_

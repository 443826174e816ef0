// Bad inputs under the real CLI against the fake platform: each is refused
// with its reason at the attribute it is about (the diagnostic's range in
// main.tf is that attribute's line), those the configuration alone shows
// before anything is sent, and a secret never appears in a provider's text.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// When the input is refused.
enum class Refused {
  kAtValidation,  // plan refuses it: nothing is sent
  kBeforeTheCall, // apply refuses it before its call: nothing is sent
  kByThePlatform, // the platform's answer refuses it
};

struct BadInput {
  std::string name;
  std::string hcl;
  std::string address;    // the resource the diagnostic is about
  // How the line the diagnostic points at starts: the attribute's name, or,
  // for a member of an object attribute, the resource's block (neither CLI
  // points into an object's expression; the detail names the path).
  std::string points_at;
  std::string summary;
  Refused refused;
  std::string says;        // in the detail
  std::string never_said;  // nowhere in the CLI's output ("" for nothing)
};

// The error diagnostics of a `-json` run, from its output lines.
std::vector<nlohmann::json> ErrorDiagnostics(const std::string& output) {
  std::vector<nlohmann::json> out;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    auto doc = nlohmann::json::parse(line, nullptr, false);
    if (!doc.is_object() || doc.value("type", "") != "diagnostic") continue;
    const auto& d = doc["diagnostic"];
    if (d.value("severity", "") == "error") out.push_back(d);
  }
  return out;
}

class BadInputs : public VelmoraTest {
 protected:
  // Line `n` (from 1) of main.tf, trimmed at its start.
  std::string MainLine(int n) {
    std::ifstream in(ws().dir() / "main.tf");
    std::string line;
    for (int i = 0; i < n && std::getline(in, line); ++i) {
    }
    return line.substr(std::min(line.find_first_not_of(' '), line.size()));
  }

  // Applies `c`'s configuration and checks its refusal; a failed assertion
  // ends this case alone.
  void Check(const BadInput& c) {
    Configure(c.hcl);
    ASSERT_TRUE(Init()) << LastOutput();
    ASSERT_TRUE(fake().ClearRequests());
    const RunResult run = ws().Run({"apply", "-auto-approve", "-input=false", "-no-color", "-json"});
    EXPECT_NE(run.exit_code, 0) << run.Describe();
    const std::vector<nlohmann::json> errors = ErrorDiagnostics(run.stdout_text);
    ASSERT_FALSE(errors.empty()) << run.Describe();
    // Every error is this one (an alarm's at each input of the other
    // condition); one of them is at the attribute.
    const nlohmann::json* found = nullptr;
    for (const auto& d : errors) {
      EXPECT_EQ(d.value("summary", ""), c.summary) << d.dump(2);
      EXPECT_EQ(d.value("address", ""), c.address) << d.dump(2);
      if (!d.contains("range") || d["range"].value("filename", "") != "main.tf") continue;
      if (MainLine(d["range"]["start"].value("line", 0)).starts_with(c.points_at + " ")) found = &d;
    }
    ASSERT_NE(found, nullptr) << "not at " << c.points_at << ": " << nlohmann::json(errors).dump(2);
    const std::string detail = found->value("detail", "");
    EXPECT_THAT(detail, HasSubstr(c.says));
    // Nowhere in what the CLI shows, its quote of the configuration included.
    if (!c.never_said.empty()) {
      EXPECT_THAT(run.stdout_text + run.stderr_text, Not(HasSubstr(c.never_said)));
    }

    auto requests = fake().Requests();
    ASSERT_TRUE(requests) << requests.error().Text();
    std::vector<std::string> sent;
    for (const auto& r : *requests) sent.push_back(RequestLine(r));
    if (c.refused == Refused::kByThePlatform) {
      EXPECT_EQ(sent.size(), 1u) << fmt::format("{}", fmt::join(sent, "\n"));
    } else {
      EXPECT_TRUE(sent.empty()) << fmt::format("{}", fmt::join(sent, "\n"));
    }
  }
};

TEST_F(BadInputs, EachIsRefusedWithItsReasonAtItsAttribute) {
  const std::vector<BadInput> cases = {
      {"an empty organization of a project", R"hcl(resource "velmora_project" "p" {
  name            = "web"
  organization_id = ""
})hcl",
       "velmora_project.p", "organization_id", "Empty identifier", Refused::kAtValidation, "request path", ""},
      {"an empty zone of a record set", R"hcl(resource "velmora_dns_record_set" "www" {
  zone_id = ""
  name    = "www"
  type    = "A"
  records = [{ content = "192.0.2.10" }]
})hcl",
       "velmora_dns_record_set.www", "zone_id", "Empty identifier", Refused::kAtValidation, "request path", ""},
      {"an empty secret of a version", R"hcl(resource "velmora_secrets_secret_version" "v" {
  secret_id     = ""
  secret_string = "hunter2"
})hcl",
       "velmora_secrets_secret_version.v", "secret_id", "Empty identifier", Refused::kAtValidation, "request path",
       "hunter2"},
      {"a billing contact's bad address", R"hcl(resource "velmora_organization" "o" {
  name = "acme"
  billing_contact = {
    name  = "Billing"
    email = "not-an-address"
  }
})hcl",
       "velmora_organization.o", R"(resource "velmora_organization" "o")", "Invalid e-mail address", Refused::kAtValidation, "billing_contact.email",
       "failed to pass regex validation"},
      {"a user's bad address", R"hcl(resource "velmora_user" "u" {
  display_name = "Ann"
  email        = "ann at example"
})hcl",
       "velmora_user.u", "email", "Invalid e-mail address", Refused::kAtValidation, "one e-mail address",
       "failed to pass regex validation"},
      {"a key_value_json value that is not JSON", R"hcl(resource "velmora_secrets_secret_version" "v" {
  secret_id     = "sec-1"
  value_kind    = "key_value_json"
  secret_string = "hunter2-not-json"
})hcl",
       "velmora_secrets_secret_version.v", "value_kind", "Invalid JSON", Refused::kAtValidation,
       "must hold one JSON object", "hunter2"},
      {"an alarm of a metric and a composite expression", R"hcl(resource "velmora_alarm" "a" {
  name                 = "cpu-high"
  period_seconds       = 60
  evaluation_periods   = 3
  datapoints_to_alarm  = 2
  metric_namespace     = "compute"
  metric_name          = "cpu_percent"
  threshold            = 80
  composite_expression = "ALARM(disk-full) AND ALARM(mem-high)"
})hcl",
       "velmora_alarm.a", "metric_name", "Conflicting alarm conditions", Refused::kAtValidation,
       "composite_expression", ""},
      {"a dashboard whose body is null", R"hcl(resource "velmora_dashboard" "d" {
  name      = "overview"
  body_json = "null"
})hcl",
       "velmora_dashboard.d", "body_json", "Invalid JSON", Refused::kBeforeTheCall, "into a JSON object", ""},
      {"a signing key of a bad lifetime", R"hcl(resource "velmora_iam_service_account_key" "k" {
  service_account_id = "sa-1"
  ttl                = "soon"
})hcl",
       "velmora_iam_service_account_key.k", "ttl", "Create signing key", Refused::kByThePlatform,
       "ttl must be a duration such as 24h", "not shown"},
  };
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.name);
    Check(c);
  }
}

}  // namespace
}  // namespace e2e

// The provider's Configure: where each setting comes from (block,
// VELMORA_* environment, profile file), its diagnostics, and the client it
// hands out, checked by calling the fake platform through that client.
#include "internal/provider/provider.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/tfsdk/framework_type.h"
#include "api/gen/foundation.gen.h"
#include "internal/velmoraclient/client.h"
#include "base/text.h"
#include "tests/fakeapi/fake_platform.h"

namespace provider {
namespace {

namespace fs = std::filesystem;
namespace tftypes = tf::tftypes;
using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::StartsWith;

using Block = std::map<std::string, tftypes::Value>;
using Env = std::map<std::string, std::string>;

tftypes::Value S(std::string s) { return tftypes::Value::String(std::move(s)); }
tftypes::Value B(bool b) { return tftypes::Value::Bool(b); }
tftypes::Value I(std::int64_t n) { return tftypes::Value::Number(tftypes::Number::FromInt64(n)); }
const tftypes::Value kUnknownString = tftypes::Value::Unknown(tftypes::Type::String());

// Configure clears each of these before a case sets its own, and TearDown clears them again. SetUp
// picks the entries out by index to save them, so a variable added here must be added there too,
// or the process's own value is lost after the first test.
constexpr const char* kVariables[] = {"VELMORA_ENDPOINT", "VELMORA_TOKEN",     "VELMORA_PROJECT",
                                      "VELMORA_INSECURE", "VELMORA_CA_BUNDLE", "VELMORA_PROFILE"};

// One Configure call with its own HOME and VELMORA_* variables; the
// process's own values come back afterwards.
class ConfigureTest : public ::testing::Test {
 protected:
  // Prepares the state that Configure relies on: the running fake platform, an empty home with its
  // .velmora directory, the saved environment, and a provider with its schema. The environment is
  // saved here, before a test can call Configure and overwrite it.
  void SetUp() override {
    ASSERT_TRUE(fake_.Start());
    // mkdtemp replaces the six X characters in place and returns the same buffer, so it needs a
    // writable string that ends in them. The unique directory keeps parallel runs apart.
    std::string templ = (fs::temp_directory_path() / "velmora-provider-XXXXXX").string();
    root_ = mkdtemp(templ.data());
    fs::create_directories(root_ / "home" / ".velmora");
    for (const char* name : {"HOME", kVariables[0], kVariables[1], kVariables[2], kVariables[3],
                             kVariables[4], kVariables[5]}) {
      // The value is copied into a string because a later setenv or unsetenv can invalidate the
      // pointer from getenv. A variable that is not set gets no entry, which is how TearDown knows
      // to leave it unset.
      if (const char* v = std::getenv(name)) saved_[name] = v;
    }
    // New returns a factory, and the second pair of parentheses calls it to make the provider.
    provider_ = New(kVersion)();
    // The schema is fetched once and kept, since Configure needs it both to derive the type of the
    // config object and to hand it over with the request.
    provider_->Schema(base::Context::Background(), {}, schema_);
  }
  // Everything is unset first and only the saved values are put back, so a variable that was
  // absent before the test is absent again, not left at the last case's value.
  void TearDown() override {
    for (const char* name : kVariables) unsetenv(name);
    unsetenv("HOME");
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
    fs::remove_all(root_);
  }

  // The prefix becomes a path in front of the API's own paths. Tests give each source of a setting
  // its own prefix and read from the logged request path which source won; an empty prefix gives
  // the plain base URL.
  std::string Endpoint(std::string_view prefix) const {
    return fake_.BaseURL() + std::string(prefix);
  }
  std::string HomeProfile() const { return (root_ / "home" / ".velmora" / "config.yaml").string(); }
  // The stream is a temporary, so the file is flushed and closed at the end of that statement,
  // before the caller gets the path. The file lies beside the home directory, not in it, so it is
  // read only when a case passes its path as config_path.
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(root_ / name) << text;
    return (root_ / name).string();
  }

  // Configure with `block` (other attributes null), `env` as the only
  // VELMORA_* variables and `profile` as ~/.velmora/config.yaml ("": none).
  tf::provider::ConfigureResponse Configure(const Block& block, const Env& env,
                                            const std::string& profile) {
    // Clearing comes before setting, so neither the process's own variables nor those of the
    // preceding case in a loop can supply a value the case did not ask for.
    for (const char* name : kVariables) unsetenv(name);
    setenv("HOME", (root_ / "home").c_str(), 1);
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    // A test may call this many times, so the preceding case's profile has to go before an empty
    // `profile` can mean that there is no file. Removing a file that does not exist is not an
    // error.
    fs::remove(HomeProfile());
    if (!profile.empty()) std::ofstream(HomeProfile()) << profile;

    // The object type comes from the provider's real schema, so a new attribute is picked up here
    // and starts as null without a change to the tests.
    const tftypes::Type type = tf::tfsdk::SchemaType(schema_.schema).TerraformType();
    std::map<std::string, tftypes::Value> attrs;
    for (const auto& [name, attr_type] : type.AttributeTypes())
      attrs[name] = tftypes::Value::Null(attr_type);
    // Replaces the null placeholders. The names must be those of the schema: a misspelt one would
    // be added as an extra attribute that the object type does not have.
    for (const auto& [name, value] : block) attrs[name] = value;
    // The config takes a pointer to schema_, a member of the fixture, which therefore outlives the
    // request.
    tf::provider::ConfigureRequest req{
        .config = tf::tfsdk::Config(&schema_.schema, tftypes::Value::Object(type, attrs))};
    tf::provider::ConfigureResponse resp;
    provider_->Configure(base::Context::Background(), req, resp);
    return resp;
  }

  // Returns the client only if resources and data sources were given the very same one. It returns
  // null when either std::any is empty or holds another type, so a null result also serves as the
  // check that no client was handed out.
  static std::shared_ptr<velmoraclient::Client> ClientOf(
      const tf::provider::ConfigureResponse& resp) {
    // The pointer form of any_cast gives null on an empty or different content, where the value
    // form would throw.
    auto* r = std::any_cast<std::shared_ptr<velmoraclient::Client>>(&resp.resource_data);
    auto* d = std::any_cast<std::shared_ptr<velmoraclient::Client>>(&resp.data_source_data);
    // Compares the addresses held by the two shared pointers, so two separate clients with equal
    // settings do not pass.
    if (r == nullptr || d == nullptr || *r != *d) return nullptr;
    return *r;
  }

  static std::vector<std::string> Summaries(const tf::diag::Diagnostics& diags) {
    std::vector<std::string> out;
    for (const auto& d : diags) out.push_back(d.summary);
    return out;
  }

  fakeapi::FakePlatform fake_;
  fs::path root_;
  // Holds only the variables that were set when the test began, by name.
  std::map<std::string, std::string> saved_;
  std::unique_ptr<tf::provider::Provider> provider_;
  tf::provider::SchemaResponse schema_;
};

// Settings are resolved one by one, not as a set from a single source. The endpoint is read back
// from the path of a real request, the token from its Authorization header and the project from
// the client's DefaultProject.
TEST_F(ConfigureTest, PrecedenceOfEverySetting) {
  const std::string b = Endpoint("/b"), e = Endpoint("/e"), p = Endpoint("/p");
  // The body must be indented by four spaces to nest under `default` in the YAML.
  auto profile = [](const std::string& body) { return "profiles:\n  default:\n" + body; };
  const std::string full_profile =
      profile("    endpoint: " + p + "\n    token: tp\n    project_id: p-p\n");
  // This file has its keys at the top level, with no `profiles` map. The case that uses it expects
  // the token tc, so this flat form must stay readable.
  const std::string other_file = Write("other.yaml", "endpoint: " + p + "\ntoken: tc\n");
  // The three profiles share an endpoint and differ in the token, so the token alone tells which
  // was chosen: tprod when the block names prod, td when the environment names default, and ts
  // when only current_profile decides.
  const std::string named_profiles =
      "current_profile: staging\nprofiles:\n"
      "  default:\n    endpoint: " +
      p +
      "\n    token: td\n"
      "  staging:\n    endpoint: " +
      p +
      "\n    token: ts\n"
      "  prod:\n    endpoint: " +
      p + "\n    token: tprod\n";

  struct Case {
    std::string name;
    Block block;
    Env env;
    std::string profile;
    std::string want_path;  // the endpoint's prefix the call reached
    std::string want_token;
    std::string want_project;
  };
  // In EndpointFromBlock all three sources give an endpoint: the request goes to /b, the token t
  // comes from the block, and the project p-p still comes from the profile. In the last case the
  // home profile exists, yet the project is empty: a config_path to a missing file does not fall
  // back to the default file, and it is no error because the environment supplies endpoint and
  // token.
  const std::vector<Case> cases = {
      {"EndpointFromBlock",
       {{"endpoint", S(b)}, {"token", S("t")}},
       {{"VELMORA_ENDPOINT", e}},
       full_profile,
       "/b",
       "t",
       "p-p"},
      {"EndpointFromEnv",
       {{"token", S("t")}},
       {{"VELMORA_ENDPOINT", e}},
       full_profile,
       "/e",
       "t",
       "p-p"},
      {"EndpointFromProfile", {{"token", S("t")}}, {}, full_profile, "/p", "t", "p-p"},
      {"EmptyEndpointInBlockUsesEnv",
       {{"endpoint", S("")}, {"token", S("t")}},
       {{"VELMORA_ENDPOINT", e}},
       "",
       "/e",
       "t",
       ""},
      {"UnknownEndpointUsesEnv",
       {{"endpoint", kUnknownString}, {"token", S("t")}},
       {{"VELMORA_ENDPOINT", e}},
       "",
       "/e",
       "t",
       ""},
      {"TokenFromBlock",
       {{"endpoint", S(b)}, {"token", S("tb")}},
       {{"VELMORA_TOKEN", "te"}},
       full_profile,
       "/b",
       "tb",
       "p-p"},
      {"TokenFromEnv",
       {{"endpoint", S(b)}},
       {{"VELMORA_TOKEN", "te"}},
       full_profile,
       "/b",
       "te",
       "p-p"},
      {"TokenFromProfile", {{"endpoint", S(b)}}, {}, full_profile, "/b", "tp", "p-p"},
      {"ProjectFromBlock",
       {{"project", S("p-b")}},
       {{"VELMORA_PROJECT", "p-e"}},
       full_profile,
       "/p",
       "tp",
       "p-b"},
      {"ProjectFromEnv", {}, {{"VELMORA_PROJECT", "p-e"}}, full_profile, "/p", "tp", "p-e"},
      {"NoProjectAnywhere",
       {},
       {{"VELMORA_ENDPOINT", e}, {"VELMORA_TOKEN", "te"}},
       "",
       "/e",
       "te",
       ""},
      {"ProfileFromBlock",
       {{"profile", S("prod")}},
       {{"VELMORA_PROFILE", "default"}},
       named_profiles,
       "/p",
       "tprod",
       ""},
      {"ProfileFromEnv", {}, {{"VELMORA_PROFILE", "default"}}, named_profiles, "/p", "td", ""},
      {"ProfileFromCurrentProfile", {}, {}, named_profiles, "/p", "ts", ""},
      {"ConfigPathFromBlock", {{"config_path", S(other_file)}}, {}, full_profile, "/p", "tc", ""},
      {"UnknownConfigPathIsTheDefaultFile",
       {{"config_path", kUnknownString}},
       {},
       full_profile,
       "/p",
       "tp",
       "p-p"},
      {"MissingConfigPathFileIsNoError",
       {{"config_path", S((root_ / "none.yaml").string())}},
       {{"VELMORA_ENDPOINT", e}, {"VELMORA_TOKEN", "te"}},
       full_profile,
       "/e",
       "te",
       ""},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    // The fake is shared by all cases of the loop, so its log is emptied to leave only this case's
    // request.
    fake_.ClearRequests();
    auto resp = Configure(tc.block, tc.env, tc.profile);
    // Requires no diagnostics at all, so an unexpected warning fails the case as well as an error
    // does.
    EXPECT_TRUE(resp.diagnostics.empty()) << ::testing::PrintToString(Summaries(resp.diagnostics));
    auto client = ClientOf(resp);
    ASSERT_TRUE(client);
    EXPECT_EQ(client->DefaultProject, tc.want_project);
    auto r = client->API.GetHealthzWithResponse(base::Context::Background());
    ASSERT_TRUE(r) << r.error().Text();
    const auto log = fake_.Requests();
    // Guards the access to log[0], and also shows that Configure sent nothing itself, since the
    // log was cleared before it ran.
    ASSERT_EQ(log.size(), 1u);
    // The added slash makes the prefix match a whole path segment, so /p would not match a path
    // that merely begins with those letters.
    EXPECT_THAT(log[0].path, StartsWith(tc.want_path + "/"));
    EXPECT_EQ(log[0].Header("Authorization"), "Bearer " + tc.want_token);
  }
}

// The two TLS settings are seen through their side effects: `insecure` through the warning it
// raises, and the bundle through the path named when the client fails to open it.
TEST_F(ConfigureTest, PrecedenceOfInsecureAndTheCABundle) {
  const Env endpoint_and_token = {{"VELMORA_ENDPOINT", Endpoint("")}, {"VELMORA_TOKEN", "t"}};
  // insert keeps entries that are already there, so a case can add variables but cannot replace
  // the endpoint or token given above.
  auto with = [&](Env more) {
    Env env = endpoint_and_token;
    env.insert(more.begin(), more.end());
    return env;
  };
  const std::string insecure_profile = "profiles:\n  default:\n    insecure: true\n";
  // The bundle paths must not exist. Each source names a different one, and the resulting error
  // shows which was used.
  const std::string bundle_profile = "profiles:\n  default:\n    ca_bundle: /nonexistent/p.pem\n";
  struct Case {
    std::string name;
    Block block;
    Env env;
    std::string profile;
    bool want_insecure;
    std::string want_bundle;  // the path in the client error; "" for none
  };
  // A variable that is set decides even when its text does not mean true. With `insecure: true` in
  // the profile, VELMORA_INSECURE set to 0, yes or false gives false, because only the accepted
  // spellings of true count and the profile is not consulted again.
  const std::vector<Case> cases = {
      {"InsecureFromProfile", {}, with({}), insecure_profile, true, ""},
      {"Env0BeatsProfile", {}, with({{"VELMORA_INSECURE", "0"}}), insecure_profile, false, ""},
      {"EnvYesBeatsProfile", {}, with({{"VELMORA_INSECURE", "yes"}}), insecure_profile, false, ""},
      {"EnvFalseBeatsProfile",
       {},
       with({{"VELMORA_INSECURE", "false"}}),
       insecure_profile,
       false,
       ""},
      {"EnvTrueCapitalised", {}, with({{"VELMORA_INSECURE", "True"}}), "", true, ""},
      {"Env1", {}, with({{"VELMORA_INSECURE", "1"}}), "", true, ""},
      {"BlockFalseBeatsEnv1",
       {{"insecure", B(false)}},
       with({{"VELMORA_INSECURE", "1"}}),
       insecure_profile,
       false,
       ""},
      {"BlockTrue", {{"insecure", B(true)}}, with({}), "", true, ""},
      {"NeitherAnywhere", {}, with({}), "", false, ""},
      {"BundleFromBlock",
       {{"ca_bundle_file", S("/nonexistent/b.pem")}},
       with({{"VELMORA_CA_BUNDLE", "/nonexistent/e.pem"}}),
       bundle_profile,
       false,
       "/nonexistent/b.pem"},
      {"BundleFromEnv",
       {},
       with({{"VELMORA_CA_BUNDLE", "/nonexistent/e.pem"}}),
       bundle_profile,
       false,
       "/nonexistent/e.pem"},
      {"BundleFromProfile", {}, with({}), bundle_profile, false, "/nonexistent/p.pem"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    auto resp = Configure(tc.block, tc.env, tc.profile);
    bool warned = false;
    for (const auto& d : resp.diagnostics) {
      // Other diagnostics are passed over here because the bundle cases are meant to raise an
      // error, which is checked below.
      if (d.summary != "TLS verification disabled") continue;
      warned = true;
      EXPECT_EQ(d.severity, tf::diag::Severity::kWarning);
      // The warning belongs to no attribute; in these cases the setting comes from the block, the
      // environment or the profile.
      EXPECT_FALSE(d.path);
      EXPECT_EQ(d.detail,
                "`insecure = true` skips TLS certificate verification \u2014 never enable against "
                "a production "
                "cluster. Configure `ca_bundle_file` instead for self-hosted installs with "
                "internal PKI.");
    }
    EXPECT_EQ(warned, tc.want_insecure);
    if (tc.want_bundle.empty()) {
      // Checks for errors only, since the insecure cases carry their warning and must still hand
      // out a client.
      EXPECT_FALSE(resp.diagnostics.HasError());
      EXPECT_TRUE(ClientOf(resp));
      continue;
    }
    // Exactly one diagnostic: a bundle that cannot be read must not bring the TLS warning with it.
    ASSERT_EQ(resp.diagnostics.size(), 1u);
    EXPECT_EQ(resp.diagnostics[0].summary, "Velmora client init");
    EXPECT_EQ(resp.diagnostics[0].detail, "read ca_bundle_file " + tc.want_bundle + ": open " +
                                              tc.want_bundle + ": no such file or directory");
    // When the client cannot be built, both values stay empty, so nothing half configured reaches
    // a resource.
    EXPECT_FALSE(resp.resource_data.has_value());
    EXPECT_FALSE(resp.data_source_data.has_value());
  }
}

TEST_F(ConfigureTest, MissingEndpointAndTokenAreReportedAtTheirAttributes) {
  auto resp = Configure({{"insecure", B(true)}}, {}, "");
  // Both missing settings are reported in one run, the endpoint first. Although `insecure` is true
  // there is no third diagnostic, so these errors end Configure before the TLS warning is added.
  ASSERT_EQ(resp.diagnostics.size(), 2u) << ::testing::PrintToString(Summaries(resp.diagnostics));
  EXPECT_EQ(resp.diagnostics[0].summary, "Missing Velmora endpoint");
  EXPECT_EQ(resp.diagnostics[0].path, tftypes::AttributePath().WithAttributeName("endpoint"));
  EXPECT_EQ(
      resp.diagnostics[0].detail,
      "Set `endpoint` on the provider block, export VELMORA_ENDPOINT, or configure a profile in "
      "~/.velmora/config.yaml via `velmoractl configure --endpoint <url>`.");
  EXPECT_EQ(resp.diagnostics[1].summary, "Missing Velmora token");
  EXPECT_EQ(resp.diagnostics[1].path, tftypes::AttributePath().WithAttributeName("token"));
  EXPECT_EQ(resp.diagnostics[1].detail,
            "Set `token` on the provider block, export VELMORA_TOKEN, or run `velmoractl login` to "
            "populate "
            "~/.velmora/config.yaml.");
  EXPECT_FALSE(resp.resource_data.has_value());

  // Only one of them missing: one error.
  resp = Configure({{"endpoint", S(Endpoint(""))}}, {}, "");
  ASSERT_EQ(resp.diagnostics.size(), 1u);
  EXPECT_EQ(resp.diagnostics[0].summary, "Missing Velmora token");
}

// The unclosed bracket makes the file invalid YAML. That costs only a warning here because the
// environment supplies both required settings.
TEST_F(ConfigureTest, AnUnreadableProfileWarnsAndGoesOn) {
  auto resp = Configure({}, {{"VELMORA_ENDPOINT", Endpoint("")}, {"VELMORA_TOKEN", "t"}},
                        "profiles: [not: a map\n");
  ASSERT_EQ(resp.diagnostics.size(), 1u);
  EXPECT_EQ(resp.diagnostics[0].severity, tf::diag::Severity::kWarning);
  EXPECT_EQ(resp.diagnostics[0].summary, "Could not read shared profile");
  // Only the start is compared; what follows the path is the YAML parser's own wording.
  EXPECT_THAT(resp.diagnostics[0].detail,
              StartsWith("Falling back to env vars only: parse " + HomeProfile() + ": "));
  EXPECT_TRUE(ClientOf(resp));
}

// A carriage return and line feed in the token would end the Authorization header and begin
// another one. The error must name the attribute without repeating the value, because diagnostics
// are printed to the user.
TEST_F(ConfigureTest, ALineBreakInTheTokenIsRefusedWithoutShowingIt) {
  auto resp =
      Configure({{"endpoint", S(Endpoint(""))}, {"token", S("secret\r\nX-Injected: 1")}}, {}, "");
  ASSERT_EQ(resp.diagnostics.size(), 1u);
  EXPECT_EQ(resp.diagnostics[0].summary, "Invalid Velmora token");
  EXPECT_EQ(resp.diagnostics[0].path, tftypes::AttributePath().WithAttributeName("token"));
  EXPECT_THAT(resp.diagnostics[0].detail, HasSubstr("token"));
  EXPECT_THAT(resp.diagnostics[0].detail, ::testing::Not(HasSubstr("secret")));
  EXPECT_FALSE(ClientOf(resp));
  EXPECT_TRUE(fake_.Requests().empty());
}

// Settings the first call could only fail on, or that would be taken as
// they are and make every wait absurd, are refused here, at their attribute,
// naming what is wrong (the bound, where the token came from) and never the
// token.
TEST_F(ConfigureTest, BadSettingsAreRefusedAtTheirAttribute) {
  const std::string missing = (root_ / "nowhere.yaml").string();
  // 2 << 20 is 2097152 bytes of x, twice the limit of 1048576 bytes that the error names.
  const std::string big = Write("big.yaml", "profiles:\n  default:\n    endpoint: " + std::string(2 << 20, 'x') + "\n");
  // Holds only the profile `work` and no current_profile, so asking for `home` or `ops` finds
  // nothing, while `work` configures fully.
  const std::string good = Write("good.yaml", "profiles:\n  work:\n    endpoint: " + Endpoint("") + "\n    token: t\n");
  struct Case {
    std::string name;
    Block block;
    Env env;
    std::string attribute;
    std::string summary;
    std::string detail_has;
  };
  const std::string url = Endpoint("");
  const std::string host_port = url.substr(std::string("http://").size());
  // The quotes keep the space at the end of the token; YAML would drop it from a plain scalar.
  const std::string spaced = Write("spaced.yaml", "profiles:\n  work:\n    endpoint: " + url + "\n    token: \"secret \"\n");
  // Tokens of "secret" over and over: one byte over 16 KiB, and 1 MiB.
  auto secrets = [](std::size_t n) {
    std::string t;
    while (t.size() < n) t += "secret";
    // Whole words are appended until the length is reached, then the excess is cut. For 16385
    // bytes, 2731 copies make 16386 and one byte is dropped. The content is the word that the loop
    // below looks for in each diagnostic.
    return t.substr(0, n);
  };
  const std::string too_long = "token is longer than 16384 bytes (16 KiB)";
  const std::string around = "begins or ends with a space";
  // Supplies a valid endpoint and token, so the tuning attribute is the only thing that can be
  // refused.
  auto tuned = [&](std::string attribute, std::int64_t n) {
    return Block{{"endpoint", S(url)}, {"token", S("t")}, {attribute, I(n)}};
  };
  // Most tuning cases sit one past the bound: a day is 24 * 60 * 60 * 1000 = 86400000 ms, so
  // 86400001 is refused. A value from the environment or profile file is still reported at the
  // provider block's attribute, and for tokens the detail names the source instead.
  const std::vector<Case> cases = {
      {"no scheme", {{"endpoint", S(host_port)}, {"token", S("t")}}, {}, "endpoint", "Invalid Velmora endpoint",
       base::Quote(host_port)},
      {"ftp", {{"endpoint", S("ftp://" + host_port)}, {"token", S("t")}}, {}, "endpoint", "Invalid Velmora endpoint",
       "http:// or https://"},
      {"leading space", {{"endpoint", S(" " + url)}, {"token", S("t")}}, {}, "endpoint", "Invalid Velmora endpoint",
       "URL with a host"},
      {"no host", {{"endpoint", S("https:///v1")}, {"token", S("t")}}, {}, "endpoint", "Invalid Velmora endpoint", ""},
      {"token of spaces", {{"endpoint", S(url)}, {"token", S("   ")}}, {}, "token", "Invalid Velmora token",
       "white space only"},
      {"token with a control byte", {{"endpoint", S(url)}, {"token", S("t\x01-secret")}}, {}, "token",
       "Invalid Velmora token", "control character"},
      {"token from the environment", {{"endpoint", S(url)}}, {{"VELMORA_TOKEN", "\tsecret"}}, "token",
       "Invalid Velmora token", "control character"},
      {"token over 16 KiB", {{"endpoint", S(url)}, {"token", S(secrets(16 * 1024 + 1))}}, {}, "token",
       "Invalid Velmora token", too_long + ", the most this provider sends (from the provider block)."},
      {"token of 1 MiB from the environment", {{"endpoint", S(url)}}, {{"VELMORA_TOKEN", secrets(1 << 20)}}, "token",
       "Invalid Velmora token", too_long},
      {"token with a space before it", {{"endpoint", S(url)}, {"token", S(" secret")}}, {}, "token",
       "Invalid Velmora token", around},
      {"token with a space after it, from the environment", {{"endpoint", S(url)}}, {{"VELMORA_TOKEN", "secret "}},
       "token", "Invalid Velmora token", around + "; remove the spaces around it, since it is sent exactly as given "
       "(from VELMORA_TOKEN)."},
      {"token with a space after it, from the profile", {{"config_path", S(spaced)}, {"profile", S("work")}}, {},
       "token", "Invalid Velmora token", around + "; remove the spaces around it, since it is sent exactly as given "
       "(from the profile \"work\" in " + base::Quote(spaced) + ")."},
      {"request_timeout_ms over a day", tuned("request_timeout_ms", 86'400'001), {}, "request_timeout_ms",
       "Velmora setting out of range",
       "request_timeout_ms is 86400001; it takes at most 86400000 (24 hours). 0 or less keeps the default, 30000."},
      {"retry_max over 100", tuned("retry_max", 101), {}, "retry_max", "Velmora setting out of range",
       "retry_max is 101; it takes at most 100 (100 attempts). 0 or less keeps the default, 4."},
      {"retry_backoff_ms of 1e15", tuned("retry_backoff_ms", 1'000'000'000'000'000), {}, "retry_backoff_ms",
       "Velmora setting out of range",
       "retry_backoff_ms is 1000000000000000; it takes at most 60000 (one minute). 0 or less keeps the default, 200."},
      {"retry_max_backoff_ms over an hour", tuned("retry_max_backoff_ms", 3'600'001), {}, "retry_max_backoff_ms",
       "Velmora setting out of range",
       "retry_max_backoff_ms is 3600001; it takes at most 3600000 (one hour). 0 or less keeps the default, 5000."},
      {"project form", {{"endpoint", S(url)}, {"token", S("t")}, {"project", S("Project One")}}, {}, "project",
       "Invalid Velmora project", "p-<lower-case"},
      {"project from the environment", {{"endpoint", S(url)}, {"token", S("t")}}, {{"VELMORA_PROJECT", "p_1"}},
       "project", "Invalid Velmora project", "\"p_1\""},
      {"config_path missing", {{"config_path", S(missing)}}, {}, "config_path", "Shared profile file not found",
       base::Quote(missing)},
      {"profile not in the file", {{"config_path", S(good)}, {"profile", S("home")}}, {}, "profile",
       "Profile not found", "\"home\" is not in " + base::Quote(good)},
      {"profile from the environment, no file", {{"config_path", S(good)}}, {{"VELMORA_PROFILE", "ops"}}, "profile",
       "Profile not found", "\"ops\""},
      {"oversized profile file", {{"config_path", S(big)}}, {}, "config_path", "Shared profile file too large",
       "larger than 1048576 bytes"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    auto resp = Configure(tc.block, tc.env, "");
    // A missing file or profile is named beside the settings it left missing.
    const auto& diags = resp.diagnostics;
    // A missing file or profile leaves endpoint and token unset, which gives two errors plus the
    // one naming the cause: three. The other cases give one, including the oversized file, which
    // is not followed by errors about missing settings.
    ASSERT_EQ(diags.size(), tc.summary == "Shared profile file not found" || tc.summary == "Profile not found" ? 3u : 1u)
        << ::testing::PrintToString(Summaries(diags));
    // The cause comes after the errors about missing settings, so the last diagnostic is the one
    // to compare. With a single diagnostic it is that one.
    const auto& d = diags[diags.size() - 1];
    EXPECT_EQ(d.summary, tc.summary);
    EXPECT_EQ(d.path, tftypes::AttributePath().WithAttributeName(tc.attribute));
    EXPECT_THAT(d.detail, HasSubstr(tc.detail_has));
    // Looks at all diagnostics, not just the compared one, so the token cannot slip into a message
    // beside it.
    for (const auto& each : diags) {
      EXPECT_EQ(each.severity, tf::diag::Severity::kError);
      EXPECT_THAT(each.detail, ::testing::Not(HasSubstr("secret")));
    }
    EXPECT_FALSE(ClientOf(resp));
  }
  // Checked once for all cases above: none of the refused settings led to a request.
  EXPECT_TRUE(fake_.Requests().empty());

  // The good forms still configure.
  for (const Block& block : {Block{{"endpoint", S(url)}, {"token", S("t")}, {"project", S("p-one-2")}},
                             Block{{"endpoint", S("HTTPS://api.velmora.example.com")}, {"token", S("t k")}},
                             Block{{"endpoint", S(url)}, {"token", S(secrets(16 * 1024))}},
                             Block{{"endpoint", S(url)},
                                   {"token", S("t")},
                                   {"request_timeout_ms", I(86'400'000)},
                                   {"retry_max", I(100)},
                                   {"retry_backoff_ms", I(60'000)},
                                   {"retry_max_backoff_ms", I(3'600'000)}},
                             Block{{"config_path", S(good)}, {"profile", S("work")}}}) {
    // These values lie exactly on the bounds, such as a token of 16384 bytes or a retry_max of
    // 100, so the limits are inclusive. A scheme in capitals and a space inside a token are
    // accepted too. No call is made through these clients, so the hosts need not answer.
    auto resp = Configure(block, {}, "");
    EXPECT_FALSE(resp.diagnostics.HasError()) << ::testing::PrintToString(Summaries(resp.diagnostics));
    EXPECT_TRUE(ClientOf(resp));
  }
}

// The tuning attributes, seen in how the configured client treats a failing
// platform.
TEST_F(ConfigureTest, TuningAttributesFromTheBlock) {
  // Waits of 1 to 2 ms replace the defaults of 200 and 5000 ms, so even four attempts finish far
  // below each case's time limit.
  const Block fast = {{"retry_backoff_ms", I(1)}, {"retry_max_backoff_ms", I(2)}};
  auto plus = [&](Block more) {
    Block b = fast;
    for (auto& [k, v] : more) b[k] = v;
    return b;
  };
  struct Case {
    std::string name;
    Block block;
    fakeapi::Fault fault;
    // Counts attempts including the first, which is also how retry_max counts: a value of 2 means
    // two requests in total, not two on top of the first.
    std::size_t want_requests;
    bool want_timeout;
    std::chrono::milliseconds max_time;
  };
  using Action = fakeapi::Fault::Action;
  // The fault repeats five times, more than the default of four attempts, so the client's limit
  // and not a recovering platform ends the retries. In RetryAfterIgnored the platform asks for a
  // wait of 2 seconds; staying under 1500 ms shows that it was not followed. In RequestTimeout the
  // 300 ms limit ends a 3 s delay, and the single request shows that the timeout is not retried.
  const std::vector<Case> cases = {
      {"RetryMax2", plus({{"retry_max", I(2)}}), {.times = 5, .status = 503}, 2, false, 2s},
      {"RetryMax1", plus({{"retry_max", I(1)}}), {.times = 5, .status = 503}, 1, false, 2s},
      {"RetryMax0KeepsFour",
       plus({{"retry_max", I(0)}}),
       {.times = 5, .status = 503},
       4,
       false,
       2s},
      {"RetryMaxNegativeKeepsFour",
       plus({{"retry_max", I(-1)}}),
       {.times = 5, .status = 503},
       4,
       false,
       2s},
      {"RetryMaxUnsetKeepsFour", fast, {.times = 5, .status = 503}, 4, false, 2s},
      {"RetryAfterIgnored",
       plus({{"retry_honor_retry_after", B(false)}}),
       {.times = 1, .status = 429, .retry_after = "2"},
       2,
       false,
       1500ms},
      {"RequestTimeout",
       plus({{"request_timeout_ms", I(300)}}),
       {.action = Action::kDelay, .delay = 3s},
       1,
       true,
       2s},
      {"RequestTimeout0Keeps30s",
       plus({{"request_timeout_ms", I(0)}}),
       {.action = Action::kDelay, .delay = 500ms},
       1,
       false,
       3s},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    // A case can leave faults unused, four of the five after RetryMax1, and those would otherwise
    // hit the next case's requests.
    fake_.Reset();
    Block block = tc.block;
    block["endpoint"] = S(Endpoint(""));
    block["token"] = S("t");
    auto resp = Configure(block, {}, "");
    ASSERT_TRUE(resp.diagnostics.empty());
    auto client = ClientOf(resp);
    ASSERT_TRUE(client);
    fake_.AddFault(tc.fault);
    // The steady clock is not moved by changes to the system time, so the measured duration is
    // reliable.
    const auto start = std::chrono::steady_clock::now();
    auto r = client->API.GetHealthzWithResponse(base::Context::Background());
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, tc.max_time);
    EXPECT_EQ(fake_.Requests().size(), tc.want_requests);
    if (tc.want_timeout) {
      ASSERT_FALSE(r);
      EXPECT_TRUE(r.error().Is(base::ErrorKind::kDeadlineExceeded)) << r.error().Text();
    } else {
      // Here success means that a response arrived, whatever its status. The 503 cases pass this
      // check although all their attempts failed, because the last response is returned and not
      // turned into an error.
      EXPECT_TRUE(r) << r.error().Text();
    }
  }
}

// Each case runs one environment value through both helpers. They differ on a known but empty or
// false value: an empty string falls back to the variable, while a known false stands even against
// "1".
TEST(ValueOrEnv, Cases) {
  struct Case {
    std::string name;
    // An empty optional means that the variable is unset, which differs from being set to an empty
    // text.
    std::optional<std::string> env;
    tf::types::StringValue s;
    std::string want_s;
    tf::types::BoolValue b;
    bool want_b;
  };
  using tf::types::BoolValue;
  using tf::types::StringValue;
  const std::vector<Case> cases = {
      {"KnownWins", "1", StringValue::Known("x"), "x", BoolValue::Known(false), false},
      {"EmptyStringFallsBack", "e", StringValue::Known(""), "e", BoolValue::Null(), false},
      {"UnknownFallsBack", "true", StringValue::Unknown(), "true", BoolValue::Unknown(), true},
      {"NullUnset", std::nullopt, StringValue::Null(), "", BoolValue::Null(), false},
      {"TRUE", "TRUE", StringValue::Null(), "TRUE", BoolValue::Null(), true},
      {"Yes", "yes", StringValue::Null(), "yes", BoolValue::Null(), false},
      {"Zero", "0", StringValue::Null(), "0", BoolValue::Null(), false},
  };
  const char* saved = std::getenv("VELMORA_TEST_VALUE");
  // The test unsets this variable at its end without restoring it, so it refuses to start if the
  // process already uses the name.
  ASSERT_EQ(saved, nullptr);
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    if (tc.env) {
      setenv("VELMORA_TEST_VALUE", tc.env->c_str(), 1);
    } else {
      unsetenv("VELMORA_TEST_VALUE");
    }
    EXPECT_EQ(stringValueOrEnv(tc.s, "VELMORA_TEST_VALUE"), tc.want_s);
    EXPECT_EQ(boolValueOrEnv(tc.b, "VELMORA_TEST_VALUE"), tc.want_b);
  }
  unsetenv("VELMORA_TEST_VALUE");
}

}  // namespace
}  // namespace provider

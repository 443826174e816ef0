// The compute area's catalogue resources (velmora_instance_type,
// velmora_key_pair, velmora_ssh_ca) and its data sources under the real
// OpenTofu CLI against the fake platform: create, a plan that finds nothing
// to do, changes in place and by replacement, import, an object that
// vanished, validation at the attribute, and destroy.
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/crypto.h"
#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// An OpenSSH ed25519 public key line: the blob is the key type and 32
// bytes of key, each as an SSH string.
std::string Ed25519Key(char fill, std::string_view comment) {
  // Built from two length-prefixed strings: 4 + 11 bytes for the type name and 4 + 32 for the key
  // make 51 bytes, which Base64 turns into 68 characters without padding.
  std::string blob;
  const auto put = [&blob](std::string_view s) {
    const auto n = static_cast<std::uint32_t>(s.size());
    // The length goes out as four bytes, highest first, as SSH wire strings require. For
    // "ssh-ed25519", n is 11 and the bytes are 00 00 00 0B; for the key, n is 32 and they are 00
    // 00 00 20.
    for (int shift : {24, 16, 8, 0}) blob.push_back(static_cast<char>((n >> shift) & 0xFF));
    blob.append(s);
  };
  put("ssh-ed25519");
  // The parentheses matter: braces would pick the initializer-list constructor and give a
  // two-character string instead of 32 copies of `fill`. Tests that need distinct keys pass
  // distinct fill characters.
  put(std::string(32, fill));
  // The type name appears twice, in clear and inside the blob, and the two must agree. The comment
  // stays outside the blob, so changing it leaves the key itself the same.
  return fmt::format("ssh-ed25519 {} {}", base::Base64Encode(blob), comment);
}

// The requests of one method under `prefix`.
class ComputeCatalog : public VelmoraTest {};

TEST_F(ComputeCatalog, InstanceTypeLifecycle) {
  const std::string hcl = R"(
resource "velmora_instance_type" "t" {
  name              = "e2e.large"
  vcpus             = 4
  memory_bytes      = 8589934592
  architecture      = "amd64"
  hypervisor_driver = "fake"
  display_name      = %s
}
)";
  // Works on a copy, so each call starts again from the template with its placeholder intact. The
  // argument is HCL source, not a plain value: callers bring their own quotes, as in "\"Large\"".
  auto with_display = [&](std::string_view display) {
    std::string text = hcl;
    // Replaces the two characters of the placeholder. A template without one would make find
    // return npos and replace throw. Plain replacement, unlike fmt, lets the HCL keep single
    // braces.
    text.replace(text.find("%s"), 2, std::string(display));
    return text;
  };
  Configure(with_display("\"Large\""));
  ASSERT_TRUE(ApplyAndSettle());
  nlohmann::json st = State("velmora_instance_type.t");
  EXPECT_EQ(st["display_name"], "Large");
  EXPECT_EQ(st["vcpus"], 4);
  // `st` is not const, so indexing a missing key inserts null: this passes both for a null
  // attribute and for one the state leaves out.
  EXPECT_TRUE(st["description"].is_null()) << st.dump();
  EXPECT_THAT(st["id"].get<std::string>(), Not(IsEmpty()));
  const std::vector<nlohmann::json> creates = Calls("POST", "/v1/compute/instance-types");
  ASSERT_EQ(creates.size(), 1u);
  // The whole body is compared, so the unset description has to be absent; sending it as null or
  // as an empty string would fail here. The order of the keys does not matter.
  EXPECT_EQ(Body(creates[0]),
            nlohmann::json::parse(R"({"architecture":"amd64","displayName":"Large","hypervisorDriver":"fake",
                                      "memoryBytes":8589934592,"name":"e2e.large","vcpus":4})"));

  // The API cannot change an entry: a new display name is a new entry.
  Configure(with_display("\"Large II\""));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("must be replaced"));
  EXPECT_THAT(LastOutput(), HasSubstr("# forces replacement"));
  ASSERT_TRUE(ApplyAndSettle());
  EXPECT_EQ(State("velmora_instance_type.t")["display_name"], "Large II");

  // Forgotten, then imported by name: the read fills everything.
  ASSERT_TRUE(StateRemove("velmora_instance_type.t"));
  // An import is refused while the address is still in the state, hence the removal first. The
  // configuration still says "Large II", so the empty plan that follows shows that the import read
  // that name back.
  ASSERT_TRUE(Import("velmora_instance_type.t", "e2e.large"));
  ASSERT_TRUE(Plan(kPlanNoChanges));

  // Removed behind Terraform's back: the next plan creates it again. (The
  // create then differs from the first one: the same inputs would carry the
  // same idempotency key, which the platform answers with its first reply.)
  ASSERT_TRUE(fake().RemoveObject("/v1/compute/instance-types/e2e.large"));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("will be created"));
  Configure(with_display("\"Large III\""));
  ASSERT_TRUE(ApplyAndSettle());

  ASSERT_TRUE(Destroy());
  auto gone = fake().Object("/v1/compute/instance-types/e2e.large");
  // Two layers: the outer result tells whether the fake could be asked, the inner optional whether
  // the object exists. The outer one is asserted first because the next line dereferences it.
  ASSERT_TRUE(gone) << gone.error().Text();
  EXPECT_FALSE(gone->has_value());
}

// Bad values in two resources have to be reported by a single plan, so that one error does not
// hide the others, and the plan has to stop before it calls the platform.
TEST_F(ComputeCatalog, ValidatorErrorsAreShownAtTheirAttributes) {
  Configure(R"(
resource "velmora_instance_type" "bad" {
  name              = "M1.large"
  vcpus             = 0
  memory_bytes      = 1
  architecture      = "amd64"
  hypervisor_driver = "fake"
}

resource "velmora_key_pair" "bad" {
  name       = "k"
  public_key = "ssh-ed25519 AAAA"
  project_id = "project-1"
}
)");
  // The command below is passed straight to the workspace, and a plan needs an initialised
  // directory.
  ASSERT_TRUE(Init());
  ASSERT_TRUE(ws().Expect({"plan", "-input=false", "-no-color"}, 1));
  const std::string out = LastOutput();
  EXPECT_THAT(out, HasSubstr("Invalid Attribute Value Match"));
  EXPECT_THAT(out, HasSubstr("name = \"M1.large\""));
  EXPECT_THAT(out, HasSubstr("vcpus = 0"));
  EXPECT_THAT(out, HasSubstr("project_id = \"project-1\""));
  auto calls = fake().Requests("/v1/");
  ASSERT_TRUE(calls);
  EXPECT_THAT(*calls, IsEmpty());
}

TEST_F(ComputeCatalog, KeyPairLifecycle) {
  const std::string key = Ed25519Key('a', "laptop");
  // A fmt template, so the braces of the block are doubled. `tags` arrives as an argument, which
  // fmt does not parse, and therefore keeps single braces.
  const auto config = [&](std::string_view tags) {
    return fmt::format(R"(
resource "velmora_key_pair" "k" {{
  name       = "laptop"
  public_key = {}
  tags       = {}
}}
)",
                       HCLQuote(key), tags);
  };
  Configure(config(R"({ team = "a" })"));
  ASSERT_TRUE(ApplyAndSettle());
  nlohmann::json st = State("velmora_key_pair.k");
  // The configuration names no project, so this value has to come from the provider's own setting.
  EXPECT_EQ(st["project_id"], kProject);
  EXPECT_EQ(st["key_type"], "ssh-ed25519");
  EXPECT_THAT(st["fingerprint"].get<std::string>(), ::testing::StartsWith("SHA256:"));
  EXPECT_TRUE(st["display_name"].is_null());
  // Kept to tell a replacement from an update: after the tag change the identifier must differ.
  const std::string first_id = st["id"];

  // Nothing changes a key pair in place: new tags are a new key pair.
  Configure(config(R"({ team = "b" })"));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("must be replaced"));
  ASSERT_TRUE(ApplyAndSettle());
  st = State("velmora_key_pair.k");
  const std::string id = st["id"];
  EXPECT_NE(id, first_id);
  EXPECT_EQ(st["tags"]["team"], "b");

  // Imported with and without the project part.
  for (const std::string& import_id : {id, fmt::format("{}/{}", kProject, id)}) {
    // Both identifier forms run through the same assertions; the trace tells which of them failed.
    SCOPED_TRACE(import_id);
    // Needed in each pass: the first one leaves the key pair in the state, and the second import
    // would then find its address taken.
    ASSERT_TRUE(StateRemove("velmora_key_pair.k"));
    ASSERT_TRUE(Import("velmora_key_pair.k", import_id));
    ASSERT_TRUE(Plan(kPlanNoChanges));
  }

  // Deleted behind Terraform's back: planned as a create.
  ASSERT_TRUE(fake().RemoveObject(fmt::format("/v1/projects/{}/compute/key-pairs/{}", kProject, id)));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("will be created"));
  // A tag value not used before, for the same reason as the new display name in the instance type
  // test: repeated inputs could be answered with an earlier reply.
  Configure(config(R"({ team = "c" })"));
  ASSERT_TRUE(ApplyAndSettle());
  ASSERT_TRUE(Destroy());
  // One DELETE comes from replacing team "a" with "b", the other from destroying "c". The "b" pair
  // was taken out directly in the fake, so the provider had nothing to delete for it.
  EXPECT_EQ(Calls("DELETE", fmt::format("/v1/projects/{}/compute/key-pairs/", kProject)).size(), 2u);
}

TEST_F(ComputeCatalog, KeyPairKeepsTheConfiguredKeyText) {
  // A key as file() reads it, with its newline: the platform keeps it
  // trimmed, and the state must still match the configuration.
  const std::string key = Ed25519Key('c', "desk") + "\n";
  // A quoted HCL string cannot span lines, so the key's newline has to reach the file as an
  // escape, which is left to HCLQuote.
  Configure(fmt::format(R"(
resource "velmora_key_pair" "k" {{
  name       = "desk"
  public_key = {}
}}
)",
                        HCLQuote(key)));
  ASSERT_TRUE(ApplyAndSettle());
  // Compared with the newline included. Storing the platform's trimmed text instead would differ
  // from the configuration and show up as a change in the next plan.
  EXPECT_EQ(State("velmora_key_pair.k")["public_key"], key);
  const std::vector<nlohmann::json> imports =
      Calls("POST", fmt::format("/v1/projects/{}/compute/key-pairs", kProject));
  ASSERT_EQ(imports.size(), 1u);
  EXPECT_EQ(Body(imports[0])["publicKey"], key) << "the key is sent as configured";
}

TEST_F(ComputeCatalog, KeyPairWithoutAnyProjectIsRefusedAtProjectID) {
  ConfigureWithoutProject(fmt::format(R"(
resource "velmora_key_pair" "k" {{
  name       = "laptop"
  public_key = {}
}}
)",
                                      HCLQuote(Ed25519Key('b', "x"))));
  ASSERT_TRUE(Init());
  // With input turned off nobody can confirm the apply, so it has to be approved up front; the
  // exit status 1 then stands for the missing project.
  ASSERT_TRUE(ws().Expect({"apply", "-input=false", "-no-color", "-auto-approve"}, 1));
  EXPECT_THAT(LastOutput(), HasSubstr("Error: Missing project"));
  EXPECT_THAT(LastOutput(), HasSubstr("with velmora_key_pair.k"));
  auto calls = fake().Requests("/v1/");
  ASSERT_TRUE(calls);
  EXPECT_THAT(*calls, IsEmpty());
}

TEST_F(ComputeCatalog, SSHCALifecycle) {
  const std::string path = fmt::format("/v1/projects/{}/ssh-ca/config", kProject);
  Configure(R"(resource "velmora_ssh_ca" "ca" {})");
  ASSERT_TRUE(ApplyAndSettle());
  nlohmann::json st = State("velmora_ssh_ca.ca");
  // The resource takes the project as its identifier, which is why the import further down needs
  // nothing but the project.
  EXPECT_EQ(st["id"], kProject);
  EXPECT_EQ(st["project_id"], kProject);
  EXPECT_THAT(st["user_ca_public_key"].get<std::string>(), Not(IsEmpty()));
  std::vector<nlohmann::json> puts = Calls("PUT", path);
  ASSERT_EQ(puts.size(), 1u);
  // An empty block still makes one PUT, with `{}` as its body: settings that are not configured
  // are left out rather than sent as null.
  EXPECT_EQ(Body(puts[0]), nlohmann::json::object());

  // A setting changes in place, and only it is sent.
  ASSERT_TRUE(fake().ClearRequests());
  Configure(R"(
resource "velmora_ssh_ca" "ca" {
  user_cert_max_validity_seconds = 7200
}
)");
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("will be updated in-place"));
  ASSERT_TRUE(ApplyAndSettle());
  EXPECT_EQ(State("velmora_ssh_ca.ca")["user_cert_max_validity_seconds"], 7200);
  // The log was cleared before this change, so the count covers this update alone and not the PUT
  // of the create.
  puts = Calls("PUT", path);
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ(Body(puts[0]), nlohmann::json::parse(R"({"userCertMaxValiditySeconds":7200})"));

  // Removed beside another change, the ceiling is planned as the platform
  // holds it, which no call clears, and the platform keeps it.
  Configure(R"(
resource "velmora_ssh_ca" "ca" {
  user_cert_default_validity_seconds = 1800
}
)");
  ASSERT_TRUE(Plan(kPlanHasChanges));
  // Had the dropped setting been planned as null, its name would appear in the diff. Its absence
  // shows that the known value 7200 is carried over.
  EXPECT_THAT(LastOutput(), Not(HasSubstr("user_cert_max_validity_seconds")));
  ASSERT_TRUE(ApplyAndSettle());
  EXPECT_EQ(State("velmora_ssh_ca.ca")["user_cert_max_validity_seconds"], 7200);
  auto record = fake().Object(path);
  ASSERT_TRUE(record && record->has_value());
  // The first star unwraps the result of the request, the second the optional record; the
  // assertion above covers both.
  EXPECT_EQ((**record)["userCertMaxValiditySeconds"], 7200);
  EXPECT_EQ((**record)["userCertDefaultValiditySeconds"], 1800);

  // The platform refuses a default above the maximum.
  Configure(R"(
resource "velmora_ssh_ca" "ca" {
  user_cert_max_validity_seconds     = 7200
  user_cert_default_validity_seconds = 9000
}
)");
  ASSERT_TRUE(Init());
  // 9000 exceeds the maximum of 7200. The refusal has to come from the platform during the apply,
  // as the status checked below shows, so the earlier default of 1800 stays in force.
  ASSERT_TRUE(ws().Expect({"apply", "-input=false", "-no-color", "-auto-approve"}, 1));
  EXPECT_THAT(LastOutput(), HasSubstr("Error: Set SSH CA config"));
  EXPECT_THAT(LastOutput(), HasSubstr("http 400"));

  // Import by project, then a plan with nothing to do.
  Configure(R"(
resource "velmora_ssh_ca" "ca" {
  user_cert_max_validity_seconds = 7200
}
)");
  ASSERT_TRUE(StateRemove("velmora_ssh_ca.ca"));
  ASSERT_TRUE(Import("velmora_ssh_ca.ca", kProject));
  // The platform still holds the default of 1800, which this configuration does not mention. The
  // plan must accept it as it is and not try to remove it.
  ASSERT_TRUE(Plan(kPlanNoChanges));

  // Another project replaces the resource.
  Configure(R"(
resource "velmora_ssh_ca" "ca" {
  project_id                     = "p-other"
  user_cert_max_validity_seconds = 7200
}
)");
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("must be replaced"));
  ASSERT_TRUE(ApplyAndSettle());
  EXPECT_EQ(State("velmora_ssh_ca.ca")["id"], "p-other");

  // Gone on a read (404): planned as a create.
  ASSERT_TRUE(fake().AddFault({{"action", "status"},
                               {"method", "GET"},
                               {"pathPrefix", "/v1/projects/p-other/ssh-ca"},
                               {"times", 1},
                               {"status", 404}}));
  // The fault answers a single GET, which the refresh of this plan uses up. The record itself is
  // untouched, so the destroy below can still read it.
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("will be created"));
  ASSERT_TRUE(fake().ClearFaults());

  // Destroy only forgets it.
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(Destroy());
  auto calls = fake().Requests("/v1/projects/p-other/ssh-ca");
  ASSERT_TRUE(calls);
  // Reads are allowed because a destroy refreshes first. A PUT or DELETE here would mean that
  // forgetting the resource had touched the project's settings.
  for (const auto& c : *calls) EXPECT_EQ(c.value("method", ""), "GET") << RequestLine(c);
}

// A project image as the platform stores it.
nlohmann::json ProjectImage(std::string id, std::string name, std::string created, nlohmann::json extra = {}) {
  nlohmann::json image = {{"architecture", "amd64"},  {"createdAt", created}, {"createdBy", "e2e"},
                          {"displayName", name},      {"format", "qcow2"},    {"id", id},
                          {"name", name},             {"projectId", kProject}, {"scope", "project"},
                          {"sizeBytes", 1073741824},  {"state", "active"},    {"storageClass", "standard"},
                          {"updatedAt", created}};
  // The default `{}` is a JSON null, on which update would throw, hence the test. Keys in `extra`
  // overwrite those above: {"state": "deprecated"} replaces "active".
  if (extra.is_object()) image.update(extra);
  return image;
}

TEST_F(ComputeCatalog, DataSourcesReadTheCatalogue) {
  const std::string images = fmt::format("/v1/projects/{}/compute/images/", kProject);
  // The fraction of a second is deliberate input: created_at is expected below without it.
  ASSERT_TRUE(fake().PutObject(images + "img-web-1", ProjectImage("img-web-1", "web-1", "2024-06-01T10:00:00.75Z",
                                                                  {{"tags", {{"role", "web"}, {"tier", "a"}}}})));
  // The offset makes this 08:00 UTC on 1 July, still later than web-1 in June, so it has to sort
  // first.
  ASSERT_TRUE(fake().PutObject(images + "img-web-2", ProjectImage("img-web-2", "web-2", "2024-07-01T10:00:00+02:00",
                                                                  {{"tags", {{"role", "web"}}}})));
  ASSERT_TRUE(fake().PutObject(images + "img-web-slash", ProjectImage("img-web-slash", "web/1", "2024-08-01T00:00:00Z")));
  ASSERT_TRUE(fake().PutObject(images + "img-web-old",
                               ProjectImage("img-web-old", "web-0", "2024-01-01T00:00:00Z", {{"state", "deprecated"}})));
  ASSERT_TRUE(fake().PutObject(images + "img-web-pending",
                               ProjectImage("img-web-pending", "web-9", "2024-09-01T00:00:00Z", {{"state", "pending"}})));
  Configure(R"(
data "velmora_compute_images" "web" {
  filter = { name = "web-*" }
  include_deprecated = true
}

data "velmora_compute_images" "tagged" {
  filter = { tag = { role = "web", tier = "a" } }
}

data "velmora_compute_images" "ubuntu" {
  filter      = { distribution = "ubuntu", architecture = "amd64" }
  most_recent = true
}

data "velmora_compute_images" "none" {
  filter = { name = "nothing-*" }
}

data "velmora_compute_image" "debian" {
  id         = "img-debian-12-amd64"
  project_id = "p-system"
}

data "velmora_compute_image" "web1" {
  id = "img-web-1"
}

data "velmora_compute_instance_type" "large" {
  name = "m1.large"
}

output "web_ids"     { value = data.velmora_compute_images.web.ids }
output "tagged_ids"  { value = data.velmora_compute_images.tagged.ids }
output "ubuntu_id"   { value = data.velmora_compute_images.ubuntu.id }
output "ubuntu_ids"  { value = data.velmora_compute_images.ubuntu.ids }
output "none_id"     { value = data.velmora_compute_images.none.id }
output "none_ids"    { value = data.velmora_compute_images.none.ids }
output "none_images" { value = data.velmora_compute_images.none.images }
output "debian"      { value = data.velmora_compute_image.debian }
output "web1"        { value = data.velmora_compute_image.web1 }
output "large"       { value = data.velmora_compute_instance_type.large }
)");
  ASSERT_TRUE(ApplyAndSettle());
  auto shown = ws().ShowJSON();
  ASSERT_TRUE(shown) << shown.error().Text();
  const nlohmann::json out = (*shown)["values"]["outputs"];
  // `out` is const, and indexing a const object with a missing key is undefined. Outputs that may
  // be absent are therefore tested with contains before this is called.
  const auto value = [&](const char* name) { return out[name]["value"]; };
  // Newest first: July, June, January. web-0 is there only because deprecated images were asked
  // for, web-9 matches the pattern but is still pending, and "web/1" lacks the hyphen.
  EXPECT_EQ(value("web_ids"), nlohmann::json::parse(R"(["img-web-2","img-web-1","img-web-old"])"));
  // Both tags must match: web-2 has the role but no tier, so it drops out.
  EXPECT_EQ(value("tagged_ids"), nlohmann::json::parse(R"(["img-web-1"])"));
  EXPECT_EQ(value("ubuntu_id"), "img-ubuntu-24-04-amd64");
  EXPECT_EQ(value("ubuntu_ids"), nlohmann::json::parse(R"(["img-ubuntu-24-04-amd64"])"));
  // Accepts an output that is missing as well as one that is null. Without most_recent an empty
  // match is no error: the single id is null while the list of ids is empty.
  EXPECT_FALSE(out.contains("none_id") && !value("none_id").is_null()) << out.dump();
  EXPECT_EQ(value("none_ids"), nlohmann::json::array());
  EXPECT_FALSE(out.contains("none_images") && !value("none_images").is_null()) << out.dump();
  const nlohmann::json debian = value("debian");
  EXPECT_EQ(debian["project_id"], "p-system");
  EXPECT_EQ(debian["os_distribution"], "debian");
  const nlohmann::json web1 = value("web1");
  EXPECT_EQ(web1["project_id"], kProject);
  // The stored image has no visibility field, only the scope "project", so the provider has to
  // supply this value itself.
  EXPECT_EQ(web1["visibility"], "private");
  EXPECT_EQ(web1["owner_project_id"], kProject);
  EXPECT_EQ(web1["shared_with"], nlohmann::json::array());
  // The stored time was 10:00:00.75Z; the fraction is cut off, not rounded up.
  EXPECT_EQ(web1["created_at"], "2024-06-01T10:00:00Z");
  EXPECT_TRUE(web1["description"].is_null());
  const nlohmann::json large = value("large");
  EXPECT_EQ(large["vcpus"], 4);
  EXPECT_TRUE(large["tags"].is_null());
  EXPECT_TRUE(large["disk_iops"].is_null());

  // The exact name goes to the server; a glob does not.
  auto lists = Calls("GET", fmt::format("/v1/projects/{}/compute/images", kProject));
  // No data source above filters by an exact name, so a name parameter in any of these list
  // requests could only be a pattern passed on by mistake.
  bool glob_sent = false;
  for (const auto& r : lists) glob_sent = glob_sent || r.value("query", "").find("name=") != std::string::npos;
  EXPECT_FALSE(glob_sent);
}

// The counterpart of the "none" data source above: an empty match is accepted there, but
// most_recent promises one image and so has to fail.
TEST_F(ComputeCatalog, MostRecentWithoutAMatchFails) {
  Configure(R"(
data "velmora_compute_images" "x" {
  filter      = { name = "no-such-image" }
  most_recent = true
}
)");
  ASSERT_TRUE(Init());
  // A plan is enough, since the data source has no unknown inputs and is read while planning.
  ASSERT_TRUE(ws().Expect({"plan", "-input=false", "-no-color"}, 1));
  EXPECT_THAT(LastOutput(), HasSubstr("Error: No matching image"));
  EXPECT_THAT(LastOutput(), HasSubstr(fmt::format(
                                "most_recent is set but no image matched the filter in project {}", kProject)));
}

}  // namespace
}  // namespace e2e

// scripts/release as a user installs what it makes: the network mirror it
// writes, served over HTTPS on loopback as any static web server would
// serve it, installs the provider for a clean working directory under the
// real CLI (OpenTofu, and Terraform: VELMORA_TERRAFORM or the one on PATH),
// which then applies examples/quickstart against the fake platform and
// plans nothing more.
// The hashes the CLI records in the lock file are among those the mirror
// lists, so a wrong "h1:" shows here (and a wrong "zh:" fails the install).
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/crypto.h"
#include "tests/e2e/release_mirror_server.h"
#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string ReadReleaseFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Terraform: VELMORA_TERRAFORM when it is set, else `terraform` as PATH
// finds it, or empty.
fs::path FindTerraform() {
  if (const char* named = std::getenv("VELMORA_TERRAFORM"); named != nullptr && *named != '\0') return named;
  const std::string_view program = "terraform";
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path == nullptr ? "" : path);
  for (std::string dir; std::getline(dirs, dir, ':');) {
    if (dir.empty()) continue;
    const fs::path candidate = fs::path(dir) / program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// The hashes of the lock file's one provider entry, each "h1:..." or "zh:...".
std::set<std::string> LockedHashes(std::string_view lock) {
  std::set<std::string> out;
  for (size_t at = lock.find("hashes"); at != std::string_view::npos;) {
    const size_t open = lock.find('"', at);
    if (open == std::string_view::npos || lock.substr(at, open - at).find(']') != std::string_view::npos) break;
    const size_t close = lock.find('"', open + 1);
    if (close == std::string_view::npos) break;
    out.emplace(lock.substr(open + 1, close - open - 1));
    at = close + 1;
  }
  return out;
}

// The CLI under test: "tofu" is the fixture's own; "terraform" FindTerraform's.
class ReleaseMirrorTest : public VelmoraTest, public testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    VelmoraTest::SetUp();
    if (IsSkipped() || HasFatalFailure() || GetParam() == "tofu") return;
    const fs::path terraform = FindTerraform();
    if (terraform.empty()) GTEST_SKIP() << "no Terraform: VELMORA_TERRAFORM is not set and terraform is not on PATH";
    auto ws = Workspace::Create(terraform, {});
    ASSERT_TRUE(ws) << ws.error().Text();
    ws_.emplace(std::move(*ws));
  }
};

TEST_P(ReleaseMirrorTest, NetworkMirrorInstallsTheProviderAndTheQuickstartApplies) {
  const fs::path source(VELMORA_SOURCE_DIR);
  const fs::path release = ws().root() / "release";
  const std::string version(kVelmoraVersion);
  const std::string zip_name = fmt::format("terraform-provider-velmora_{}_linux_amd64.zip", version);

  auto packer = Process::Start({.argv = {(source / "scripts" / "release").string(), "--build",
                                         fs::path(VELMORA_PROVIDER_BINARY).parent_path().string(),
                                         "--windows-build", "", release.string()},
                                .env = ws().Environment()});
  ASSERT_TRUE(packer) << packer.error().Text();
  auto packed = packer->Wait(2min);
  ASSERT_TRUE(packed) << packed.error().Text();
  ASSERT_EQ(packed->code, 0) << packer->Stdout() << packer->Stderr();

  // SHA256SUMS names each archive with its digest, as sha256sum -c reads it.
  const std::string zip_bytes = ReadReleaseFile(release / zip_name);
  ASSERT_FALSE(zip_bytes.empty());
  const std::string zip_sum = base::Sha256Hex(zip_bytes);
  EXPECT_EQ(ReadReleaseFile(release / "SHA256SUMS"), fmt::format("{}  {}\n", zip_sum, zip_name));

  const fs::path package_dir = release / "mirror" / std::string(kVelmoraAddress);
  const auto index = nlohmann::json::parse(ReadReleaseFile(package_dir / "index.json"), nullptr, false);
  EXPECT_EQ(index, nlohmann::json::parse(fmt::format(R"({{"versions":{{"{}":{{}}}}}})", version)));
  const auto archives = nlohmann::json::parse(ReadReleaseFile(package_dir / (version + ".json")), nullptr, false);
  ASSERT_TRUE(archives.contains("archives")) << archives.dump();
  const auto& linux_archive = archives["archives"]["linux_amd64"];
  EXPECT_EQ(linux_archive["url"], zip_name);
  std::set<std::string> listed;
  for (const auto& hash : linux_archive["hashes"]) listed.insert(hash.get<std::string>());
  EXPECT_TRUE(listed.contains("zh:" + zip_sum)) << linux_archive.dump();

  auto started = MirrorServer::Start(release / "mirror");
  ASSERT_TRUE(started) << started.error().Text();
  const MirrorServer& mirror = **started;
  const fs::path ca = ws().root() / "mirror-ca.pem";
  std::ofstream(ca) << mirror.ca_pem();
  // Both CLIs are Go programs: they take their trust roots from this file.
  ws().SetEnv("SSL_CERT_FILE", ca.string());
  // The network mirror alone: the workspace's filesystem mirror is gone, and
  // the CLI never looks up the provider's own host.
  fs::remove_all(ws().mirror());
  std::ofstream(ws().cli_config()) << fmt::format(
      "provider_installation {{\n  network_mirror {{\n    url     = {}\n    include = [{}]\n  }}\n}}\n",
      HCLQuote(mirror.url()), HCLQuote(kVelmoraAddress));

  for (const auto& entry : fs::directory_iterator(source / "examples" / "quickstart")) {
    if (entry.path().extension() == ".tf") fs::copy_file(entry.path(), ws().dir() / entry.path().filename());
  }
  ws().SetEnv("VELMORA_ENDPOINT", fake().endpoint());
  ws().SetEnv("VELMORA_TOKEN", std::string(kVelmoraToken));
  ws().SetEnv("VELMORA_PROJECT", std::string(kProject));

  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State("velmora_instance.web")["state"], "running");

  const std::string base = "/" + std::string(kVelmoraAddress) + "/";
  const std::vector<std::string> requests = mirror.requests();
  std::string seen;
  for (const std::string& request : requests) seen += request + "\n";
  for (const std::string& file : {std::string("index.json"), version + ".json", zip_name}) {
    EXPECT_NE(std::find(requests.begin(), requests.end(), "GET " + base + file + " 200"), requests.end())
        << file << " was not fetched; the mirror saw:\n"
        << seen;
  }
  // The CLI locks the "h1:" it computed from the package it unpacked (OpenTofu
  // also the mirror's "zh:"): each one the mirror lists, and its "h1:" among them.
  const std::string lock = ReadReleaseFile(ws().dir() / ".terraform.lock.hcl");
  const std::set<std::string> locked = LockedHashes(lock);
  for (const std::string& hash : locked) EXPECT_TRUE(listed.contains(hash)) << hash << " is not listed\n" << lock;
  EXPECT_EQ(std::count_if(locked.begin(), locked.end(), [](const std::string& h) { return h.starts_with("h1:"); }), 1)
      << lock;
}

INSTANTIATE_TEST_SUITE_P(CLIs, ReleaseMirrorTest, testing::Values("tofu", "terraform"),
                         [](const testing::TestParamInfo<std::string>& cli) { return cli.param; });

}  // namespace
}  // namespace e2e

// The catalogue resources' test fixture against the fake platform
// (catalog_test_fixture.h).
#include "internal/resources/compute/catalog_test_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "internal/resources/compute/test_support.h"
#include "tests/fakeapi/fake_platform.h"

namespace compute {

using nlohmann::json;

// Looks at the requests the fake has recorded so far. A count other than one fails the test
// without stopping it: with none the pair is empty, with several it is the first POST's. A body
// that is not JSON throws from the parse.
std::pair<json, std::string> CatalogOverHTTP::OnlyPost(const std::string& path) {
  std::vector<fakeapi::Request> posts;
  for (const auto& r : fake_.Requests()) {
    if (r.method == "POST" && r.path == path) posts.push_back(r);
  }
  EXPECT_EQ(posts.size(), 1u) << path;
  if (posts.empty()) return {};
  return {json::parse(posts[0].body), posts[0].Header("Idempotency-Key")};
}

resource_instance_type::InstanceTypeModel CatalogOverHTTP::PlannedInstanceType(std::string name) {
  // Qualified, since the bare name would find this member and call itself.
  return compute::PlannedInstanceType(std::move(name));
}

}  // namespace compute

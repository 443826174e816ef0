// The described operations against the platform's list of operations
// (api/openapi/operations.tsv: name, method, path).
#include "api/gen/operation_index.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace gen {
namespace {

struct Listed {
  std::string method, path;
};

std::map<std::string, Listed> ReadList() {
  std::map<std::string, Listed> out;
  std::ifstream in(VELMORA_API_OPERATIONS_TSV);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name, method, path;
    if (std::getline(fields, name, '\t') && std::getline(fields, method, '\t') && std::getline(fields, path, '\t')) {
      out[name] = {method, path};
    }
  }
  return out;
}

TEST(Operations, EveryDescribedOperationIsListedWithItsMethodAndPath) {
  auto listed = ReadList();
  ASSERT_EQ(listed.size(), 892u) << "api/openapi/operations.tsv";
  auto described = DescribedOperations();
  EXPECT_LE(described.size(), listed.size());
  std::set<std::string_view> seen;
  for (const auto& op : described) {
    EXPECT_TRUE(seen.insert(op.name).second) << op.name << " is described twice";
    auto it = listed.find(std::string(op.name));
    ASSERT_NE(it, listed.end()) << op.name << " (" << op.area << ".yaml) is not a platform operation";
    EXPECT_EQ(it->second.method, op.method) << op.name;
    // The list gives some paths below their resource's own path only
    // (`/actions/attach-instances` for an auto scaling group's action):
    // such a path must end the described one.
    const std::string& want = it->second.path;
    const bool tail_only = !want.starts_with("/v1/");
    EXPECT_TRUE(op.path == want || (tail_only && op.path.ends_with(want)))
        << op.name << ": described " << op.path << ", listed " << want;
  }
#ifdef VELMORA_API_REQUIRE_ALL
  for (const auto& [name, l] : listed) EXPECT_TRUE(seen.count(name)) << name << " is not described";
  EXPECT_EQ(described.size(), listed.size());
#endif
}

TEST(Operations, ProbesAreDescribed) {
  std::set<std::string_view> names;
  for (const auto& op : DescribedOperations()) names.insert(op.name);
  for (const char* probe : {"GetDataplane", "GetHealthz", "GetLivez", "GetReadyz", "GetStartupz", "GetVersion"}) {
    EXPECT_TRUE(names.count(probe)) << probe;
  }
}

}  // namespace
}  // namespace gen

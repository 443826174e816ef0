/*
 * Runs filterActions over one small catalogue with different criteria and compares the names that
 * remain, in order.
 */
#include "internal/datasources/iam/actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace iam {
namespace {

gen::ActionInfo Action(const char* name, const char* service, bool mutating) {
  gen::ActionInfo a;
  a.Action = name;
  a.Service = service;
  a.Mutating = mutating;
  return a;
}

TEST(ActionsFilter, ByServiceOrNamePrefixAndByWrites) {
  // Three entries probe the edges: "compute:Attach" belongs to "storage" and matches by name only,
  // "computex:Run" shares letters but not the colon, and "Compute:Odd" differs in case.
  const std::vector<gen::ActionInfo> catalog = {
      Action("compute:StartInstance", "compute", true), Action("compute:GetInstance", "compute", false),
      Action("compute:Attach", "storage", true),        Action("computex:Run", "other", true),
      Action("Compute:Odd", "Compute", false),          Action("iam:GetUser", "iam", false),
  };
  struct Case {
    std::string service;
    bool mutating_only;
    std::vector<std::string> want;
  };
  // With "compute" and writes only, both criteria must hold, so "compute:GetInstance" drops out. A
  // service that nothing matches gives an empty list.
  const std::vector<Case> cases = {
      {"", false,
       {"compute:StartInstance", "compute:GetInstance", "compute:Attach", "computex:Run", "Compute:Odd", "iam:GetUser"}},
      {"compute", false, {"compute:StartInstance", "compute:GetInstance", "compute:Attach"}},
      {"compute", true, {"compute:StartInstance", "compute:Attach"}},
      {"", true, {"compute:StartInstance", "compute:Attach", "computex:Run"}},
      {"dns", false, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const gen::ActionInfo& a : filterActions(catalog, c.service, c.mutating_only)) got.push_back(a.Action);
    // The message carries both criteria, since the cases have no names.
    EXPECT_EQ(got, c.want) << c.service << " " << c.mutating_only;
  }
}

}  // namespace
}  // namespace iam

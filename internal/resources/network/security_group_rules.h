// velmora_network_security_group_rules: every ingress and egress rule of one
// security group, as one unordered set. The platform replaces a group's rule
// list only whole, so Create and Update PUT the planned set, Delete PUTs an
// empty list and Read takes the group's list into the state. The id is the
// group's id; ImportState takes "<project_id>/<security_group_id>" (or the
// group's id alone with a default project).
//
// The element readers below serve every network resource that reads set
// elements of nested objects.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_SECURITY_GROUP_RULES_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_SECURITY_GROUP_RULES_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "api/gen/network.gen.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "framework/types/collection.h"
#include "framework/types/object.h"
#include "framework/types/primitive.h"
#include "framework/types/reflect.h"
#include "internal/resources/common/client_api.h"

namespace network {

// One rule: direction, protocol, from_port, to_port, source_type, source,
// description. The whole object is a rule's identity.
tf::types::ObjectType ruleObjectType();

struct sgRulesModel {
  tf::types::StringValue ID;
  tf::types::StringValue ProjectID;
  tf::types::StringValue SecurityGroupID;
  tf::types::SetValue Rules = tf::types::SetValue::Null(ruleObjectType());

  static constexpr auto kFields = std::tuple{
      tf::types::Field{"id", &sgRulesModel::ID}, tf::types::Field{"project_id", &sgRulesModel::ProjectID},
      tf::types::Field{"security_group_id", &sgRulesModel::SecurityGroupID},
      tf::types::Field{"rules", &sgRulesModel::Rules}};
};

// Readers of one attribute of a set element; a missing attribute, or one of
// another value type, counts as unset.
//   stringFromAttrs: a known string, else "".
//   stringFromAttrsOptional: a known string (possibly ""), else none.
//   int64FromAttrs: a known int64, else none.
std::string stringFromAttrs(const tf::types::AttrValues& attrs, std::string_view name);
std::optional<std::string> stringFromAttrsOptional(const tf::types::AttrValues& attrs, std::string_view name);
std::optional<std::int64_t> int64FromAttrs(const tf::types::AttrValues& attrs, std::string_view name);

// The rules of the set as the PUT sends them, in the set's order; a null or
// unknown set gives a never-set list, a known empty one an empty list. An
// element that is not an object adds "Internal" at its path and gives none.
std::optional<gen::List<gen::SecurityGroupRule>> rulesTFToAPI(const tf::types::SetValue& rules,
                                                              tf::diag::Diagnostics& diags);
// The platform's rules as a set (absent or empty: a known, empty set); the
// platform's rule ids are dropped.
tf::types::SetValue rulesAPIToTF(const std::vector<gen::SecurityGroupRule>& rules, tf::diag::Diagnostics& diags);

std::unique_ptr<tf::resource::Resource> NewSecurityGroupRulesResourceForTest(
    std::shared_ptr<const common::clientAPI> client);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_SECURITY_GROUP_RULES_H_

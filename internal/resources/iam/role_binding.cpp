#include "internal/resources/iam/role_binding.h"

namespace iam {

namespace types = tf::types;

void syncGrantedRoleBinding(roleBindingModel& m, const gen::RoleBinding& granted) {
  m.Id = types::StringValue::Known(granted.Id);
}

void syncGrantedGroupRoleBinding(groupRoleBindingModel& m, const gen::RoleBinding& granted) {
  m.Id = types::StringValue::Known(granted.Id);
}

}  // namespace iam

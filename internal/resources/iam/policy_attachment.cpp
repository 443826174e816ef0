/*
 * Turns an import identifier into the two attributes of the state that name an attachment, using
 * the splitter shared with role bindings.
 */
#include "internal/resources/iam/policy_attachment.h"

#include <string>

#include "internal/resources/iam/role_binding.h"

namespace iam {

namespace resource = tf::resource;
namespace types = tf::types;
using tf::tftypes::AttributePath;

void importPolicyAttachment(const base::Context&, const resource::ImportStateRequest& req,
                            resource::ImportStateResponse& resp, std::string_view) {
  std::string policy, attachment;
  if (!bindingFromImportID(req.id, "Expected `<policy_id>:<attachment_id>` (e.g. `cp-abc:pa-xyz`), got ", policy,
                           attachment, resp.diagnostics)) {
    // The state stays untouched when the identifier does not split.
    return;
  }
  resp.diagnostics.Append(
      resp.state.SetAttribute(AttributePath().WithAttributeName("policy_id"), types::StringValue::Known(policy)));
  // Set even if policy_id failed; the diagnostics of both are collected.
  resp.diagnostics.Append(
      resp.state.SetAttribute(AttributePath().WithAttributeName("id"), types::StringValue::Known(attachment)));
}

}  // namespace iam

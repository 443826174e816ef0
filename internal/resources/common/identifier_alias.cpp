/*
 * Refuses a configured alias that cannot hold after apply, with the prior state choosing the rule:
 * without one the object is new and a known value is refused, with one the value must equal the
 * stored `id`. At most one error is added, and the plan itself is never changed.
 */
#include "internal/resources/common/identifier_alias.h"

#include <string>

#include <fmt/format.h>

#include "internal/resources/common/attribute_path.h"

namespace common {

void refuseForeignAlias(const tf::resource::ModifyPlanRequest& req, tf::resource::ModifyPlanResponse& resp,
                        std::string_view alias, std::string_view kind) {
  const tf::tftypes::Value& config = req.config.Raw();
  // A destroy has a null plan, so there is no alias left to judge.
  if (req.plan.Raw().IsNull() || config.IsNull()) return;
  const tf::tftypes::Value configured = config.Attribute(alias);
  if (configured.IsNull() || !configured.IsKnown()) return;
  const tf::tftypes::Value& prior = req.state.Raw();
  if (prior.IsNull()) {
    resp.diagnostics.AddAttributeError(
        Attr(std::string(alias)), "Identifier set by the platform",
        fmt::format("{} repeats the {}'s own identifier, which the platform gives a new {} when it creates it: {} "
                    "cannot be chosen, and the state would hold another. Remove {} from the configuration.",
                    alias, kind, kind, configured.AsString(), alias));
    return;
  }
  const tf::tftypes::Value id = prior.Attribute("id");
  // A state without a known `id` gives nothing to compare with and passes. With "t-1" stored,
  // "t-1" returns here and "t-2" goes on to the error.
  if (id.IsNull() || !id.IsKnown() || id.AsString() == configured.AsString()) return;
  resp.diagnostics.AddAttributeError(
      Attr(std::string(alias)), "Identifier alias names another object",
      fmt::format("{} repeats the {}'s own identifier, {}, and is never sent: {} cannot change it. Set {} to {} or "
                  "remove it from the configuration.",
                  alias, kind, id.AsString(), configured.AsString(), alias, id.AsString()));
}

}  // namespace common

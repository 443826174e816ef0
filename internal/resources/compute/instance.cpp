#include "internal/resources/compute/instance.h"

#include <fmt/format.h>

namespace compute {

void validateInstanceConfig(const base::Context&, const tf::resource::ValidateConfigRequest& req,
                            tf::resource::ValidateConfigResponse& resp) {
  tf::types::StringValue instance_type;
  resp.diagnostics.Append(req.config.GetAttribute(tf::tftypes::AttributePath().WithAttributeName("instance_type"),
                                                  instance_type));
  if (resp.diagnostics.HasError() || instance_type.IsNull() || instance_type.IsUnknown() ||
      instance_type.ValueString().empty()) {
    return;
  }
  for (const char* name : {"vcpus", "memory_bytes"}) {
    const auto path = tf::tftypes::AttributePath().WithAttributeName(name);
    tf::types::Int64Value value;
    resp.diagnostics.Append(req.config.GetAttribute(path, value));
    if (value.IsNull()) continue;
    resp.diagnostics.AddAttributeError(
        path, "Custom shape with an instance type",
        fmt::format("`{}` belongs to a custom shape, which the platform ignores when `instance_type` is set "
                    "(the instance gets the shape of {}). Remove `{}`, or leave `instance_type` unset to "
                    "launch a custom shape.",
                    name, instance_type.ValueString(), name));
  }
}

}  // namespace compute

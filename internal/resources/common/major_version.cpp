/*
 * Lets a plan keep the running version when the configuration names only its major. The modifier
 * looks at the configured and the state's value and overwrites the planned one just when both are
 * known, the configured text has no "." and the two majors agree; in other cases the response
 * stays as it came in.
 */
#include "internal/resources/common/major_version.h"

#include <memory>

namespace common {
namespace {

class MajorMetByRunningVersion final : public tf::planmodifier::Modifier {
 public:
  std::string Description() const override { return "A bare major version is met by any published minor of it."; }
  void PlanModify(const base::Context&, const tf::planmodifier::Request& req,
                  tf::planmodifier::Response& resp) const override {
    if (req.config_value.IsNull() || !req.config_value.IsKnown()) return;
    if (req.state_value.IsNull() || !req.state_value.IsKnown()) return;
    const std::string& configured = req.config_value.AsString();
    if (configured.find('.') != std::string::npos) return;
    // Configured "16" against "16.4" in the state gives "16" on both sides, so the plan becomes
    // "16.4"; configured "17" changes nothing.
    if (majorOf(configured) == majorOf(req.state_value.AsString())) resp.plan_value = req.state_value;
  }
};

}  // namespace

std::string majorOf(std::string_view version) {
  const auto dot = version.find('.');
  if (dot == std::string_view::npos || dot == 0) return std::string(version);
  return std::string(version.substr(0, dot));
}

tf::planmodifier::ModifierPtr majorMetByRunningVersion() { return std::make_shared<MajorMetByRunningVersion>(); }

}  // namespace common

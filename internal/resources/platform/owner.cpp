/*
 * Refuses a plan that changes the owner of an existing object, unless the same configuration
 * replaces the object anyway. The modifier tests the owner's own values first and then asks
 * ReplacedByConfiguration, which compares other attributes in the full configuration and state;
 * the default VPC modifier relies on the same check. The planned value is left alone, and a
 * refusal is an error on the attribute.
 */
#include "internal/resources/platform/owner.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "base/text.h"
#include "framework/tfsdk/data.h"

namespace platform {
namespace {

class ownerFixed final : public tf::planmodifier::Modifier {
 public:
  ownerFixed(std::string_view what, std::initializer_list<std::string_view> replacing)
      : what_(what), replacing_(replacing.begin(), replacing.end()) {}

  std::string Description() const override {
    return fmt::format("The owner is set when the {} is created and cannot be changed afterwards.", what_);
  }

  void PlanModify(const base::Context&, const tf::planmodifier::Request& req,
                  tf::planmodifier::Response& resp) const override {
    // Only a configured change of an existing object is refused; an owner
    // left out of the configuration follows the platform.
    if (req.state_value.IsNull() || !req.state_value.IsKnown()) return;
    if (req.config_value.IsNull() || !req.config_value.IsKnown()) return;
    if (req.config_value == req.state_value) return;
    if (ReplacedByConfiguration(req, replacing_)) return;
    // Both AsString calls rely on the checks above having ruled out null and unknown values.
    resp.diagnostics.AddAttributeError(
        req.path, "Owner cannot be changed",
        fmt::format("The {0}'s owner is {1}; the platform has no call that changes the owner of an existing {0}, "
                    "so {2} cannot be applied. Set owner_user_id back to {1} or remove it from the configuration.",
                    what_, base::Quote(req.state_value.AsString()), base::Quote(req.config_value.AsString())));
  }

 private:
  std::string what_;
  std::vector<std::string> replacing_;
};

}  // namespace

// One named attribute with a known configured value unlike the stored one is enough, such as a
// name going from acme to acme-two.
bool ReplacedByConfiguration(const tf::planmodifier::Request& req, const std::vector<std::string>& replacing) {
  // Without both sides there is nothing to compare, so the caller's refusal stands.
  if (req.config == nullptr || req.state == nullptr) return false;
  for (const std::string& name : replacing) {
    const auto path = tf::tftypes::AttributePath().WithAttributeName(name);
    auto configured = req.config->GetAttribute(path);
    auto stored = req.state->GetAttribute(path);
    // An attribute that cannot be read, is left out or is still unknown proves no replacement, so
    // the next name is tried.
    if (!configured || !stored || !configured->IsKnown() || configured->IsNull()) continue;
    if (*configured != *stored) return true;
  }
  return false;
}

tf::planmodifier::ModifierPtr OwnerFixedAfterCreate(std::string_view what,
                                                    std::initializer_list<std::string_view> replacing) {
  return std::make_shared<ownerFixed>(what, replacing);
}

}  // namespace platform

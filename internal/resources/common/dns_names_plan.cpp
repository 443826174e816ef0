// Plan steps that keep stored DNS names spelt as the platform keeps them.
#include "internal/resources/common/dns_names_plan.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/tfsdk/data.h"
#include "internal/resources/common/certificate_names.h"
#include "internal/textutil/casefold.h"

namespace common {

namespace pm = tf::planmodifier;
using tf::tftypes::Value;

namespace {

bool knownString(const Value& v) { return !v.IsNull() && v.IsKnown(); }

std::vector<std::string> strings(const Value& set) {
  std::vector<std::string> out;
  for (const auto& e : set.Elements()) out.push_back(e.AsString());
  return out;
}

class sameDomainName final : public pm::Modifier {
 public:
  std::string Description() const override {
    return "Keeps the stored spelling of the domain name while the configuration names the same domain in other "
           "letter case.";
  }
  void PlanModify(const base::Context&, const pm::Request& req, pm::Response& resp) const override {
    if (!knownString(req.state_value) || !knownString(req.config_value)) return;
    if (textutil::EqualFold(req.state_value.AsString(), req.config_value.AsString())) resp.plan_value = req.state_value;
  }
};

class sameNameSet final : public pm::Modifier {
 public:
  explicit sameNameSet(std::string domain_attribute) : domain_attribute_(std::move(domain_attribute)) {}
  std::string Description() const override {
    return "Keeps the stored names while the configuration names the same DNS names (in other letter case, order, "
           "surrounding white space or with duplicates).";
  }
  void PlanModify(const base::Context&, const pm::Request& req, pm::Response& resp) const override {
    if (!req.state_value.IsWhollyKnown() || req.state_value.IsNull() || !req.config_value.IsWhollyKnown() ||
        req.config_value.IsNull() || req.state == nullptr) {
      return;
    }
    std::vector<std::string> stored = strings(req.state_value);
    std::vector<std::string> configured = strings(req.config_value);
    if (!domain_attribute_.empty()) {
      auto d = req.state->GetAttribute(tf::tftypes::AttributePath().WithAttributeName(domain_attribute_));
      const std::string domain = d && knownString(*d) ? d->AsString() : std::string();
      stored = sansWithout(stored, domain);
      configured = sansWithout(configured, domain);
    }
    if (sameNames(stored, configured)) resp.plan_value = req.state_value;
  }

 private:
  std::string domain_attribute_;
};

}  // namespace

pm::ModifierPtr keepSameDomainName() { return std::make_shared<sameDomainName>(); }
pm::ModifierPtr keepSameNameSet(std::string domain_attribute) {
  return std::make_shared<sameNameSet>(std::move(domain_attribute));
}

}  // namespace common

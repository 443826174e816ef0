// Plan modifiers of the certificate's DNS names.
#include <string>
#include <vector>

#include "framework/tfsdk/data.h"
#include "internal/resources/acm/certificate.h"
#include "internal/resources/acm/values.h"
#include "internal/textutil/casefold.h"

namespace acm {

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

class sameAlternativeNames final : public pm::Modifier {
 public:
  std::string Description() const override {
    return "Keeps the stored alternative names while the configuration names the same DNS names (in other letter "
           "case, order, surrounding white space or with duplicates).";
  }
  void PlanModify(const base::Context&, const pm::Request& req, pm::Response& resp) const override {
    if (!req.state_value.IsWhollyKnown() || req.state_value.IsNull() || !req.config_value.IsWhollyKnown() ||
        req.config_value.IsNull() || req.state == nullptr) {
      return;
    }
    std::string domain;
    if (auto d = req.state->GetAttribute(tf::tftypes::AttributePath().WithAttributeName("domain_name"));
        d && knownString(*d)) {
      domain = d->AsString();
    }
    if (sameNames(sansWithout(strings(req.state_value), domain), sansWithout(strings(req.config_value), domain))) {
      resp.plan_value = req.state_value;
    }
  }
};

}  // namespace

pm::ModifierPtr keepSameDomainName() { return std::make_shared<sameDomainName>(); }
pm::ModifierPtr keepSameAlternativeNames() { return std::make_shared<sameAlternativeNames>(); }

}  // namespace acm

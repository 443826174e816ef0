// Plan steps that keep stored DNS names spelt as the platform keeps them.
#include "internal/resources/common/dns_names_plan.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/tfsdk/data.h"
#include "internal/resources/common/certificate_names.h"
#include "internal/textutil/casefold.h"
#include "internal/textutil/simple_fold.h"

namespace common {

namespace pm = tf::planmodifier;
using tf::tftypes::Value;

namespace {

// Checked before AsString, since a null or unknown value has no text to compare.
bool knownString(const Value& v) { return !v.IsNull() && v.IsKnown(); }

// The set must be wholly known, as each element is read as text; sameNameSet checks that before it
// calls this.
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

// Compares text copies of the two sets, and on a match plans the stored set itself, so the names
// dropped for the comparison never alter what is planned.
class sameNameSet final : public pm::Modifier {
 public:
  explicit sameNameSet(std::string domain_attribute) : domain_attribute_(std::move(domain_attribute)) {}
  std::string Description() const override {
    return "Keeps the stored names while the configuration names the same DNS names (in other letter case, order, "
           "surrounding white space or with duplicates).";
  }
  void PlanModify(const base::Context&, const pm::Request& req, pm::Response& resp) const override {
    // Wholly known is asked of both sets, not just known, because one unknown element could turn
    // out to be any name. A request without a state is left alone even when no domain attribute is
    // named.
    if (!req.state_value.IsWhollyKnown() || req.state_value.IsNull() || !req.config_value.IsWhollyKnown() ||
        req.config_value.IsNull() || req.state == nullptr) {
      return;
    }
    std::vector<std::string> stored = strings(req.state_value);
    std::vector<std::string> configured = strings(req.config_value);
    if (!domain_attribute_.empty()) {
      // The domain comes from the prior state and is taken out of both sides. With example.com
      // stored there, a configured set of example.com, a.example.com and b.example.com equals a
      // stored set of the last two.
      auto d = req.state->GetAttribute(tf::tftypes::AttributePath().WithAttributeName(domain_attribute_));
      // A missing, null or unknown domain becomes an empty text, and the comparison still goes
      // ahead.
      const std::string domain = d && knownString(*d) ? d->AsString() : std::string();
      stored = sansWithout(stored, domain);
      configured = sansWithout(configured, domain);
    }
    if (sameNames(stored, configured)) resp.plan_value = req.state_value;
  }

 private:
  std::string domain_attribute_;
};

// Unlike the two modifiers above, this one compares the planned value with the prior one and does
// not look at the configuration.
class trailingDot final : public pm::Modifier {
 public:
  explicit trailingDot(bool ignore_case) : ignore_case_(ignore_case) {}

  std::string Description() const override {
    return "Plans the configured FQDN; one that differs from the state's only by the trailing dot the platform "
           "adds keeps the state's form.";
  }

  void PlanModify(const base::Context&, const pm::Request& req, pm::Response& resp) const override {
    const auto& plan = req.plan_value;
    const auto& prior = req.state_value;
    if (plan.IsNull() || !plan.IsKnown() || plan.AsString().empty()) return;
    if (prior.IsNull() || !prior.IsKnown()) return;
    // A planned example.com over a stored example.com. matches once both have the dot, so the
    // stored form is planned and no change shows.
    if (sameDottedName(plan.AsString(), prior.AsString(), ignore_case_)) resp.plan_value = prior;
  }

 private:
  bool ignore_case_;
};

}  // namespace

pm::ModifierPtr keepSameDomainName() { return std::make_shared<sameDomainName>(); }
pm::ModifierPtr keepSameNameSet(std::string domain_attribute) {
  return std::make_shared<sameNameSet>(std::move(domain_attribute));
}
pm::ModifierPtr keepNameWithFinalDot(bool ignore_case) { return std::make_shared<trailingDot>(ignore_case); }

std::string withTrailingDot(std::string_view name) {
  std::string out(name);
  // An empty name stays empty, because a lone dot would name the DNS root.
  if (!out.empty() && !out.ends_with('.')) out.push_back('.');
  return out;
}

bool sameDottedName(std::string_view a, std::string_view b, bool ignore_case) {
  const std::string da = withTrailingDot(a);
  const std::string db = withTrailingDot(b);
  // Both sides already end in a dot here, so only the rest can differ: Example.com and
  // example.com. are the same name with ignore_case and different names without it.
  return ignore_case ? textutil::EqualSimpleFold(da, db) : da == db;
}

}  // namespace common

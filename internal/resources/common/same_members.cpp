#include "internal/resources/common/same_members.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace common {
namespace {

// The strings of a wholly known list of strings, sorted; none otherwise.
std::optional<std::vector<std::string>> SortedStrings(const tf::tftypes::Value& v) {
  if (v.IsNull() || !v.IsWhollyKnown()) return std::nullopt;
  std::vector<std::string> out;
  for (const auto& e : v.Elements()) {
    if (e.IsNull()) return std::nullopt;
    out.push_back(e.AsString());
  }
  std::sort(out.begin(), out.end());
  return out;
}

class SameMembersKeepState final : public tf::planmodifier::Modifier {
 public:
  std::string Description() const override {
    return "The same members in another order plan no change: the platform keeps its own order.";
  }
  void PlanModify(const base::Context&, const tf::planmodifier::Request& req,
                  tf::planmodifier::Response& resp) const override {
    auto configured = SortedStrings(req.config_value);
    auto prior = SortedStrings(req.state_value);
    if (configured && prior && *configured == *prior) resp.plan_value = req.state_value;
  }
};

}  // namespace

tf::planmodifier::ModifierPtr sameMembersKeepState() { return std::make_shared<SameMembersKeepState>(); }

}  // namespace common

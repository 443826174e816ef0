// Attribute plan modifiers: code that adjusts an attribute's planned value,
// or asks for the resource to be replaced, during PlanResourceChange.
#ifndef VELMORA_FRAMEWORK_PLANMODIFIER_PLANMODIFIER_H_
#define VELMORA_FRAMEWORK_PLANMODIFIER_PLANMODIFIER_H_

#include <memory>
#include <string>

#include "base/context.h"
#include "framework/diag/diagnostics.h"
#include "framework/tftypes/path.h"
#include "framework/tftypes/value.h"

namespace tf::tfsdk {
class Config;
class Plan;
class State;
}  // namespace tf::tfsdk

namespace tf::planmodifier {

struct Request {
  tftypes::AttributePath path;
  tftypes::Value config_value;
  // The attribute's value in the prior state; null on create.
  tftypes::Value state_value;
  // The value planned so far (after defaults and earlier modifiers).
  tftypes::Value plan_value;
  const tfsdk::Config* config = nullptr;
  const tfsdk::State* state = nullptr;  // its Raw() is null on create
  const tfsdk::Plan* plan = nullptr;    // its Raw() is null on destroy
};

struct Response {
  tftypes::Value plan_value;
  bool requires_replace = false;
  diag::Diagnostics diagnostics;
};

class Modifier {
 public:
  virtual ~Modifier() = default;
  virtual std::string Description() const = 0;
  virtual std::string MarkdownDescription() const { return Description(); }
  // Whether PlanModify may ask for the resource to be replaced; the
  // provider's documentation then gives Description() with the attribute.
  virtual bool MayRequireReplace() const { return false; }
  // `resp.plan_value` starts as `req.plan_value`.
  virtual void PlanModify(const base::Context& ctx, const Request& req, Response& resp) const = 0;
};

using ModifierPtr = std::shared_ptr<const Modifier>;

}  // namespace tf::planmodifier

#endif  // VELMORA_FRAMEWORK_PLANMODIFIER_PLANMODIFIER_H_

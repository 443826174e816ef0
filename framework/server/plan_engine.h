// The steps of PlanResourceChange that run over the schema, as pure
// functions of the values: static defaults, write-only nulling, marking
// computed attributes unknown, and the attribute plan modifiers.
#ifndef VELMORA_FRAMEWORK_SERVER_PLAN_ENGINE_H_
#define VELMORA_FRAMEWORK_SERVER_PLAN_ENGINE_H_

#include <functional>
#include <vector>

#include "base/context.h"
#include "framework/diag/diagnostics.h"
#include "framework/schema/schema.h"
#include "framework/tfsdk/data.h"
#include "framework/tftypes/path.h"
#include "framework/tftypes/value.h"

namespace tf::server {

// Visits every attribute of `attrs` (pre-order, into nested attributes whose
// new plan value is known and not null) with the planned, configured and
// prior values at its path. `fn` returns the attribute's new plan value and
// may clear `descend` to skip its children. Elements of nested lists are
// matched by index and of maps by key; set elements by content: a planned
// element with the configured element it equals wherever the configuration
// sets a value, and with the prior element it equals wherever the plan is
// known (equal elements are paired first).
struct AttributeVisit {
  const schema::Attribute& attribute;
  const tftypes::AttributePath& path;
  const tftypes::Value& plan;
  const tftypes::Value& config;
  const tftypes::Value& prior;
};
using AttributeFn = std::function<tftypes::Value(const AttributeVisit&, bool& descend)>;
// Called on each element object of a nested attribute before its attributes.
using ObjectFn = std::function<tftypes::Value(const schema::NestedObject&,
                                              const AttributeVisit& element)>;

tftypes::Value WalkAttributes(const schema::Attributes& attrs, const tftypes::Value& plan,
                              const tftypes::Value& config, const tftypes::Value& prior,
                              const tftypes::AttributePath& base, const AttributeFn& fn,
                              const ObjectFn& on_object = nullptr);

// Sets every attribute whose configuration is null and that has a default
// to the default.
tftypes::Value ApplyDefaults(const schema::Schema& s, const tftypes::Value& plan,
                             const tftypes::Value& config);

// Sets every write-only attribute to null.
tftypes::Value NullWriteOnly(const schema::Schema& s, const tftypes::Value& value);

// Marks unknown every computed attribute whose configuration is null and
// that has no default.
tftypes::Value MarkComputedUnknown(const schema::Schema& s, const tftypes::Value& plan,
                                   const tftypes::Value& config);

// Runs the attribute plan modifiers in declared order (top-level attributes
// first, then into nested ones). Paths that ask for replacement are appended
// to `requires_replace`; the first modifier error on an attribute stops its
// sequence.
tftypes::Value RunPlanModifiers(const base::Context& ctx, const schema::Schema& s,
                                const tfsdk::Config& config, const tfsdk::State& prior,
                                const tfsdk::Plan& plan,
                                std::vector<tftypes::AttributePath>& requires_replace,
                                diag::Diagnostics& diags);

// Runs the attribute validators (nested ones too) over a configuration.
void RunValidators(const base::Context& ctx, const schema::Schema& s, const tfsdk::Config& config,
                   diag::Diagnostics& diags);

// Adds the warning "Attribute Deprecated", with the attribute's deprecation
// message, at each attribute of `config` that has one and is configured:
// not null (an unknown value counts), at any depth, each element of a
// nested collection at its own path. The CLIs are sent the mark with the
// schema and say nothing of it themselves.
void WarnDeprecated(const schema::Schema& s, const tftypes::Value& config, diag::Diagnostics& diags);

}  // namespace tf::server

#endif  // VELMORA_FRAMEWORK_SERVER_PLAN_ENGINE_H_

/*
 * Walks a plan attribute by attribute beside the configuration and the prior state, and builds
 * defaults, unknown marking, write-only removal, plan modifiers, validation and deprecation
 * warnings on that one walk. WalkAttributes calls a function for each attribute, then Descend goes
 * into the nested value that function returned, and WalkElement brings each nested object back to
 * WalkAttributes. List elements are matched to configuration and prior state by index, map entries
 * by key and set elements by content. Each step returns a new value or the plan it was given, so
 * callers must use the result.
 */
#include "framework/server/plan_engine.h"

#include "framework/planmodifier/planmodifier.h"
#include "framework/schema/same_value.h"
#include "framework/validator/validator.h"

namespace tf::server {
namespace {

using schema::Attribute;
using schema::AttributeKind;
using tftypes::AttributePath;
using tftypes::Value;

// The element of a collection that corresponds to position `i` / key `key`
// of the plan, or a null of `type` when there is none.
Value ElementAt(const Value& collection, std::size_t i, const tftypes::Type& type) {
  // Absence is passed down in kind: nothing configured gives a null element, but a collection not
  // yet known gives an unknown one, since an element could still turn up there.
  if (collection.IsNull() || !collection.IsKnown()) {
    return collection.IsKnown() ? Value::Null(type) : Value::Unknown(type);
  }
  const auto& elems = collection.Elements();
  // A plan longer than the other list is normal: when a third disk is added to two prior ones,
  // index 2 gets a null prior.
  return i < elems.size() ? elems[i] : Value::Null(type);
}

// The map version of ElementAt: entries match by key, so adding or removing one key does not shift
// the others.
Value EntryAt(const Value& collection, const std::string& key, const tftypes::Type& type) {
  if (collection.IsNull() || !collection.IsKnown()) {
    return collection.IsKnown() ? Value::Null(type) : Value::Unknown(type);
  }
  const auto& m = collection.MapElements();
  auto it = m.find(key);
  return it == m.end() ? Value::Null(type) : it->second;
}

// Whether `planned` can be the plan of the configured `config`: equal
// wherever the configuration sets a value (a value it leaves null may have
// been filled from the prior state or a default).
bool Fits(const Value& config, const Value& planned) {
  // A null in the configuration accepts anything in the plan. Thus {name: "a", id: null} fits
  // {name: "a", id: unknown}, but not {name: "b", id: unknown}.
  if (config.IsNull()) return true;
  if (config.IsUnknown()) return planned.IsUnknown();
  if (planned.IsNull() || planned.IsUnknown()) return false;
  switch (config.type().kind()) {
    case tftypes::Type::Kind::Object:
      for (const auto& [name, c] : config.Attributes()) {
        if (!Fits(c, planned.Attribute(name))) return false;
      }
      return true;
    case tftypes::Type::Kind::List:
    case tftypes::Type::Kind::Tuple: {
      const auto& ce = config.Elements();
      const auto& pe = planned.Elements();
      if (ce.size() != pe.size()) return false;
      for (std::size_t i = 0; i < ce.size(); ++i) {
        if (!Fits(ce[i], pe[i])) return false;
      }
      return true;
    }
    case tftypes::Type::Kind::Map: {
      const auto& cm = config.MapElements();
      const auto& pm = planned.MapElements();
      if (cm.size() != pm.size()) return false;
      for (const auto& [key, c] : cm) {
        auto it = pm.find(key);
        if (it == pm.end() || !Fits(c, it->second)) return false;
      }
      return true;
    }
    case tftypes::Type::Kind::Set:
      // Compares sizes alone for a set inside a set element, as its members have no index or key
      // to compare them by. This can accept a pair whose inner sets differ.
      return config.Length() == planned.Length();
    default:
      return config == planned;
  }
}

// Whether the prior `candidate` can be the element that became `planned`:
// equal wherever the plan is known.
bool Agrees(const Value& candidate, const Value& planned) {
  // The leniency is on the plan's side here, the reverse of Fits: an unknown planned value accepts
  // any prior one, while a planned null needs a prior null.
  if (planned.IsUnknown()) return true;
  if (planned.IsNull() || candidate.IsNull() || candidate.IsUnknown()) return candidate == planned;
  switch (planned.type().kind()) {
    case tftypes::Type::Kind::Object:
      for (const auto& [name, p] : planned.Attributes()) {
        if (!Agrees(candidate.Attribute(name), p)) return false;
      }
      return true;
    case tftypes::Type::Kind::List:
    case tftypes::Type::Kind::Tuple: {
      const auto& ce = candidate.Elements();
      const auto& pe = planned.Elements();
      if (ce.size() != pe.size()) return false;
      for (std::size_t i = 0; i < ce.size(); ++i) {
        if (!Agrees(ce[i], pe[i])) return false;
      }
      return true;
    }
    case tftypes::Type::Kind::Map: {
      const auto& cm = candidate.MapElements();
      const auto& pm = planned.MapElements();
      if (cm.size() != pm.size()) return false;
      for (const auto& [key, p] : pm) {
        auto it = cm.find(key);
        if (it == cm.end() || !Agrees(it->second, p)) return false;
      }
      return true;
    }
    case tftypes::Type::Kind::Set:
      return candidate.Length() == planned.Length();
    default:
      return candidate == planned;
  }
}

// For each planned element of a set, the element of `collection` (the
// configuration or the prior state) it came from, or a null (unknown when
// the collection is) of `type` when none does. Set elements have no
// identity and the canonical order of a planned set differs from the
// configuration's once computed members are filled in, so elements are
// paired by content: equal ones first, then the same values of the
// element's attributes (a float64 member planned as a double is the stored
// decimal text of it), then ones that `match`.
std::vector<Value> CorrelateSet(const std::vector<Value>& planned, const Value& collection,
                                const schema::Attributes& attributes, const tftypes::Type& type,
                                bool (*match)(const Value&, const Value&)) {
  // The result runs parallel to `planned`: out[i] belongs to planned[i], and entries nobody claims
  // keep this filler.
  std::vector<Value> out(planned.size(), collection.IsUnknown() ? Value::Unknown(type) : Value::Null(type));
  if (collection.IsNull() || collection.IsUnknown()) return out;
  const auto& candidates = collection.Elements();
  // Together these keep the pairing one to one: a candidate serves at most one planned element,
  // and a paired element is not matched again.
  std::vector<bool> used(candidates.size(), false);
  std::vector<bool> paired(planned.size(), false);
  // The strict pass must finish for all elements before a looser one starts. With a prior {a, id
  // 1} and planned {a, id unknown} and {a, id 1}, the first would agree with the prior and take
  // it; pass 0 gives it to the second, its exact equal, and the first keeps a null.
  for (int pass = 0; pass < 3; ++pass) {
    for (std::size_t i = 0; i < planned.size(); ++i) {
      if (paired[i]) continue;
      for (std::size_t j = 0; j < candidates.size(); ++j) {
        if (used[j]) continue;
        bool ok = pass == 0   ? candidates[j] == planned[i]
                  : pass == 1 ? schema::SameObject(attributes, candidates[j], planned[i])
                              : match(candidates[j], planned[i]);
        if (!ok) continue;
        out[i] = candidates[j];
        used[j] = true;
        paired[i] = true;
        break;
      }
    }
  }
  return out;
}

// Handles the object as a whole first and its attributes after, so the attribute callbacks see
// what on_object returned. If that is null or unknown, there are no attributes to visit.
Value WalkElement(const schema::NestedObject& nested, const Value& plan, const Value& config,
                  const Value& prior, const AttributePath& path, const AttributeFn& fn,
                  const ObjectFn& on_object, const Attribute& owner) {
  Value element = plan;
  if (on_object) {
    element = on_object(nested, AttributeVisit{owner, path, element, config, prior});
  }
  if (element.IsNull() || !element.IsKnown()) return element;
  return WalkAttributes(*nested.attributes, element, config, prior, path, fn, on_object);
}

// Expects a known, non-null plan, which WalkAttributes checks before calling. The configuration
// and prior value may still be null or unknown, and the lookups by index, key or content cover
// that.
Value Descend(const Attribute& a, const Value& plan, const Value& config, const Value& prior,
              const AttributePath& path, const AttributeFn& fn, const ObjectFn& on_object) {
  const auto& elem_type = a.element_type;
  switch (a.kind) {
    case AttributeKind::kSingleNested:
      return WalkElement(a.nested, plan, config, prior, path, fn, on_object, a);
    case AttributeKind::kListNested: {
      std::vector<Value> out;
      const auto& elems = plan.Elements();
      out.reserve(elems.size());
      for (std::size_t i = 0; i < elems.size(); ++i) {
        out.push_back(WalkElement(a.nested, elems[i], ElementAt(config, i, elem_type),
                                  ElementAt(prior, i, elem_type),
                                  path.WithElementKeyInt(static_cast<std::int64_t>(i)), fn, on_object, a));
      }
      return Value::List(elem_type, std::move(out));
    }
    case AttributeKind::kSetNested: {
      std::vector<Value> out;
      const auto& elems = plan.Elements();
      // Both pairings are made from the planned elements before any of them is changed, since the
      // walk may fill in values and alter their content.
      const auto configs = CorrelateSet(elems, config, *a.nested.attributes, elem_type, Fits);
      const auto priors = CorrelateSet(elems, prior, *a.nested.attributes, elem_type, Agrees);
      out.reserve(elems.size());
      for (std::size_t i = 0; i < elems.size(); ++i) {
        // The path names the element by its value before the walk, so a diagnostic can show a
        // different value from the one that ends up in the set.
        out.push_back(WalkElement(a.nested, elems[i], configs[i], priors[i],
                                  path.WithElementKeyValue(elems[i]), fn, on_object, a));
      }
      return Value::Set(elem_type, std::move(out));
    }
    case AttributeKind::kMapNested: {
      std::map<std::string, Value> out;
      for (const auto& [key, v] : plan.MapElements()) {
        out.emplace(key, WalkElement(a.nested, v, EntryAt(config, key, elem_type),
                                     EntryAt(prior, key, elem_type),
                                     path.WithElementKeyString(key), fn, on_object, a));
      }
      return Value::Map(elem_type, std::move(out));
    }
    default:
      return plan;
  }
}

}  // namespace

Value WalkAttributes(const schema::Attributes& attrs, const Value& plan, const Value& config,
                     const Value& prior, const AttributePath& base, const AttributeFn& fn,
                     const ObjectFn& on_object) {
  // With no object there is nothing to visit: no callback runs at all for a null or unknown plan.
  if (plan.IsNull() || !plan.IsKnown()) return plan;
  std::map<std::string, Value> out;
  bool changed = false;
  for (const auto& [name, a] : attrs) {
    const AttributePath path = base.WithAttributeName(name);
    const Value pv = plan.Attribute(name);
    const Value cv = config.Attribute(name);
    const Value sv = prior.Attribute(name);
    bool descend = true;
    // The callback decides first and the walk then enters its result, not the old plan value, so
    // the members of a nested default are visited too. Setting `descend` to false keeps the walk
    // out.
    Value nv = fn(AttributeVisit{a, path, pv, cv, sv}, descend);
    if (descend && a.IsNested() && nv.IsKnown() && !nv.IsNull()) {
      nv = Descend(a, nv, cv, sv, path, fn, on_object);
    }
    if (!(nv == pv)) changed = true;
    out.emplace(name, std::move(nv));
  }
  // Hands back the original value when no attribute changed, sparing a rebuild.
  if (!changed) return plan;
  return Value::Object(plan.type(), std::move(out));
}

// The default replaces whatever the plan held, a value carried over from the prior state included,
// as long as the configuration is null. An unknown configuration is not null, so it keeps its
// planned value.
Value ApplyDefaults(const schema::Schema& s, const Value& plan, const Value& config) {
  return WalkAttributes(s.attributes, plan, config, Value::Null(s.GetType()), {},
                        [](const AttributeVisit& v, bool&) {
                          const auto& def = v.attribute.options.default_value;
                          if (def && v.config.IsNull()) return *def;
                          return v.plan;
                        });
}

// Replaces each write-only attribute with a null of its own type at any depth, so the object keeps
// the type its schema gives.
Value NullWriteOnly(const schema::Schema& s, const Value& value) {
  return WalkAttributes(s.attributes, value, Value::Null(s.GetType()), Value::Null(s.GetType()),
                        {}, [](const AttributeVisit& v, bool& descend) {
                          if (v.attribute.IsWriteOnly()) {
                            descend = false;
                            return Value::Null(v.attribute.GetType());
                          }
                          return v.plan;
                        });
}

// Takes the computed attributes that ApplyDefaults leaves alone: unconfigured and without a
// default. A computed "id" planned as "i-1" from the prior state becomes unknown, while a
// configured one keeps its value. Computed members inside a configured nested object are reached
// by the walk.
Value MarkComputedUnknown(const schema::Schema& s, const Value& plan, const Value& config) {
  return WalkAttributes(s.attributes, plan, config, Value::Null(s.GetType()), {},
                        [](const AttributeVisit& v, bool& descend) {
                          const auto& o = v.attribute.options;
                          if (o.computed && v.config.IsNull() && !o.default_value) {
                            descend = false;
                            return Value::Unknown(v.attribute.GetType());
                          }
                          return v.plan;
                        });
}

// Returns the modified plan and appends to `requires_replace` and `diags`, without clearing
// either. Modifiers of an outer attribute run before those of its elements, and these before the
// members'.
Value RunPlanModifiers(const base::Context& ctx, const schema::Schema& s,
                       const tfsdk::Config& config, const tfsdk::State& prior,
                       const tfsdk::Plan& plan, std::vector<AttributePath>& requires_replace,
                       diag::Diagnostics& diags) {
  auto run = [&](const std::vector<planmodifier::ModifierPtr>& modifiers,
                 const AttributeVisit& v) -> Value {
    Value current = v.plan;
    for (const auto& m : modifiers) {
      // The modifiers form a chain: each gets the value the one before it left. The whole plan
      // passed along is the one the walk started from and does not show those changes.
      planmodifier::Request req{v.path, v.config, v.prior, current, &config, &prior, &plan};
      // Starts from the current value, so a modifier that sets nothing changes nothing.
      planmodifier::Response resp{current, false, {}};
      m->PlanModify(ctx, req, resp);
      diags.Append(resp.diagnostics);
      // An error ends the chain for this attribute or object and drops that modifier's value and
      // replacement request. Results of earlier modifiers stay, and the walk goes on to other
      // attributes.
      if (resp.diagnostics.HasError()) break;
      // Several modifiers may ask for the same path, so the list can hold it more than once.
      if (resp.requires_replace) requires_replace.push_back(v.path);
      current = resp.plan_value;
    }
    return current;
  };
  return WalkAttributes(
      s.attributes, plan.Raw(), config.Raw(), prior.Raw(), {},
      [&](const AttributeVisit& v, bool&) {
        if (v.attribute.options.plan_modifiers.empty()) return v.plan;
        return run(v.attribute.options.plan_modifiers, v);
      },
      [&](const schema::NestedObject& nested, const AttributeVisit& element) {
        if (nested.plan_modifiers.empty()) return element.plan;
        return run(nested.plan_modifiers, element);
      });
}

void RunValidators(const base::Context& ctx, const schema::Schema& s, const tfsdk::Config& config,
                   diag::Diagnostics& diags) {
  auto run = [&](const std::vector<validator::ValidatorPtr>& validators,
                 const AttributeVisit& v) {
    // Unlike plan modifiers, validators all run even after an error, so the user gets every
    // complaint about a value at once.
    for (const auto& val : validators) {
      validator::Request req{v.path, v.config, &config};
      validator::Response resp;
      val->Validate(ctx, req, resp);
      diags.Append(resp.diagnostics);
    }
  };
  // The configuration is walked as its own plan, so nested elements are
  // visited exactly as configured.
  WalkAttributes(
      s.attributes, config.Raw(), config.Raw(), Value::Null(s.GetType()), {},
      [&](const AttributeVisit& v, bool&) {
        // A 64-bit integer attribute takes whole numbers only: said at the
        // attribute, before any validator sees a value it cannot convert.
        if (v.attribute.kind == schema::AttributeKind::kInt64 && !v.config.IsNull() && v.config.IsKnown() &&
            v.config.type().kind() == tftypes::Type::Kind::Number && !v.config.AsNumber().ToInt64()) {
          // Refuses 1.5 and also 9223372036854775808, one above the largest 64-bit integer. Null
          // and unknown values pass this check and go on to the validators.
          diags.AddAttributeError(v.path, "Invalid Attribute Value",
                                  "Attribute " + v.path.String() +
                                      " must be a whole number within the 64-bit integer range, got: " +
                                      v.config.AsNumber().ToString());
          // Leaves before run(), so this attribute gets the one error and its validators are
          // skipped.
          return v.plan;
        }
        run(v.attribute.options.validators, v);
        return v.plan;
      },
      [&](const schema::NestedObject& nested, const AttributeVisit& element) {
        run(nested.validators, element);
        return element.plan;
      });
}

// Warns for each attribute with a message whose configured value is not null; unknown and empty
// values count as set. The walk still enters an attribute it has warned about, so a deprecated
// object and a deprecated member inside it both get their warning.
void WarnDeprecated(const schema::Schema& s, const Value& config, diag::Diagnostics& diags) {
  WalkAttributes(s.attributes, config, config, Value::Null(s.GetType()), {}, [&](const AttributeVisit& v, bool&) {
    const std::string& message = v.attribute.options.deprecation_message;
    if (!message.empty() && !v.config.IsNull()) diags.AddAttributeWarning(v.path, "Attribute Deprecated", message);
    return v.plan;
  });
}

}  // namespace tf::server

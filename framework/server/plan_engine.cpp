#include "framework/server/plan_engine.h"

#include "framework/planmodifier/planmodifier.h"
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
  if (collection.IsNull() || !collection.IsKnown()) {
    return collection.IsKnown() ? Value::Null(type) : Value::Unknown(type);
  }
  const auto& elems = collection.Elements();
  return i < elems.size() ? elems[i] : Value::Null(type);
}

Value EntryAt(const Value& collection, const std::string& key, const tftypes::Type& type) {
  if (collection.IsNull() || !collection.IsKnown()) {
    return collection.IsKnown() ? Value::Null(type) : Value::Unknown(type);
  }
  const auto& m = collection.MapElements();
  auto it = m.find(key);
  return it == m.end() ? Value::Null(type) : it->second;
}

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

Value Descend(const Attribute& a, const Value& plan, const Value& config, const Value& prior,
              const AttributePath& path, const AttributeFn& fn, const ObjectFn& on_object) {
  const auto& elem_type = a.element_type;
  switch (a.kind) {
    case AttributeKind::kSingleNested:
      return WalkElement(a.nested, plan, config, prior, path, fn, on_object, a);
    case AttributeKind::kListNested:
    case AttributeKind::kSetNested: {
      std::vector<Value> out;
      const auto& elems = plan.Elements();
      out.reserve(elems.size());
      for (std::size_t i = 0; i < elems.size(); ++i) {
        AttributePath p = a.kind == AttributeKind::kListNested
                              ? path.WithElementKeyInt(static_cast<std::int64_t>(i))
                              : path.WithElementKeyValue(elems[i]);
        out.push_back(WalkElement(a.nested, elems[i], ElementAt(config, i, elem_type),
                                  ElementAt(prior, i, elem_type), p, fn, on_object, a));
      }
      return a.kind == AttributeKind::kListNested ? Value::List(elem_type, std::move(out))
                                                  : Value::Set(elem_type, std::move(out));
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
  if (plan.IsNull() || !plan.IsKnown()) return plan;
  std::map<std::string, Value> out;
  bool changed = false;
  for (const auto& [name, a] : attrs) {
    const AttributePath path = base.WithAttributeName(name);
    const Value pv = plan.Attribute(name);
    const Value cv = config.Attribute(name);
    const Value sv = prior.Attribute(name);
    bool descend = true;
    Value nv = fn(AttributeVisit{a, path, pv, cv, sv}, descend);
    if (descend && a.IsNested() && nv.IsKnown() && !nv.IsNull()) {
      nv = Descend(a, nv, cv, sv, path, fn, on_object);
    }
    if (!(nv == pv)) changed = true;
    out.emplace(name, std::move(nv));
  }
  if (!changed) return plan;
  return Value::Object(plan.type(), std::move(out));
}

Value ApplyDefaults(const schema::Schema& s, const Value& plan, const Value& config) {
  return WalkAttributes(s.attributes, plan, config, Value::Null(s.GetType()), {},
                        [](const AttributeVisit& v, bool&) {
                          const auto& def = v.attribute.options.default_value;
                          if (def && v.config.IsNull()) return *def;
                          return v.plan;
                        });
}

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

Value RunPlanModifiers(const base::Context& ctx, const schema::Schema& s,
                       const tfsdk::Config& config, const tfsdk::State& prior,
                       const tfsdk::Plan& plan, std::vector<AttributePath>& requires_replace,
                       diag::Diagnostics& diags) {
  auto run = [&](const std::vector<planmodifier::ModifierPtr>& modifiers,
                 const AttributeVisit& v) -> Value {
    Value current = v.plan;
    for (const auto& m : modifiers) {
      planmodifier::Request req{v.path, v.config, v.prior, current, &config, &prior, &plan};
      planmodifier::Response resp{current, false, {}};
      m->PlanModify(ctx, req, resp);
      diags.Append(resp.diagnostics);
      if (resp.diagnostics.HasError()) break;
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
        run(v.attribute.options.validators, v);
        return v.plan;
      },
      [&](const schema::NestedObject& nested, const AttributeVisit& element) {
        run(nested.validators, element);
        return element.plan;
      });
}

}  // namespace tf::server

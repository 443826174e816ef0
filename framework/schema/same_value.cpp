#include "framework/schema/same_value.h"

#include <variant>
#include <vector>

namespace tf::schema {
namespace {

using tftypes::Value;

bool BothKnown(const Value& a, const Value& b) {
  return !a.IsNull() && !b.IsNull() && a.IsKnown() && b.IsKnown();
}

// Every element of `a` paired with a distinct element of `b` it is the same
// as. The relation is an equivalence, so pairing greedily finds a pairing
// whenever one exists.
bool SameSetElements(const Attributes& attributes, const std::vector<Value>& a, const std::vector<Value>& b) {
  if (a.size() != b.size()) return false;
  std::vector<bool> used(b.size(), false);
  for (const Value& x : a) {
    bool found = false;
    for (std::size_t j = 0; j < b.size() && !found; ++j) {
      if (used[j] || !SameObject(attributes, x, b[j])) continue;
      used[j] = true;
      found = true;
    }
    if (!found) return false;
  }
  return true;
}

}  // namespace

bool SameValue(const Attribute& attribute, const Value& a, const Value& b) {
  if (a == b) return true;
  if (!BothKnown(a, b) || !(a.type() == b.type())) return false;
  switch (attribute.kind) {
    case AttributeKind::kFloat64:
      return a.AsNumber().EqualAsFloat64(b.AsNumber());
    case AttributeKind::kSingleNested:
      return SameObject(*attribute.nested.attributes, a, b);
    case AttributeKind::kListNested: {
      const auto& ae = a.Elements();
      const auto& be = b.Elements();
      if (ae.size() != be.size()) return false;
      for (std::size_t i = 0; i < ae.size(); ++i) {
        if (!SameObject(*attribute.nested.attributes, ae[i], be[i])) return false;
      }
      return true;
    }
    case AttributeKind::kSetNested:
      return SameSetElements(*attribute.nested.attributes, a.Elements(), b.Elements());
    case AttributeKind::kMapNested: {
      const auto& am = a.MapElements();
      const auto& bm = b.MapElements();
      if (am.size() != bm.size()) return false;
      for (const auto& [key, v] : am) {
        auto it = bm.find(key);
        if (it == bm.end() || !SameObject(*attribute.nested.attributes, v, it->second)) return false;
      }
      return true;
    }
    default:
      return false;
  }
}

bool SameObject(const Attributes& attributes, const Value& a, const Value& b) {
  if (a == b) return true;
  if (!BothKnown(a, b) || !(a.type() == b.type())) return false;
  for (const auto& [name, attribute] : attributes) {
    if (!SameValue(attribute, a.Attribute(name), b.Attribute(name))) return false;
  }
  return true;
}

bool SameValueAtPath(const Schema& s, const tftypes::AttributePath& path, const Value& a, const Value& b) {
  if (a == b) return true;
  const Attribute* attribute = s.AttributeAtPath(path);
  if (attribute == nullptr || path.Steps().empty()) return false;
  const bool element = !std::holds_alternative<tftypes::AttributeName>(path.Steps().back());
  if (!element) return SameValue(*attribute, a, b);
  // An element step names one element of the attribute's collection: an
  // object of a nested attribute, or a primitive element that compares
  // exactly.
  return attribute->IsNested() && SameObject(*attribute->nested.attributes, a, b);
}

}  // namespace tf::schema

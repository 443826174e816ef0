/*
 * Builds, orders and prints attribute paths, and reads, replaces, rewrites or visits the parts of
 * a value that they name. WalkPath and SetAt both ask StepType whether a step fits the current
 * type before they look at the content. Changes are never made in place: SetAt and Transformer
 * rebuild parents from the changed value upwards through ValueAccess, and Transformer hands back
 * the original where nothing below it changed. Transformer and Walker each keep one path, pushing
 * a step before a child and popping it afterwards, so callbacks and errors see the current place.
 */
#include "framework/tftypes/path.h"

#include <algorithm>

#include "framework/tftypes/json_doc.h"

namespace tf::tftypes {

using internal::ValueAccess;

AttributePath AttributePath::WithAttributeName(std::string name) const {
  AttributePath p = *this;
  p.Push(AttributeName{std::move(name)});
  return p;
}

AttributePath AttributePath::WithElementKeyString(std::string key) const {
  AttributePath p = *this;
  p.Push(ElementKeyString{std::move(key)});
  return p;
}

AttributePath AttributePath::WithElementKeyInt(int64_t index) const {
  AttributePath p = *this;
  p.Push(ElementKeyInt{index});
  return p;
}

AttributePath AttributePath::WithElementKeyValue(Value value) const {
  AttributePath p = *this;
  p.Push(ElementKeyValue{std::move(value)});
  return p;
}

AttributePath AttributePath::Parent() const {
  AttributePath p = *this;
  // pop_back on an empty vector is undefined, so the root is left as it is.
  if (!p.steps_.empty()) p.steps_.pop_back();
  return p;
}

AttributePath AttributePath::WithoutSetElements() const {
  // Later steps are relative to the set element, so they go with it: a[0], a set element, then b
  // leaves a[0]. With no such step, find_if returns the end and the whole path is kept.
  auto it = std::find_if(steps_.begin(), steps_.end(),
                         [](const PathStep& s) { return std::holds_alternative<ElementKeyValue>(s); });
  return AttributePath(std::vector<PathStep>(steps_.begin(), it));
}

namespace {

// Returns a negative, zero or positive number. Steps of different kinds are ordered by their
// position in the PathStep variant, so reordering its alternatives changes how paths sort. Past
// that check both steps have the same kind, so std::get on b cannot throw.
int CompareSteps(const PathStep& a, const PathStep& b) {
  if (a.index() != b.index()) return a.index() < b.index() ? -1 : 1;
  if (const auto* n = std::get_if<AttributeName>(&a)) return n->name.compare(std::get<AttributeName>(b).name);
  if (const auto* k = std::get_if<ElementKeyString>(&a)) return k->key.compare(std::get<ElementKeyString>(b).key);
  if (const auto* i = std::get_if<ElementKeyInt>(&a)) {
    int64_t j = std::get<ElementKeyInt>(b).index;
    // Subtracting the indexes could overflow int64; the two comparisons give -1, 0 or 1.
    return (i->index > j) - (i->index < j);
  }
  return std::get<ElementKeyValue>(a).value.Compare(std::get<ElementKeyValue>(b).value);
}

void AppendStep(std::string& out, const PathStep& step) {
  if (const auto* n = std::get_if<AttributeName>(&step)) {
    // Only names take a dot, and not at the start of the text: a, 0, b prints as a[0].b.
    if (!out.empty()) out.push_back('.');
    out.append(n->name);
  } else if (const auto* k = std::get_if<ElementKeyString>(&step)) {
    out.push_back('[');
    internal::AppendQuotedForDisplay(out, k->key);
    out.push_back(']');
  } else if (const auto* i = std::get_if<ElementKeyInt>(&step)) {
    out.push_back('[');
    out.append(std::to_string(i->index));
    out.push_back(']');
  } else {
    out.push_back('[');
    std::get<ElementKeyValue>(step).value.AppendDebugString(out);
    out.push_back(']');
  }
}

// Prints the first n steps, where n must not exceed the number of steps. The root gets a visible
// name here because an error that began with nothing would be hard to read.
std::string PathPrefix(const std::vector<PathStep>& steps, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) AppendStep(out, steps[i]);
  return out.empty() ? "(root)" : out;
}

// The count n decides which place the message blames. Callers pass i for the value being stepped
// into and i + 1 to include the failing step: for a[5] with i = 1, a misfit is reported at a, a
// missing index at a[5].
base::Error PathError(const std::vector<PathStep>& steps, size_t n, std::string_view text,
                      base::ErrorKind kind = base::ErrorKind::kInvalidArgument) {
  return base::Error(PathPrefix(steps, n) + ": " + std::string(text), kind);
}

const char* StepName(const PathStep& step) {
  // The case numbers follow the order of alternatives in PathStep, here and in StepType, and must
  // change together with it.
  switch (step.index()) {
    case 0: return "an attribute name";
    case 1: return "a map key";
    case 2: return "an index";
    default: return "a set element";
  }
}

// The type a step leads to from `t`, or nullptr when the step does not fit.
const Type* StepType(const Type& t, const PathStep& step) {
  using Kind = Type::Kind;
  switch (step.index()) {
    case 0:
      return t.AttributeType(std::get<AttributeName>(step).name);
    case 1:
      return t.kind() == Kind::Map ? &t.ElementType() : nullptr;
    case 2: {
      // A list's type says nothing of its length, so index bounds are left to the caller. A
      // tuple's type does, so a bad tuple index counts as a step that does not fit, not as a
      // missing element.
      if (t.kind() == Kind::List) return &t.ElementType();
      if (t.kind() != Kind::Tuple) return nullptr;
      int64_t i = std::get<ElementKeyInt>(step).index;
      const auto& types = t.TupleElementTypes();
      // The sign is tested before the cast, since a negative index would turn into a huge size_t.
      return i >= 0 && static_cast<size_t>(i) < types.size() ? &types[static_cast<size_t>(i)] : nullptr;
    }
    default:
      return t.kind() == Kind::Set ? &t.ElementType() : nullptr;
  }
}

// Position of `element` in a set's canonically ordered elements, or npos.
size_t FindSetElement(const std::vector<Value>& elements, const Value& element) {
  // Binary search, so the elements must be sorted by Compare. It yields the first element not less
  // than the one sought, which may be a different one, hence the equality test afterwards.
  auto it = std::lower_bound(elements.begin(), elements.end(), element,
                             [](const Value& a, const Value& b) { return a.Compare(b) < 0; });
  return it != elements.end() && *it == element ? static_cast<size_t>(it - elements.begin()) : std::string::npos;
}

}  // namespace

bool AttributePath::operator<(const AttributePath& other) const {
  size_t n = std::min(steps_.size(), other.steps_.size());
  for (size_t i = 0; i < n; ++i) {
    // The first differing step decides. Indexes compare as numbers, so a[2] sorts before a[10].
    if (int c = CompareSteps(steps_[i], other.steps_[i])) return c < 0;
  }
  return steps_.size() < other.steps_.size();
}

std::string AttributePath::String() const {
  std::string out;
  for (const auto& step : steps_) AppendStep(out, step);
  return out;
}

base::Result<Value> WalkPath(const Value& root, const AttributePath& path) {
  const auto& steps = path.Steps();
  Value cur = root;
  for (size_t i = 0; i < steps.size(); ++i) {
    const PathStep& step = steps[i];
    const Type& t = cur.type();
    // There is no type to check the remaining steps against, so they are all accepted and this
    // same value is the result.
    if (t.IsDynamic() && (cur.IsNull() || !cur.IsKnown())) continue;  // stays a null/unknown of unknown type
    // The type is consulted before null and unknown are handled, so a step that does not fit fails
    // even where there is no content.
    const Type* next = StepType(t, step);
    if (next == nullptr) {
      if (const auto* n = std::get_if<AttributeName>(&step); n != nullptr && t.kind() == Type::Kind::Object) {
        return std::unexpected(PathError(steps, i, "no attribute \"" + n->name + "\""));
      }
      return std::unexpected(PathError(steps, i, std::string("cannot step into a value of type ") +
                                                     t.FriendlyName() + " with " + StepName(step)));
    }
    // Only the type moves on, and the rest of the path is still checked against it. Index 5 into a
    // null list therefore gives a null element, not an out of range error.
    if (cur.IsNull()) {
      cur = Value::Null(*next);
      continue;
    }
    if (!cur.IsKnown()) {
      cur = Value::Unknown(*next);
      continue;
    }
    if (const auto* n = std::get_if<AttributeName>(&step)) {
      cur = cur.Attribute(n->name);
    } else if (const auto* k = std::get_if<ElementKeyString>(&step)) {
      const auto& elements = cur.MapElements();
      auto it = elements.find(k->key);
      // A step that fits the type but finds nothing is kNotFound, which lets callers tell an
      // absent element from a malformed path.
      if (it == elements.end()) return std::unexpected(PathError(steps, i + 1, "no such map key", base::ErrorKind::kNotFound));
      cur = it->second;
    } else if (const auto* x = std::get_if<ElementKeyInt>(&step)) {
      const auto& elements = cur.Elements();
      if (x->index < 0 || static_cast<size_t>(x->index) >= elements.size()) {
        return std::unexpected(PathError(steps, i + 1, "index out of range", base::ErrorKind::kNotFound));
      }
      cur = elements[static_cast<size_t>(x->index)];
    } else {
      const auto& key = std::get<ElementKeyValue>(step).value;
      const auto& elements = cur.Elements();
      size_t pos = FindSetElement(elements, key);
      if (pos == std::string::npos) {
        return std::unexpected(PathError(steps, i + 1, "no such set element", base::ErrorKind::kNotFound));
      }
      cur = elements[pos];
    }
  }
  return cur;
}

namespace {

// Goes down one step per call and rebuilds each parent on the way back. cur is the present value
// at depth i, and its own type guides the descent; declared is the type its parent prescribes for
// the place and matters only at the end of the path. Any error returns before a parent is rebuilt.
base::Result<Value> SetAt(const Value& cur, const Type& declared, const std::vector<PathStep>& steps, size_t i,
                          Value v) {
  if (i == steps.size()) {
    if (!Conforms(v.type(), declared)) {
      return std::unexpected(PathError(steps, i, "a value of type " + v.type().FriendlyName() + " where " +
                                                     declared.FriendlyName() + " is expected"));
    }
    return v;
  }
  const PathStep& step = steps[i];
  const Type& t = cur.type();
  // Tested after the end of the path, so an unknown value can itself be replaced, but nothing can
  // be set inside it.
  if (!cur.IsKnown()) return std::unexpected(PathError(steps, i, "cannot set a value inside an unknown value"));
  const Type* next = StepType(t, step);
  if (next == nullptr) {
    return std::unexpected(PathError(steps, i, std::string("cannot step into a value of type ") + t.FriendlyName() +
                                                   " with " + StepName(step)));
  }
  bool null = cur.IsNull();
  switch (t.kind()) {
    case Type::Kind::Object: {
      const std::string& name = std::get<AttributeName>(step).name;
      // Expanding a null object first means the rebuilt one carries its other attributes too, and
      // that the lookup by name below finds an entry of the right type.
      auto attributes = null ? Value::Object(t, {}).Attributes() : cur.Attributes();
      auto child = SetAt(attributes[name], *next, steps, i + 1, std::move(v));
      if (!child) return child;
      attributes[name] = *std::move(child);
      return ValueAccess::Keyed(t, std::move(attributes));
    }
    case Type::Kind::Map: {
      auto elements = null ? std::map<std::string, Value>() : cur.MapElements();
      const std::string& key = std::get<ElementKeyString>(step).key;
      auto it = elements.find(key);
      // A missing key starts as a null element, which deeper steps then fill in: setting m["k"].a
      // in an empty map of objects creates the object around a.
      auto child = SetAt(it == elements.end() ? Value::Null(*next) : it->second, *next, steps, i + 1, std::move(v));
      if (!child) return child;
      elements[key] = *std::move(child);
      return ValueAccess::Keyed(t, std::move(elements));
    }
    case Type::Kind::List:
    case Type::Kind::Tuple: {
      std::vector<Value> elements;
      if (!null) {
        elements = cur.Elements();
      } else if (t.kind() == Type::Kind::Tuple) {
        // A tuple's length is fixed by its type, so a null one is filled with nulls. A null list
        // starts empty and thus accepts only index 0.
        for (const auto& et : t.TupleElementTypes()) elements.push_back(Value::Null(et));
      }
      int64_t index = std::get<ElementKeyInt>(step).index;
      // With two elements, index 2 appends and index 3 fails. Index -1 casts to a huge number that
      // does not equal the size, and the next line refuses it.
      bool append = t.kind() == Type::Kind::List && static_cast<size_t>(index) == elements.size();
      if (index < 0 || (static_cast<size_t>(index) >= elements.size() && !append)) {
        return std::unexpected(PathError(steps, i + 1, "index out of range", base::ErrorKind::kNotFound));
      }
      auto child = SetAt(append ? Value::Null(*next) : elements[static_cast<size_t>(index)], *next, steps, i + 1,
                         std::move(v));
      if (!child) return child;
      if (append) {
        elements.push_back(*std::move(child));
      } else {
        elements[static_cast<size_t>(index)] = *std::move(child);
      }
      return ValueAccess::Sequence(t, std::move(elements));
    }
    case Type::Kind::Set: {
      std::vector<Value> elements = null ? std::vector<Value>() : cur.Elements();
      const Value& key = std::get<ElementKeyValue>(step).value;
      size_t pos = FindSetElement(elements, key);
      // An element can be added only when the set step is the last one; with steps left there is
      // no element to change. What gets added is v, while the key serves only for the lookup.
      if (pos == std::string::npos && i + 1 != steps.size()) {
        return std::unexpected(PathError(steps, i + 1, "no such set element", base::ErrorKind::kNotFound));
      }
      auto child = SetAt(pos == std::string::npos ? Value::Null(*next) : elements[pos], *next, steps, i + 1,
                         std::move(v));
      if (!child) return child;
      // The old element must go, or the set would hold both it and its replacement. The new one is
      // pushed at the end regardless of order, which is why the result goes through SetOf and not
      // Sequence: FindSetElement depends on sorted elements.
      if (pos != std::string::npos) elements.erase(elements.begin() + static_cast<std::ptrdiff_t>(pos));
      elements.push_back(*std::move(child));
      return ValueAccess::SetOf(t, std::move(elements));
    }
    default:
      return std::unexpected(PathError(steps, i, "cannot step into a " + t.FriendlyName()));
  }
}

// Tests for shared storage instead of comparing contents, which keeps it cheap on large trees.
// Equal values stored apart may count as changed, which costs only a rebuild. The type counts too,
// and SharesNode is tried first to spare a full type comparison.
bool Identical(const Value& a, const Value& b) {
  return a.IsNull() == b.IsNull() && a.IsKnown() == b.IsKnown() && a.SharesRepresentation(b) &&
         (a.type().SharesNode(b.type()) || a.type() == b.type());
}

// Keeps a reference to the callback, which must outlive the object. After each Run path_ is back
// to what it was before, on errors too.
class Transformer {
 public:
  explicit Transformer(const TransformFunc& fn) : fn_(fn) {}

  base::Result<Value> Run(const Value& v) {
    Value cur = v;
    if (v.IsKnown() && !v.IsNull()) {
      auto rebuilt = Children(v);
      if (!rebuilt) return rebuilt;
      cur = *std::move(rebuilt);
    }
    // The callback gets the value with its children already rewritten. path_ is passed by
    // reference and changes as the walk goes on, so a callback that wants to keep it must copy it.
    return fn_(path_, cur);
  }

 private:
  base::Status CheckPlace(const Value& got, const Type& want) {
    if (Conforms(got.type(), want)) return {};
    return base::Fail(PathPrefix(path_.Steps(), path_.Steps().size()) + ": the transform returned a value of type " +
                          got.type().FriendlyName() + " where " + want.FriendlyName() + " is expected",
                      base::ErrorKind::kInvalidArgument);
  }

  base::Result<Value> Children(const Value& v) {
    const Type& t = v.type();
    switch (t.kind()) {
      case Type::Kind::List:
      case Type::Kind::Set:
      case Type::Kind::Tuple: {
        const auto& elements = v.Elements();
        std::vector<Value> out;
        bool changed = false;
        for (size_t i = 0; i < elements.size(); ++i) {
          const Type& want = t.kind() == Type::Kind::Tuple ? t.TupleElementTypes()[i] : t.ElementType();
          if (t.kind() == Type::Kind::Set) {
            // The step carries the element as it was before the rewrite, so paths name elements of
            // the original set.
            path_.Push(ElementKeyValue{elements[i]});
          } else {
            path_.Push(ElementKeyInt{static_cast<int64_t>(i)});
          }
          auto r = Run(elements[i]);
          if (r && !Identical(*r, elements[i])) {
            // Must run before the Pop, because the message prints path_. Storing the failure in r
            // lets both kinds of error leave through the one return after the Pop.
            if (auto ok = CheckPlace(*r, want); !ok) r = std::unexpected(ok.error());
          }
          path_.Pop();
          if (!r) return r;
          // Nothing is copied until the first change. With x, y, z and only y changed, out
          // receives x at i = 1, then the new y, and then z on the next turn.
          if (!changed && !Identical(*r, elements[i])) {
            changed = true;
            out.reserve(elements.size());
            out.assign(elements.begin(), elements.begin() + static_cast<std::ptrdiff_t>(i));
          }
          if (changed) out.push_back(*std::move(r));
        }
        if (!changed) return v;
        if (t.kind() == Type::Kind::Set) return ValueAccess::SetOf(t, std::move(out));
        return ValueAccess::Sequence(t, std::move(out));
      }
      case Type::Kind::Map:
      case Type::Kind::Object: {
        bool is_map = t.kind() == Type::Kind::Map;
        const auto& entries = is_map ? v.MapElements() : v.Attributes();
        std::map<std::string, Value> out;
        bool changed = false;
        for (auto it = entries.begin(); it != entries.end(); ++it) {
          const auto& [key, element] = *it;
          const Type* want = is_map ? &t.ElementType() : t.AttributeType(key);
          if (is_map) {
            path_.Push(ElementKeyString{key});
          } else {
            path_.Push(AttributeName{key});
          }
          auto r = Run(element);
          if (r && !Identical(*r, element)) {
            if (auto ok = CheckPlace(*r, *want); !ok) r = std::unexpected(ok.error());
          }
          path_.Pop();
          if (!r) return r;
          if (!changed && !Identical(*r, element)) {
            changed = true;
            // Catches up on the entries before this one, as in the sequence case. Entries come in
            // key order, so the end of out is the right hint for each later insertion.
            out.insert(entries.begin(), it);
          }
          if (changed) out.emplace_hint(out.end(), key, *std::move(r));
        }
        if (!changed) return v;
        return ValueAccess::Keyed(t, std::move(out));
      }
      default:
        return v;
    }
  }

  const TransformFunc& fn_;
  AttributePath path_;
};

class Walker {
 public:
  explicit Walker(const WalkFunc& fn) : fn_(fn) {}

  base::Status Run(const Value& v) {
    // The callback runs before the children, and its answer false skips only this value's
    // children; siblings are still visited. An error ends the whole walk.
    auto descend = fn_(path_, v);
    if (!descend) return std::unexpected(descend.error());
    if (!*descend || !v.IsKnown() || v.IsNull()) return {};
    const Type& t = v.type();
    switch (t.kind()) {
      case Type::Kind::List:
      case Type::Kind::Set:
      case Type::Kind::Tuple: {
        const auto& elements = v.Elements();
        for (size_t i = 0; i < elements.size(); ++i) {
          if (t.kind() == Type::Kind::Set) {
            path_.Push(ElementKeyValue{elements[i]});
          } else {
            path_.Push(ElementKeyInt{static_cast<int64_t>(i)});
          }
          auto ok = Run(elements[i]);
          // Popped before the status is tested, so the path stays balanced on the error return as
          // well.
          path_.Pop();
          if (!ok) return ok;
        }
        return {};
      }
      case Type::Kind::Map:
      case Type::Kind::Object: {
        bool is_map = t.kind() == Type::Kind::Map;
        for (const auto& [key, element] : is_map ? v.MapElements() : v.Attributes()) {
          if (is_map) {
            path_.Push(ElementKeyString{key});
          } else {
            path_.Push(AttributeName{key});
          }
          auto ok = Run(element);
          path_.Pop();
          if (!ok) return ok;
        }
        return {};
      }
      default:
        return {};
    }
  }

 private:
  const WalkFunc& fn_;
  AttributePath path_;
};

}  // namespace

base::Result<Value> SetAtPath(const Value& root, const AttributePath& path, Value v) {
  // The root's own type serves as the declared type, so with an empty path v replaces the whole
  // root but must conform to its type.
  return SetAt(root, root.type(), path.Steps(), 0, std::move(v));
}

// The temporary lives until the end of this expression, so its reference to fn stays valid
// throughout the run.
base::Result<Value> Transform(const Value& root, const TransformFunc& fn) { return Transformer(fn).Run(root); }

base::Status Walk(const Value& root, const WalkFunc& fn) { return Walker(fn).Run(root); }

}  // namespace tf::tftypes

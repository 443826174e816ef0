/*
 * Builds, inspects, orders and serializes Terraform types. The factory functions fill in a Node
 * and then hand it over as const, so facts worked out during construction, such as has_dynamic,
 * stay true. Accessors return references into that node or to shared empty containers. Comparison,
 * JSON output, JSON input and Conforms all recurse through nested types, so a new kind has to be
 * handled in each of them. Text enters through FromJSON, which parses it into a JsonNode tree and
 * passes that to TypeFromJsonNode.
 */
#include "framework/tftypes/type.h"

#include <ostream>

#include "framework/tftypes/json_doc.h"

namespace tf::tftypes {

// The fields in use depend on kind: elements for collections and tuples, attributes and optional
// for objects. Names in optional are also keys of attributes. has_dynamic is stored so that
// HasDynamic need not search the whole type again.
struct Type::Node {
  Kind kind = Kind::Dynamic;
  bool has_dynamic = true;
  // The element type of a collection (one entry), or a tuple's element types.
  std::vector<Type> elements;
  std::map<std::string, Type> attributes;
  std::set<std::string> optional;
};

namespace {

// These empty containers let accessors return a reference even for a kind that has no such part.
// They are not freed, so the references stay valid during program exit.
const std::map<std::string, Type>& EmptyAttributes() {
  static const auto* empty = new std::map<std::string, Type>();
  return *empty;
}

const std::set<std::string>& EmptyOptional() {
  static const auto* empty = new std::set<std::string>();
  return *empty;
}

const std::vector<Type>& EmptyTypes() {
  static const auto* empty = new std::vector<Type>();
  return *empty;
}

// std::string::compare promises just the sign of its result, so it is reduced to -1, 0 or 1 like
// the other results of Type::Compare.
int CompareStrings(const std::string& a, const std::string& b) {
  int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

std::shared_ptr<const Type::Node> Type::NewPrimitive(Kind kind) {
  auto node = std::make_shared<Node>();
  node->kind = kind;
  node->has_dynamic = kind == Kind::Dynamic;
  return node;
}

// Primitive types are process-wide singletons, so the common comparisons are
// pointer tests and creating them allocates nothing.
#define VELMORA_TFTYPES_PRIMITIVE(Name)                                     \
  Type Type::Name() {                                                       \
    static const auto* node = new std::shared_ptr<const Node>(NewPrimitive(Kind::Name)); \
    return Type(*node);                                                     \
  }
// Each function creates its node on the first call, so the primitives can also be used while
// statics in other source files are being initialized. The default constructor relies on this
// through Dynamic().
VELMORA_TFTYPES_PRIMITIVE(String)
VELMORA_TFTYPES_PRIMITIVE(Number)
VELMORA_TFTYPES_PRIMITIVE(Bool)
VELMORA_TFTYPES_PRIMITIVE(Dynamic)
#undef VELMORA_TFTYPES_PRIMITIVE

Type::Type() : Type(Dynamic()) {}

Type Type::NewCollection(Kind kind, Type element) {
  auto node = std::make_shared<Node>();
  node->kind = kind;
  // Must be read before the next line moves element away, which leaves that handle without a node.
  node->has_dynamic = element.HasDynamic();
  node->elements.push_back(std::move(element));
  return Type(std::move(node));
}

Type Type::List(Type element) { return NewCollection(Kind::List, std::move(element)); }
Type Type::Set(Type element) { return NewCollection(Kind::Set, std::move(element)); }
Type Type::Map(Type element) { return NewCollection(Kind::Map, std::move(element)); }

// Both the dynamic flag and the filtering of optional read attributes, so they come before it is
// moved into the node.
Type Type::Object(std::map<std::string, Type> attributes, std::set<std::string> optional) {
  auto node = std::make_shared<Node>();
  node->kind = Kind::Object;
  node->has_dynamic = false;
  for (const auto& [name, type] : attributes) node->has_dynamic |= type.HasDynamic();
  for (auto it = optional.begin(); it != optional.end();) {
    // erase returns the iterator after the removed name, so the loop header does not advance. With
    // attributes {a} and optional {a, z}, a is kept and z is dropped.
    it = attributes.contains(*it) ? std::next(it) : optional.erase(it);
  }
  node->attributes = std::move(attributes);
  node->optional = std::move(optional);
  return Type(std::move(node));
}

Type Type::Tuple(std::vector<Type> elements) {
  auto node = std::make_shared<Node>();
  node->kind = Kind::Tuple;
  node->has_dynamic = false;
  // An empty tuple leaves the flag false, as it has no element that could be dynamic.
  for (const auto& t : elements) node->has_dynamic |= t.HasDynamic();
  node->elements = std::move(elements);
  return Type(std::move(node));
}

Type::Kind Type::kind() const { return node_->kind; }

bool Type::IsPrimitive() const {
  Kind k = kind();
  return k == Kind::String || k == Kind::Number || k == Kind::Bool;
}

bool Type::IsCollection() const {
  Kind k = kind();
  return k == Kind::List || k == Kind::Set || k == Kind::Map;
}

bool Type::HasDynamic() const { return node_->has_dynamic; }

// The reference points into the node for a collection, so it is valid while some Type still holds
// that node. Other kinds get a shared Dynamic that is not freed.
const Type& Type::ElementType() const {
  if (IsCollection()) return node_->elements.front();
  static const auto* dynamic = new Type(Dynamic());
  return *dynamic;
}

const std::map<std::string, Type>& Type::AttributeTypes() const {
  return kind() == Kind::Object ? node_->attributes : EmptyAttributes();
}

const std::set<std::string>& Type::OptionalAttributes() const {
  return kind() == Kind::Object ? node_->optional : EmptyOptional();
}

const std::vector<Type>& Type::TupleElementTypes() const {
  return kind() == Kind::Tuple ? node_->elements : EmptyTypes();
}

// The pointer leads into the node and must not outlive the last Type that holds it. The name is
// copied to a std::string because the map's default ordering does not look up a string_view.
const Type* Type::AttributeType(std::string_view name) const {
  if (kind() != Kind::Object) return nullptr;
  auto it = node_->attributes.find(std::string(name));
  return it == node_->attributes.end() ? nullptr : &it->second;
}

int Type::Compare(const Type& other) const {
  if (node_ == other.node_) return 0;
  const Node& a = *node_;
  const Node& b = *other.node_;
  // Kinds rank by their position in the enum, so reordering the enumerators changes how types
  // sort.
  if (a.kind != b.kind) return a.kind < b.kind ? -1 : 1;
  switch (a.kind) {
    case Kind::List:
    case Kind::Set:
    case Kind::Map:
      return a.elements.front().Compare(b.elements.front());
    case Kind::Tuple: {
      // Tuples compare element by element, and length counts only if the shared part is equal. So
      // (string) sorts before (string, number), but (number) sorts after it because Number ranks
      // above String.
      size_t n = std::min(a.elements.size(), b.elements.size());
      for (size_t i = 0; i < n; ++i) {
        if (int c = a.elements[i].Compare(b.elements[i])) return c;
      }
      if (a.elements.size() != b.elements.size()) return a.elements.size() < b.elements.size() ? -1 : 1;
      return 0;
    }
    case Kind::Object: {
      auto ia = a.attributes.begin();
      auto ib = b.attributes.begin();
      for (; ia != a.attributes.end() && ib != b.attributes.end(); ++ia, ++ib) {
        // Attribute maps are sorted by name, so walking them in step compares like with like. The
        // first difference in name or type decides.
        if (int c = CompareStrings(ia->first, ib->first)) return c;
        if (int c = ia->second.Compare(ib->second)) return c;
      }
      // The shared part is equal here, so the object with attributes left over is the greater one.
      if (ia != a.attributes.end()) return 1;
      if (ib != b.attributes.end()) return -1;
      // Optional names are a last tie-break. Without them, two objects that differ just in what is
      // optional would count as equal.
      if (a.optional == b.optional) return 0;
      return a.optional < b.optional ? -1 : 1;
    }
    default:
      return 0;
  }
}

// Equality is defined through Compare, so sorting and equality cannot disagree. The pointer test
// answers first when both handles share a node.
bool Type::operator==(const Type& other) const {
  return node_ == other.node_ || Compare(other) == 0;
}

// Nested types append to the same buffer, so no temporary strings are joined. Attributes and
// optional names come from sorted containers, which makes the text the same for equal types. A
// tuple of string and number gives ["tuple",["string","number"]].
void Type::AppendJSON(std::string& out) const {
  const Node& n = *node_;
  switch (n.kind) {
    case Kind::String: out.append("\"string\""); return;
    case Kind::Number: out.append("\"number\""); return;
    case Kind::Bool: out.append("\"bool\""); return;
    case Kind::Dynamic: out.append("\"dynamic\""); return;
    case Kind::List:
    case Kind::Set:
    case Kind::Map:
      out.append(n.kind == Kind::List ? "[\"list\"," : n.kind == Kind::Set ? "[\"set\"," : "[\"map\",");
      n.elements.front().AppendJSON(out);
      out.push_back(']');
      return;
    case Kind::Tuple: {
      out.append("[\"tuple\",[");
      bool first = true;
      for (const auto& t : n.elements) {
        if (!first) out.push_back(',');
        first = false;
        t.AppendJSON(out);
      }
      out.append("]]");
      return;
    }
    case Kind::Object: {
      out.append("[\"object\",{");
      bool first = true;
      for (const auto& [name, t] : n.attributes) {
        if (!first) out.push_back(',');
        first = false;
        internal::AppendJsonString(out, name);
        out.push_back(':');
        t.AppendJSON(out);
      }
      out.push_back('}');
      if (!n.optional.empty()) {
        out.append(",[");
        // The flag is shared with the attribute loop, which left it false; without the reset the
        // list would begin with a comma.
        first = true;
        for (const auto& name : n.optional) {
          if (!first) out.push_back(',');
          first = false;
          internal::AppendJsonString(out, name);
        }
        out.push_back(']');
      }
      out.push_back(']');
      return;
    }
  }
}

std::string Type::ToJSON() const {
  std::string out;
  AppendJSON(out);
  return out;
}

namespace internal {

// A JSON string names a primitive, while an array starts with its kind name and carries the
// arguments after it. Nested types are read by calling this function again.
base::Result<Type> TypeFromJsonNode(const JsonNode& node) {
  using K = JsonNode::Kind;
  auto fail = [](std::string text) { return base::Fail("invalid type JSON: " + text, base::ErrorKind::kInvalidArgument); };
  if (node.kind == K::kString) {
    if (node.text == "string") return Type::String();
    if (node.text == "number") return Type::Number();
    if (node.text == "bool") return Type::Bool();
    if (node.text == "dynamic") return Type::Dynamic();
    return fail("unknown primitive type \"" + node.text + "\"");
  }
  // The empty test must come before array[0] is read.
  if (node.kind != K::kArray || node.array.empty() || node.array[0].kind != K::kString) {
    return fail("a type is a string or an array starting with a kind name, not a JSON " +
                std::string(node.KindName()));
  }
  const std::string& kind = node.array[0].text;
  const auto& args = node.array;
  if (kind == "list" || kind == "set" || kind == "map") {
    // args still includes the kind name at index 0, so a size of 2 means one element type.
    if (args.size() != 2) return fail("\"" + kind + "\" takes exactly one element type");
    auto element = TypeFromJsonNode(args[1]);
    // Passed on unchanged, since the inner call already added the "invalid type JSON" prefix.
    if (!element) return std::unexpected(element.error());
    if (kind == "list") return Type::List(*std::move(element));
    if (kind == "set") return Type::Set(*std::move(element));
    return Type::Map(*std::move(element));
  }
  if (kind == "object") {
    if (args.size() != 2 && args.size() != 3) return fail("\"object\" takes attributes and an optional list");
    if (args[1].kind != K::kObject) return fail("object attributes must be a JSON object");
    std::map<std::string, Type> attributes;
    for (const auto& [name, t] : args[1].object) {
      auto at = TypeFromJsonNode(t);
      if (!at) return std::unexpected(at.error());
      // emplace does not overwrite an existing entry and reports false in second, so a repeated
      // name becomes an error instead of one type silently winning.
      if (!attributes.emplace(name, *std::move(at)).second) return fail("duplicate attribute \"" + name + "\"");
    }
    std::set<std::string> optional;
    if (args.size() == 3) {
      if (args[2].kind != K::kArray) return fail("object optional attributes must be an array");
      for (const auto& name : args[2].array) {
        if (name.kind != K::kString) return fail("optional attribute names must be strings");
        // Stricter than Type::Object, which drops such names without an error. A name listed twice
        // is accepted and stored once.
        if (!attributes.contains(name.text)) {
          return fail("optional attribute \"" + name.text + "\" is not an attribute");
        }
        optional.insert(name.text);
      }
    }
    return Type::Object(std::move(attributes), std::move(optional));
  }
  if (kind == "tuple") {
    // The inner array may be empty, which gives a tuple with no elements.
    if (args.size() != 2 || args[1].kind != K::kArray) return fail("\"tuple\" takes an array of element types");
    std::vector<Type> elements;
    elements.reserve(args[1].array.size());
    for (const auto& t : args[1].array) {
      auto et = TypeFromJsonNode(t);
      if (!et) return std::unexpected(et.error());
      elements.push_back(*std::move(et));
    }
    return Type::Tuple(std::move(elements));
  }
  return fail("unknown type kind \"" + kind + "\"");
}

}  // namespace internal

base::Result<Type> Type::FromJSON(std::string_view json) {
  auto doc = internal::ParseJson(json);
  // Wrapped so that malformed JSON and well-formed JSON that describes no type give the same
  // prefix and error kind.
  if (!doc) return base::Fail("invalid type JSON: " + doc.error().Text(), base::ErrorKind::kInvalidArgument);
  return internal::TypeFromJsonNode(*doc);
}

// Collections spell out their element type, as in "list of set of string", while objects and
// tuples stop at their kind name, which keeps messages short.
std::string Type::FriendlyName() const {
  switch (kind()) {
    case Kind::String: return "string";
    case Kind::Number: return "number";
    case Kind::Bool: return "bool";
    case Kind::Dynamic: return "dynamic";
    case Kind::List: return "list of " + ElementType().FriendlyName();
    case Kind::Set: return "set of " + ElementType().FriendlyName();
    case Kind::Map: return "map of " + ElementType().FriendlyName();
    case Kind::Object: return "object";
    case Kind::Tuple: return "tuple";
  }
  return "?";
}

std::ostream& operator<<(std::ostream& os, const Type& t) { return os << t.ToJSON(); }

// The test is one-way. A list of string conforms to a list of dynamic, but a list of dynamic does
// not conform to a list of string, because Dynamic is a wildcard just on the schema side.
bool Conforms(const Type& actual, const Type& schema) {
  using Kind = Type::Kind;
  if (schema.IsDynamic() || actual.SharesNode(schema)) return true;
  if (actual.kind() != schema.kind()) return false;
  switch (schema.kind()) {
    case Kind::List:
    case Kind::Set:
    case Kind::Map:
      return Conforms(actual.ElementType(), schema.ElementType());
    case Kind::Tuple: {
      const auto& a = actual.TupleElementTypes();
      const auto& s = schema.TupleElementTypes();
      // Equal sizes let the loop index both vectors with one counter.
      if (a.size() != s.size()) return false;
      for (size_t i = 0; i < a.size(); ++i) {
        if (!Conforms(a[i], s[i])) return false;
      }
      return true;
    }
    case Kind::Object: {
      const auto& a = actual.AttributeTypes();
      const auto& s = schema.AttributeTypes();
      // Optional attributes must be present in actual too, since the counts have to match. Equal
      // sizes also let the loop below test one iterator for the end while advancing both.
      if (a.size() != s.size()) return false;
      for (auto ia = a.begin(), is = s.begin(); ia != a.end(); ++ia, ++is) {
        if (ia->first != is->first || !Conforms(ia->second, is->second)) return false;
      }
      return true;
    }
    // The kinds already match, so two primitives need no further check.
    default:
      return true;
  }
}

}  // namespace tf::tftypes

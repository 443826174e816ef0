/*
 * Builds, reads, compares and prints immutable values made of a type, a state and content.
 * Booleans and numbers sit in the handle itself; strings, sequences and keyed entries go into a
 * shared constant payload, and null, unknown, boolean and number values are built without one.
 * Collections, tuples and objects are assembled by ValueAccess, which records once whether an
 * unknown lies inside. The Make* factories check types first and then call their unchecked
 * counterparts. Comparison relies on sets having been sorted and stripped of duplicates when
 * built.
 */
#include "framework/tftypes/value.h"

#include <algorithm>
#include <ostream>
#include <variant>

#include "framework/tftypes/json_doc.h"

namespace tf::tftypes {

// Lists, sets and tuples use the vector; maps and objects both use the map, so readers must
// consult the type to tell those two apart. `wholly_known` is computed at construction and cannot
// go stale, because payloads are held as const.
struct Value::Payload {
  std::variant<std::string, std::vector<Value>, std::map<std::string, Value>> data;
  bool wholly_known = true;
};

namespace {

// Allocated once and never freed, so a returned reference stays valid even while static objects
// are being destroyed at exit.
const std::string& EmptyString() {
  static const auto* empty = new std::string();
  return *empty;
}
const std::vector<Value>& EmptyElements() {
  static const auto* empty = new std::vector<Value>();
  return *empty;
}
const std::map<std::string, Value>& EmptyKeyed() {
  static const auto* empty = new std::map<std::string, Value>();
  return *empty;
}

// For a number at index 1 of a list of strings the text is "element 1: a value of type number
// where string is expected".
base::Error WrongType(std::string_view where, const Type& got, const Type& want) {
  return base::Error(std::string(where) + ": a value of type " + got.FriendlyName() + " where " +
                         want.FriendlyName() + " is expected",
                     base::ErrorKind::kInvalidArgument);
}

// Lexicographic order: the first differing position decides, and a sequence that is a prefix of
// the other comes first. ["a"] against ["a", "b"] runs out of elements on the left and gives -1.
// Keyed entries compare by key, then by value.
template <typename Seq>
int CompareSequences(const Seq& a, const Seq& b) {
  auto ia = a.begin();
  auto ib = b.begin();
  for (; ia != a.end() && ib != b.end(); ++ia, ++ib) {
    if constexpr (std::is_same_v<typename Seq::value_type, Value>) {
      if (int c = ia->Compare(*ib)) return c;
    } else {
      // std::string::compare may return any magnitude; reducing it to -1 or 1 keeps a.Compare(b)
      // equal to -b.Compare(a).
      if (int c = ia->first.compare(ib->first)) return c < 0 ? -1 : 1;
      if (int c = ia->second.Compare(ib->second)) return c;
    }
  }
  if (ia != a.end()) return 1;
  if (ib != b.end()) return -1;
  return 0;
}

}  // namespace

Value::Value() : type_(Type::Dynamic()) {}

Value Value::Null(Type type) { return Value(std::move(type), State::kNull); }
Value Value::Unknown(Type type) { return Value(std::move(type), State::kUnknown); }

Value Value::String(std::string s) {
  Value v(Type::String(), State::kKnown);
  v.payload_ = std::make_shared<const Payload>(Payload{std::move(s), true});
  return v;
}

// `number_` and `payload_` keep their defaults. Equality and Compare look at every content field
// whatever the kind, so unused fields must be the same in all values of one type.
Value Value::Bool(bool b) {
  Value v(Type::Bool(), State::kKnown);
  v.bool_ = b;
  return v;
}

Value Value::Number(tftypes::Number n) {
  Value v(Type::Number(), State::kKnown);
  v.number_ = std::move(n);
  return v;
}

namespace internal {

Value ValueAccess::Sequence(Type type, std::vector<Value> elements) {
  Value v(std::move(type), Value::State::kKnown);
  // Must run before the elements are moved into the payload. It reads the flag already stored in
  // each direct child, so deep trees are not walked again; an empty sequence counts as wholly
  // known.
  bool wholly_known = std::all_of(elements.begin(), elements.end(), [](const Value& e) { return e.IsWhollyKnown(); });
  v.payload_ = std::make_shared<const Value::Payload>(Value::Payload{std::move(elements), wholly_known});
  return v;
}

Value ValueAccess::SetOf(Type set_type, std::vector<Value> elements) {
  if (elements.size() > 1) {
    // std::unique removes only neighbouring duplicates, so sorting has to come first: b, a, b
    // becomes a, b, b and then a, b. This also needs Compare to return 0 exactly when operator==
    // holds.
    std::sort(elements.begin(), elements.end(), [](const Value& a, const Value& b) { return a.Compare(b) < 0; });
    elements.erase(std::unique(elements.begin(), elements.end()), elements.end());
  }
  return Sequence(std::move(set_type), std::move(elements));
}

// The keys are not checked against the type. For an object the caller must supply exactly its
// attributes, as Value::Object does by filling in first.
Value ValueAccess::Keyed(Type type, std::map<std::string, Value> elements) {
  Value v(std::move(type), Value::State::kKnown);
  bool wholly_known = std::all_of(elements.begin(), elements.end(), [](const auto& e) { return e.second.IsWhollyKnown(); });
  v.payload_ = std::make_shared<const Value::Payload>(Value::Payload{std::move(elements), wholly_known});
  return v;
}

}  // namespace internal

using internal::ValueAccess;

Value Value::List(Type element, std::vector<Value> elements) {
  return ValueAccess::Sequence(Type::List(std::move(element)), std::move(elements));
}

Value Value::Set(Type element, std::vector<Value> elements) {
  return ValueAccess::SetOf(Type::Set(std::move(element)), std::move(elements));
}

Value Value::Map(Type element, std::map<std::string, Value> elements) {
  return ValueAccess::Keyed(Type::Map(std::move(element)), std::move(elements));
}

Value Value::Tuple(Type tuple_type, std::vector<Value> elements) {
  // Only the kind is checked here; a wrong element count passes through, and MakeTuple is the
  // factory that refuses it.
  if (tuple_type.kind() != Type::Kind::Tuple) return Null(std::move(tuple_type));
  return ValueAccess::Sequence(std::move(tuple_type), std::move(elements));
}

Value Value::Object(Type object_type, std::map<std::string, Value> attributes) {
  if (object_type.kind() != Type::Kind::Object) return Null(std::move(object_type));
  const auto& types = object_type.AttributeTypes();
  // The common case: exactly the type's attributes, used as they are.
  bool exact = attributes.size() == types.size() &&
               std::equal(attributes.begin(), attributes.end(), types.begin(),
                          [](const auto& a, const auto& t) { return a.first == t.first; });
  // With type attributes a and b and input a and extra, both sizes are 2 but the names differ at
  // the second place. The rebuild keeps a, adds a null of b's type and leaves extra behind.
  if (!exact) {
    std::map<std::string, Value> filled;
    for (const auto& [name, type] : types) {
      auto it = attributes.find(name);
      // Names come in ascending order, so each new entry belongs at the end and the hint saves a
      // search.
      filled.emplace_hint(filled.end(), name, it == attributes.end() ? Null(type) : std::move(it->second));
    }
    attributes = std::move(filled);
  }
  // `object_type` is moved only now, after the last use of `types`, which was obtained from it.
  return ValueAccess::Keyed(std::move(object_type), std::move(attributes));
}

namespace {
// Stops at the first element that does not conform and reports its zero-based index. Nulls and
// unknowns are checked by their type too, so a Null(Dynamic()) is refused where a string is
// expected.
base::Status CheckElements(const std::vector<Value>& elements, const Type& element) {
  for (size_t i = 0; i < elements.size(); ++i) {
    if (!Conforms(elements[i].type(), element)) {
      return std::unexpected(WrongType("element " + std::to_string(i), elements[i].type(), element));
    }
  }
  return {};
}
}  // namespace

base::Result<Value> Value::MakeList(Type element, std::vector<Value> elements) {
  // The check only borrows the arguments, so both are still intact when they are moved into List.
  if (auto ok = CheckElements(elements, element); !ok) return std::unexpected(ok.error());
  return List(std::move(element), std::move(elements));
}

base::Result<Value> Value::MakeSet(Type element, std::vector<Value> elements) {
  if (auto ok = CheckElements(elements, element); !ok) return std::unexpected(ok.error());
  return Set(std::move(element), std::move(elements));
}

base::Result<Value> Value::MakeMap(Type element, std::map<std::string, Value> elements) {
  for (const auto& [key, v] : elements) {
    if (!Conforms(v.type(), element)) return std::unexpected(WrongType("element \"" + key + "\"", v.type(), element));
  }
  return Map(std::move(element), std::move(elements));
}

base::Result<Value> Value::MakeObject(Type object_type, std::map<std::string, Value> attributes) {
  if (object_type.kind() != Type::Kind::Object) {
    return base::Fail("MakeObject needs an object type, not " + object_type.FriendlyName(),
                      base::ErrorKind::kInvalidArgument);
  }
  // Only the attributes given are checked. A missing one is no error, since Object fills it with a
  // null of its type.
  for (const auto& [name, v] : attributes) {
    const Type* want = object_type.AttributeType(name);
    if (want == nullptr) {
      return base::Fail("unsupported attribute \"" + name + "\"", base::ErrorKind::kInvalidArgument);
    }
    if (!Conforms(v.type(), *want)) return std::unexpected(WrongType("attribute \"" + name + "\"", v.type(), *want));
  }
  return Object(std::move(object_type), std::move(attributes));
}

base::Result<Value> Value::MakeTuple(Type tuple_type, std::vector<Value> elements) {
  if (tuple_type.kind() != Type::Kind::Tuple) {
    return base::Fail("MakeTuple needs a tuple type, not " + tuple_type.FriendlyName(),
                      base::ErrorKind::kInvalidArgument);
  }
  const auto& types = tuple_type.TupleElementTypes();
  // The counts must match before the loop below, which indexes `types` by element position.
  if (types.size() != elements.size()) {
    return base::Fail("a tuple of " + std::to_string(types.size()) + " elements given " +
                          std::to_string(elements.size()),
                      base::ErrorKind::kInvalidArgument);
  }
  for (size_t i = 0; i < elements.size(); ++i) {
    if (!Conforms(elements[i].type(), types[i])) {
      return std::unexpected(WrongType("element " + std::to_string(i), elements[i].type(), types[i]));
    }
  }
  return Tuple(std::move(tuple_type), std::move(elements));
}

// Takes constant time however deep the value is. Nulls, booleans and numbers have no payload and
// so count as wholly known.
bool Value::IsWhollyKnown() const {
  if (state_ == State::kUnknown) return false;
  return payload_ == nullptr || payload_->wholly_known;
}

const std::string& Value::AsString() const {
  if (payload_ != nullptr) {
    if (const auto* s = std::get_if<std::string>(&payload_->data)) return *s;
  }
  return EmptyString();
}

const std::vector<Value>& Value::Elements() const {
  if (payload_ != nullptr) {
    if (const auto* e = std::get_if<std::vector<Value>>(&payload_->data)) return *e;
  }
  return EmptyElements();
}

const std::map<std::string, Value>& Value::MapElements() const {
  // The kind test matters because an object's payload holds the same std::map alternative; without
  // it an object would show its attributes as map elements.
  if (payload_ != nullptr && type_.kind() == Type::Kind::Map) {
    if (const auto* e = std::get_if<std::map<std::string, Value>>(&payload_->data)) return *e;
  }
  return EmptyKeyed();
}

const std::map<std::string, Value>& Value::Attributes() const {
  if (payload_ != nullptr && type_.kind() == Type::Kind::Object) {
    if (const auto* e = std::get_if<std::map<std::string, Value>>(&payload_->data)) return *e;
  }
  return EmptyKeyed();
}

Value Value::Attribute(std::string_view name) const {
  // The type is asked before the state, so a name it lacks gives Null(Dynamic()) even when the
  // object itself is unknown.
  const Type* t = type_.AttributeType(name);
  if (t == nullptr) return Value();
  if (state_ == State::kNull) return Null(*t);
  // An unknown object makes its attributes unknown as well, each with its own declared type, not
  // that of the object.
  if (state_ == State::kUnknown) return Unknown(*t);
  const auto& attrs = Attributes();
  auto it = attrs.find(std::string(name));
  return it == attrs.end() ? Null(*t) : it->second;
}

// A string has a payload but matches neither container, so its length is 0, as it is for null and
// unknown values.
size_t Value::Length() const {
  if (payload_ == nullptr) return 0;
  if (const auto* e = std::get_if<std::vector<Value>>(&payload_->data)) return e->size();
  if (const auto* e = std::get_if<std::map<std::string, Value>>(&payload_->data)) return e->size();
  return 0;
}

bool Value::SharesRepresentation(const Value& other) const {
  // Booleans and numbers have no payload, so their null pointers would match for true and false
  // alike; comparing the inline content tells them apart. Strings built separately from equal text
  // do not share.
  return payload_ == other.payload_ && bool_ == other.bool_ && number_ == other.number_;
}

bool Value::operator==(const Value& other) const {
  if (state_ != other.state_ || !(type_ == other.type_)) return false;
  if (state_ != State::kKnown) return true;
  if (bool_ != other.bool_ || !(number_ == other.number_)) return false;
  // Settles booleans and numbers, whose pointers are both null, and spares copies of a large value
  // a walk through the whole tree.
  if (payload_ == other.payload_) return true;
  if (payload_ == nullptr || other.payload_ == nullptr) return false;
  // Sets are canonically ordered, so every kind compares element by element.
  return payload_->data == other.payload_->data;
}

int Value::Compare(const Value& other) const {
  if (int c = type_.Compare(other.type_)) return c;
  // Depends on the declaration order of the State enumerators: null, then unknown, then known.
  if (state_ != other.state_) return state_ < other.state_ ? -1 : 1;
  if (state_ != State::kKnown) return 0;
  if (bool_ != other.bool_) return bool_ ? 1 : -1;
  if (int c = number_.Compare(other.number_)) return c;
  if (payload_ == other.payload_) return 0;
  if (payload_ == nullptr || other.payload_ == nullptr) return payload_ == nullptr ? -1 : 1;
  const auto& a = payload_->data;
  const auto& b = other.payload_->data;
  // Also guarantees that the std::get calls on `b` below name the alternative it holds; otherwise
  // they would throw.
  if (a.index() != b.index()) return a.index() < b.index() ? -1 : 1;
  if (const auto* s = std::get_if<std::string>(&a)) {
    int c = s->compare(std::get<std::string>(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  if (const auto* e = std::get_if<std::vector<Value>>(&a)) return CompareSequences(*e, std::get<std::vector<Value>>(b));
  return CompareSequences(std::get<std::map<std::string, Value>>(a), std::get<std::map<std::string, Value>>(b));
}

// Nested values append to the same buffer, so no temporary string is built per level. Null and
// unknown are written first, which leaves only known values for the switch.
void Value::AppendDebugString(std::string& out) const {
  if (state_ == State::kNull) {
    out.append("null");
    return;
  }
  if (state_ == State::kUnknown) {
    out.append("<unknown>");
    return;
  }
  switch (type_.kind()) {
    case Type::Kind::String:
      internal::AppendQuotedForDisplay(out, AsString());
      return;
    case Type::Kind::Number:
      out.append(number_.ToString());
      return;
    case Type::Kind::Bool:
      out.append(bool_ ? "true" : "false");
      return;
    case Type::Kind::List:
    case Type::Kind::Set:
    case Type::Kind::Tuple: {
      bool is_set = type_.kind() == Type::Kind::Set;
      // Only sets get a wrapper; a list and a tuple with the same elements print alike.
      out.append(is_set ? "toset([" : "[");
      bool first = true;
      for (const auto& e : Elements()) {
        if (!first) out.append(", ");
        first = false;
        e.AppendDebugString(out);
      }
      out.append(is_set ? "])" : "]");
      return;
    }
    case Type::Kind::Map:
    case Type::Kind::Object: {
      bool is_map = type_.kind() == Type::Kind::Map;
      const auto& entries = is_map ? MapElements() : Attributes();
      out.push_back('{');
      bool first = true;
      for (const auto& [key, v] : entries) {
        if (!first) out.append(", ");
        first = false;
        // Quoted keys mark a map and bare names an object: {"k" = true} against {k = true}.
        if (is_map) {
          internal::AppendQuotedForDisplay(out, key);
        } else {
          out.append(key);
        }
        out.append(" = ");
        v.AppendDebugString(out);
      }
      out.push_back('}');
      return;
    }
    case Type::Kind::Dynamic:
      out.append("<dynamic>");
      return;
  }
}

std::string Value::ToDebugString() const {
  std::string out;
  AppendDebugString(out);
  return out;
}

std::ostream& operator<<(std::ostream& os, const Value& v) { return os << v.ToDebugString(); }

}  // namespace tf::tftypes

// JSON of the API's records.
//
// JSONValue is the one free-form JSON value of the client: the document tree
// that bodies are parsed into, and the type of free-form members. A number
// keeps the exact text it was read with (no integer or fraction is changed
// on the way through), objects keep their members sorted by key (the last of
// duplicate keys wins), and writing a value writes object keys in ascending
// order.
//
// The EncodeJSON / DecodeJSON overloads here cover the scalar and container
// types; the generator adds one pair per record. Encoding writes required
// members always and optional ones only when set; decoding ignores members a
// record does not name, leaves absent ones at their zero value, treats null as
// absent, and refuses a value of the wrong JSON kind with an error. No
// function throws.
#ifndef VELMORA_API_GEN_JSON_H_
#define VELMORA_API_GEN_JSON_H_

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "api/gen/types.h"
#include "base/error.h"

namespace gen {

class JSONValue {
 public:
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };
  using Array = std::vector<JSONValue>;
  using Object = std::map<std::string, JSONValue, std::less<>>;

  JSONValue() = default;  // null
  static JSONValue Bool(bool b);
  // `literal` must be a JSON number; it is kept as given.
  static JSONValue Number(std::string literal);
  static JSONValue Int(std::int64_t n);
  static JSONValue String(std::string s);
  static JSONValue MakeArray(Array items = {});
  static JSONValue MakeObject(Object members = {});

  Kind kind() const { return static_cast<Kind>(data_.index()); }
  bool IsNull() const { return kind() == Kind::kNull; }
  bool IsObject() const { return kind() == Kind::kObject; }
  // The kind in words as error texts use it: "null", "bool", "number", ...
  std::string_view KindName() const;

  // Each accessor requires the matching kind.
  bool AsBool() const { return std::get<bool>(data_); }
  const std::string& NumberText() const { return std::get<NumberLiteral>(data_).text; }
  const std::string& AsString() const { return std::get<std::string>(data_); }
  const Array& AsArray() const { return std::get<Array>(data_); }
  Array& AsArray() { return std::get<Array>(data_); }
  const Object& AsObject() const { return std::get<Object>(data_); }
  Object& AsObject() { return std::get<Object>(data_); }

  // The member `key` of an object, or null when absent or not an object.
  const JSONValue* Find(std::string_view key) const;

  // Compact JSON, object keys in ascending order.
  std::string Dump() const;

  bool operator==(const JSONValue& other) const = default;

 private:
  struct NumberLiteral {
    std::string text;
    bool operator==(const NumberLiteral&) const = default;
  };
  std::variant<std::monostate, bool, NumberLiteral, std::string, Array, Object> data_;
};

// Parses one JSON document (surrounding white space allowed, nothing else).
// Nesting deeper than 10000 levels is refused.
base::Result<JSONValue> ParseJSON(std::string_view text);

// Appends compact JSON to a string.
class JSONWriter {
 public:
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  void Key(std::string_view key);
  void Null();
  void Bool(bool b);
  void Int(std::int64_t n);
  // Fails on NaN and infinities, which JSON cannot hold.
  base::Status Double(double d);
  void Float(float f);
  void String(std::string_view s);
  void Raw(std::string_view json);  // an already encoded value

  const std::string& Text() const { return out_; }
  std::string Take() { return std::move(out_); }

 private:
  void Separate();
  std::string out_;
  std::vector<bool> first_;  // per open container: no element written yet
  bool after_key_ = false;
};

// The error of a JSON value of the wrong kind: "json: cannot unmarshal
// string into field Problem.status of type int64". `where` is
// "Record.key", or empty for a whole body.
base::Error TypeError(const JSONValue& v, std::string_view where, std::string_view type);

// Scalars.
base::Status EncodeJSON(JSONWriter& w, const std::string& v);
base::Status EncodeJSON(JSONWriter& w, bool v);
base::Status EncodeJSON(JSONWriter& w, std::int32_t v);
base::Status EncodeJSON(JSONWriter& w, std::int64_t v);
base::Status EncodeJSON(JSONWriter& w, float v);
base::Status EncodeJSON(JSONWriter& w, double v);
base::Status EncodeJSON(JSONWriter& w, const Time& v);
base::Status EncodeJSON(JSONWriter& w, const Email& v);
base::Status EncodeJSON(JSONWriter& w, const Bytes& v);
base::Status EncodeJSON(JSONWriter& w, const StringEnum& v);
base::Status EncodeJSON(JSONWriter& w, const Int64Enum& v);
base::Status EncodeJSON(JSONWriter& w, const JSONValue& v);

base::Status DecodeJSON(const JSONValue& v, std::string& out, std::string_view where);
base::Status DecodeJSON(const JSONValue& v, bool& out, std::string_view where);
base::Status DecodeJSON(const JSONValue& v, std::int32_t& out, std::string_view where);
base::Status DecodeJSON(const JSONValue& v, std::int64_t& out, std::string_view where);
base::Status DecodeJSON(const JSONValue& v, float& out, std::string_view where);
base::Status DecodeJSON(const JSONValue& v, double& out, std::string_view where);
base::Status DecodeJSON(const JSONValue& v, Time& out, std::string_view where);
base::Status DecodeJSON(const JSONValue& v, Email& out, std::string_view where);
base::Status DecodeJSON(const JSONValue& v, Bytes& out, std::string_view where);
base::Status DecodeJSON(const JSONValue& v, StringEnum& out, std::string_view where);
base::Status DecodeJSON(const JSONValue& v, Int64Enum& out, std::string_view where);
// Any JSON value, kept as it came.
base::Status DecodeJSON(const JSONValue& v, JSONValue& out, std::string_view where);
// A free-form object member: an object (or null), kept as it came.
base::Status DecodeJSONObject(const JSONValue& v, JSONValue& out, std::string_view where);
base::Status DecodeJSONObject(const JSONValue& v, std::optional<JSONValue>& out, std::string_view where);

// Containers.
template <typename T>
base::Status EncodeJSON(JSONWriter& w, const List<T>& v) {
  if (v.IsNull()) {
    w.Null();
    return {};
  }
  w.BeginArray();
  for (const auto& item : v) {
    if (auto s = EncodeJSON(w, item); !s) return s;
  }
  w.EndArray();
  return {};
}

template <typename V>
base::Status EncodeJSON(JSONWriter& w, const Map<V>& v) {
  if (v.IsNull()) {
    w.Null();
    return {};
  }
  w.BeginObject();
  for (const auto& [key, item] : v) {
    w.Key(key);
    if (auto s = EncodeJSON(w, item); !s) return s;
  }
  w.EndObject();
  return {};
}

template <typename T>
base::Status DecodeJSON(const JSONValue& v, List<T>& out, std::string_view where) {
  if (v.IsNull()) return {};
  if (v.kind() != JSONValue::Kind::kArray) return std::unexpected(TypeError(v, where, "array"));
  List<T> result = List<T>::Empty();
  result.reserve(v.AsArray().size());
  for (const auto& item : v.AsArray()) {
    result.emplace_back();
    if (auto s = DecodeJSON(item, result.back(), where); !s) return s;
  }
  out = std::move(result);
  return {};
}

template <typename V>
base::Status DecodeJSON(const JSONValue& v, Map<V>& out, std::string_view where) {
  if (v.IsNull()) return {};
  if (!v.IsObject()) return std::unexpected(TypeError(v, where, "object"));
  Map<V> result = Map<V>::Empty();
  for (const auto& [key, item] : v.AsObject()) {
    if (auto s = DecodeJSON(item, result[key], where); !s) return s;
  }
  out = std::move(result);
  return {};
}

// Optional members: null leaves the member absent.
template <typename T>
base::Status DecodeJSON(const JSONValue& v, std::optional<T>& out, std::string_view where) {
  if (v.IsNull()) {
    out.reset();
    return {};
  }
  T value{};
  if (auto s = DecodeJSON(v, value, where); !s) return s;
  out = std::move(value);
  return {};
}

// The JSON merge of `patch` into `target`, written compactly: when both are
// objects, each member of the patch replaces the like-named member of the
// target, except that two objects under the same name are merged member by
// member, and members only the patch has are added; otherwise the result is
// the patch. Either text not being JSON fails the merge.
base::Result<std::string> MergeJSON(std::string_view target, std::string_view patch);

// The further keys of an open record (one that keeps keys it does not
// declare): any JSON value under any key, absent until a key is put in.
using FurtherKeys = std::optional<Map<JSONValue>>;

// The value stored under `key` among the further keys, or none.
std::optional<JSONValue> GetFurther(const FurtherKeys& further, std::string_view key);
// Stores `value` under `key`, creating the map when it is absent.
void SetFurther(FurtherKeys& further, std::string_view key, JSONValue value);

// The members of an open record gathered before they are written: declared
// and further keys share one ascending byte order, and a further key replaces
// the declared member of the same name.
class OpenObject {
 public:
  // Encodes `value` under `key`; an encoding error becomes
  // "error marshaling '<key>': <error>", wrapping it.
  template <typename T>
  base::Status Put(std::string_view key, const T& value) {
    JSONWriter w;
    if (auto s = EncodeJSON(w, value); !s) return Refused(key, std::move(s.error()));
    members_.insert_or_assign(std::string(key), w.Take());
    return {};
  }
  void PutNull(std::string_view key) { members_.insert_or_assign(std::string(key), "null"); }
  // Every further key, with the same error text.
  base::Status PutFurther(const FurtherKeys& further);
  void Write(JSONWriter& w) const;

 private:
  static base::Status Refused(std::string_view key, base::Error error);
  std::map<std::string, std::string, std::less<>> members_;
};

// Reads the further keys of an open record from `object` (an object): when
// it has keys outside `declared`, `out` becomes a new map of exactly those;
// otherwise `out` is left as it is.
base::Status DecodeFurther(const JSONValue& object, std::initializer_list<std::string_view> declared, FurtherKeys& out);

// What reading a union as one of its variants gives: the variant as far as
// decoding filled it (also when it failed), and the decoding error.
template <typename T>
struct UnionAs {
  T value{};
  base::Status status;

  explicit operator bool() const { return status.has_value(); }
};

// Base of every union (a oneOf without discriminator): it holds the JSON
// bytes as received, or none, and never decodes them by itself. The
// generated union adds As<Variant>, From<Variant> and Merge<Variant> per
// variant over DecodeAs, EncodeFrom and MergeFrom.
class JSONUnion {
 public:
  // The held bytes unchanged, or "null" when none are held. Never fails.
  std::string MarshalJSON() const { return raw_ ? *raw_ : std::string("null"); }
  // Holds a copy of `bytes`, whatever they are. Never fails.
  void UnmarshalJSON(std::string_view bytes) { raw_ = std::string(bytes); }
  // True when bytes are held (also empty ones).
  bool Holds() const { return raw_.has_value(); }

  bool operator==(const JSONUnion&) const = default;

 protected:
  // Decodes the held bytes into a new, empty T.
  template <typename T>
  UnionAs<T> DecodeAs() const;
  // Replaces the held bytes with the encoding of `v`; when encoding fails,
  // none are held and the error is returned.
  template <typename T>
  base::Status EncodeFrom(const T& v);
  // Merges the encoding of `v` into the held bytes (none count as an empty
  // object). An encoding error leaves the held bytes as they are; a failed
  // merge leaves none.
  template <typename T>
  base::Status MergeFrom(const T& v);

 private:
  base::Status StoreMerged(base::Result<std::string> encoded);
  std::optional<std::string> raw_;
};

// A union member of a record: written as its held bytes; read whole (null
// leaves it as it is).
base::Status EncodeJSON(JSONWriter& w, const JSONUnion& v);
base::Status DecodeJSON(const JSONValue& v, JSONUnion& out, std::string_view where);

// A whole body: parse, then decode into a fresh T. A union takes the body's
// bytes exactly as they came, once they parse as JSON.
template <typename T>
base::Result<T> DecodeJSONBody(std::string_view body) {
  auto doc = ParseJSON(body);
  if (!doc) return std::unexpected(std::move(doc.error()));
  T out{};
  if constexpr (std::is_base_of_v<JSONUnion, T>) {
    out.UnmarshalJSON(body);
  } else {
    if (auto s = DecodeJSON(*doc, out, std::string_view()); !s) return std::unexpected(std::move(s.error()));
  }
  return out;
}

template <typename T>
base::Result<std::string> EncodeJSONBody(const T& value) {
  JSONWriter w;
  if (auto s = EncodeJSON(w, value); !s) return std::unexpected(std::move(s.error()));
  return w.Take();
}

template <typename T>
UnionAs<T> JSONUnion::DecodeAs() const {
  UnionAs<T> out;
  auto doc = ParseJSON(raw_ ? std::string_view(*raw_) : std::string_view());
  if (!doc) {
    out.status = std::unexpected(std::move(doc.error()));
    return out;
  }
  out.status = DecodeJSON(*doc, out.value, std::string_view());
  return out;
}

template <typename T>
base::Status JSONUnion::EncodeFrom(const T& v) {
  auto encoded = EncodeJSONBody(v);
  if (!encoded) {
    raw_.reset();
    return std::unexpected(std::move(encoded.error()));
  }
  raw_ = std::move(*encoded);
  return {};
}

template <typename T>
base::Status JSONUnion::MergeFrom(const T& v) {
  return StoreMerged(EncodeJSONBody(v));
}

}  // namespace gen

#endif  // VELMORA_API_GEN_JSON_H_

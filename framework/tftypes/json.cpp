/*
 * Converts between JSON text and typed values, with the schema type steering both directions.
 * Decoding first parses the whole text into a JsonNode tree, then walks the tree and the type
 * together; encoding walks the value and the type and appends to one string. Both walkers keep a
 * CodecPath that is pushed before descending into a child and popped after it succeeds, so that an
 * error can name the place where it arose. After a failure the path is left as it is, which is why
 * each top-level call builds a new walker.
 */
#include "framework/tftypes/json.h"

#include "framework/tftypes/json_doc.h"
#include "framework/tftypes/codec_path.h"

namespace tf::tftypes {
namespace {

using internal::JsonNode;
using internal::ValueAccess;
using JKind = JsonNode::Kind;

// Turns one parsed document into a Value. The path holds views of keys inside the JsonNode tree,
// so the tree must outlive the decoder's work.
class DecoderJson {
 public:
  explicit DecoderJson(JSONDecodeOptions opts) : opts_(opts) {}

  // Recursion follows the document, whose depth the parser bounds.
  base::Result<Value> Decode(const JsonNode& n, const Type& type) {
    // Null is accepted for every type and is handled before the kind is looked at. For a Dynamic
    // type, a bare null therefore needs no value/type wrapper.
    if (n.kind == JKind::kNull) return Value::Null(type);
    switch (type.kind()) {
      case Type::Kind::Dynamic:
        return DecodeDynamic(n);
      case Type::Kind::String:
        // The node keeps the number as written, so 1.50 becomes the string "1.50" and not "1.5".
        if (n.kind == JKind::kString || n.kind == JKind::kNumber) return Value::String(n.text);
        if (n.kind == JKind::kBool) return Value::String(n.boolean ? "true" : "false");
        return WrongKind(type, n);
      case Type::Kind::Number: {
        if (n.kind != JKind::kNumber && n.kind != JKind::kString) return WrongKind(type, n);
        // A quoted number takes the same route as a bare one; text that does not parse is reported
        // at the current path.
        auto num = Number::Parse(n.text);
        if (!num) return Fail(num.error().Text());
        return Value::Number(*std::move(num));
      }
      case Type::Kind::Bool:
        if (n.kind == JKind::kBool) return Value::Bool(n.boolean);
        if (n.kind == JKind::kString && (n.text == "true" || n.text == "false")) return Value::Bool(n.text == "true");
        return WrongKind(type, n);
      case Type::Kind::List:
      case Type::Kind::Set:
      case Type::Kind::Tuple:
        return DecodeSequence(n, type);
      case Type::Kind::Map:
        return DecodeMap(n, type);
      case Type::Kind::Object:
        return DecodeObject(n, type);
    }
    return WrongKind(type, n);
  }

 private:
  // The path is rendered at the moment of failure, so the callers on the way up pass the error on
  // unchanged.
  std::unexpected<base::Error> Fail(std::string text) const {
    return std::unexpected(base::Error("json: " + path_.Prefix(std::move(text)), base::ErrorKind::kInvalidArgument));
  }

  std::unexpected<base::Error> WrongKind(const Type& type, const JsonNode& n) const {
    return Fail("expected " + type.FriendlyName() + ", got JSON " + n.KindName());
  }

  // Unwraps {"value", "type"}. Both members are collected before either is decoded, because the
  // type may come after the value it describes.
  base::Result<Value> DecodeDynamic(const JsonNode& n) {
    if (n.kind != JKind::kObject) return Fail(std::string("expected a dynamic value {\"value\", \"type\"}, got JSON ") + n.KindName());
    const JsonNode* value = nullptr;
    const JsonNode* type = nullptr;
    for (const auto& [key, member] : n.object) {
      // Picks the local pointer that this key fills. One that is already set means the key was
      // repeated.
      const JsonNode** slot = key == "value" ? &value : key == "type" ? &type : nullptr;
      if (slot == nullptr) return Fail("unexpected key \"" + key + "\" in a dynamic value");
      if (*slot != nullptr) return Fail("duplicate key \"" + key + "\" in a dynamic value");
      *slot = &member;
    }
    if (value == nullptr || type == nullptr) return Fail("a dynamic value needs both \"value\" and \"type\"");
    auto concrete = internal::TypeFromJsonNode(*type);
    if (!concrete) return Fail(concrete.error().Text());
    // The type named in the document takes over from Dynamic here. A null "value" becomes a null
    // of that concrete type.
    return Decode(*value, *concrete);
  }

  base::Result<Value> DecodeSequence(const JsonNode& n, const Type& type) {
    if (n.kind != JKind::kArray) return WrongKind(type, n);
    bool tuple = type.kind() == Type::Kind::Tuple;
    const auto& tuple_types = type.TupleElementTypes();
    // The length is checked before the loop because tuple_types is indexed by the position in the
    // JSON array.
    if (tuple && n.array.size() != tuple_types.size()) {
      return Fail("expected a tuple of " + std::to_string(tuple_types.size()) + " elements, got " +
                  std::to_string(n.array.size()));
    }
    std::vector<Value> elements;
    elements.reserve(n.array.size());
    for (size_t i = 0; i < n.array.size(); ++i) {
      path_.PushIndex(static_cast<int64_t>(i));
      auto e = Decode(n.array[i], tuple ? tuple_types[i] : type.ElementType());
      if (!e) return e;
      path_.Pop();
      elements.push_back(*std::move(e));
    }
    if (type.kind() == Type::Kind::Set) return ValueAccess::SetOf(type, std::move(elements));
    return ValueAccess::Sequence(type, std::move(elements));
  }

  base::Result<Value> DecodeMap(const JsonNode& n, const Type& type) {
    if (n.kind != JKind::kObject) return WrongKind(type, n);
    std::map<std::string, Value> elements;
    for (const auto& [key, member] : n.object) {
      path_.PushKey(key);
      // The key is pushed before this check, so the error's path names the repeated key itself.
      if (elements.contains(key)) return Fail("duplicate map key");
      auto e = Decode(member, type.ElementType());
      if (!e) return e;
      path_.Pop();
      elements.emplace(key, *std::move(e));
    }
    return ValueAccess::Keyed(type, std::move(elements));
  }

  base::Result<Value> DecodeObject(const JsonNode& n, const Type& type) {
    if (n.kind != JKind::kObject) return WrongKind(type, n);
    const auto& types = type.AttributeTypes();
    std::map<std::string, Value> attributes;
    for (const auto& [name, member] : n.object) {
      auto at = types.find(name);
      if (at == types.end()) {
        // The member is skipped without decoding, so its content need not fit any type.
        if (opts_.ignore_unknown_attributes) continue;
        return Fail("unsupported attribute \"" + name + "\"");
      }
      // This runs before the push, so the path names the enclosing object and the message names
      // the attribute.
      if (attributes.contains(name)) return Fail("duplicate attribute \"" + name + "\"");
      path_.PushAttribute(name);
      auto e = Decode(member, at->second);
      if (!e) return e;
      path_.Pop();
      attributes.emplace(name, *std::move(e));
    }
    // The map holds only names the type knows, each once, so equal sizes mean nothing is missing.
    // With three attributes in the type and two in the JSON, the loop finds the third and either
    // fills it with null or fails.
    if (attributes.size() != types.size()) {
      const auto& optional = type.OptionalAttributes();
      for (const auto& [name, at] : types) {
        if (attributes.contains(name)) continue;
        if (!opts_.missing_as_null && !optional.contains(name)) return Fail("missing attribute \"" + name + "\"");
        attributes.emplace(name, Value::Null(at));
      }
    }
    return ValueAccess::Keyed(type, std::move(attributes));
  }

  JSONDecodeOptions opts_;
  internal::CodecPath path_;
};

// Appends the JSON for one value to a string owned by the caller. On failure that string is left
// with partial output.
class Encoder {
 public:
  explicit Encoder(std::string& out) : out_(out) {}

  base::Status Encode(const Value& v, const Type& type) {
    // Where the schema says Dynamic, the reader cannot know the type, so it is written beside the
    // value. The inner call passes the value's own type, which is not Dynamic, so the same value
    // is not wrapped twice. A typed null is wrapped too and keeps its type.
    if (type.IsDynamic() && !v.type().IsDynamic()) {
      out_.append("{\"value\":");
      if (auto ok = Encode(v, v.type()); !ok) return ok;
      out_.append(",\"type\":");
      v.type().AppendJSON(out_);
      out_.push_back('}');
      return {};
    }
    // This comes before the null test and the accessors below, so they only see known values.
    if (!v.IsKnown()) return Fail("an unknown value cannot be encoded as JSON");
    if (v.IsNull()) {
      out_.append("null");
      return {};
    }
    // Only the outer kind is compared here. Element and attribute types are checked as the
    // recursion reaches them, and a null has already been written without this check.
    if (v.type().kind() != type.kind()) {
      return Fail("a value of type " + v.type().FriendlyName() + " where " + type.FriendlyName() + " is expected");
    }
    switch (type.kind()) {
      case Type::Kind::String:
        internal::AppendJsonString(out_, v.AsString());
        return {};
      case Type::Kind::Bool:
        out_.append(v.AsBool() ? "true" : "false");
        return {};
      case Type::Kind::Number: {
        const Number& n = v.AsNumber();
        // JSON's number grammar has no spelling for these.
        if (n.IsInfinite() || n.IsNaN()) return Fail(n.ToString() + " cannot be encoded as JSON");
        out_.append(n.ToString());
        return {};
      }
      case Type::Kind::List:
      case Type::Kind::Set:
      case Type::Kind::Tuple: {
        bool tuple = type.kind() == Type::Kind::Tuple;
        const auto& elements = v.Elements();
        // The sizes must agree before the loop, which takes each element's type by its index.
        if (tuple && elements.size() != type.TupleElementTypes().size()) {
          return Fail("a tuple of " + std::to_string(elements.size()) + " elements where " +
                      std::to_string(type.TupleElementTypes().size()) + " are expected");
        }
        out_.push_back('[');
        for (size_t i = 0; i < elements.size(); ++i) {
          if (i) out_.push_back(',');
          path_.PushIndex(static_cast<int64_t>(i));
          auto ok = Encode(elements[i], tuple ? type.TupleElementTypes()[i] : type.ElementType());
          if (!ok) return ok;
          path_.Pop();
        }
        out_.push_back(']');
        return {};
      }
      case Type::Kind::Map: {
        out_.push_back('{');
        bool first = true;
        for (const auto& [key, e] : v.MapElements()) {
          if (!first) out_.push_back(',');
          first = false;
          internal::AppendJsonString(out_, key);
          out_.push_back(':');
          path_.PushKey(key);
          auto ok = Encode(e, type.ElementType());
          if (!ok) return ok;
          path_.Pop();
        }
        out_.push_back('}');
        return {};
      }
      case Type::Kind::Object: {
        out_.push_back('{');
        bool first = true;
        const auto& attributes = v.Attributes();
        // The type's attributes drive the loop, not the value's, so the output has every name the
        // type lists. DecodeJSON with default options relies on that.
        for (const auto& [name, at] : type.AttributeTypes()) {
          if (!first) out_.push_back(',');
          first = false;
          internal::AppendJsonString(out_, name);
          out_.push_back(':');
          auto it = attributes.find(name);
          if (it == attributes.end()) {
            out_.append("null");
            continue;
          }
          path_.PushAttribute(name);
          auto ok = Encode(it->second, at);
          if (!ok) return ok;
          path_.Pop();
        }
        out_.push_back('}');
        return {};
      }
      case Type::Kind::Dynamic:
        break;
    }
    // Reached when both the value and the schema type are Dynamic and the value is neither null
    // nor unknown: there is no concrete type to write it by.
    return Fail("a known value of unknown type cannot be encoded");
  }

 private:
  std::unexpected<base::Error> Fail(std::string text) const {
    return std::unexpected(base::Error("json: " + path_.Prefix(std::move(text)), base::ErrorKind::kInvalidArgument));
  }

  std::string& out_;
  internal::CodecPath path_;
};

}  // namespace

base::Result<Value> DecodeJSON(std::string_view json, const Type& type, JSONDecodeOptions opts) {
  auto doc = internal::ParseJson(json);
  // Syntax errors carry a byte offset from the parser instead of a value path, since decoding has
  // not begun.
  if (!doc) return base::Fail("json: " + doc.error().Text(), base::ErrorKind::kInvalidArgument);
  return DecoderJson(opts).Decode(*doc, type);
}

base::Result<std::string> EncodeJSON(const Value& v, const Type& type) {
  std::string out;
  // The partial text in `out` is dropped on failure, so callers get either a complete document or
  // an error.
  if (auto ok = Encoder(out).Encode(v, type); !ok) return std::unexpected(ok.error());
  return out;
}

}  // namespace tf::tftypes

/*
 * Converts values to and from MessagePack, with a Type steering both directions. On the way in,
 * Decoder reads a token header, then picks a routine by the type's kind, and containers recurse
 * through Decode; the read position, depth and error path are shared by the whole descent. On the
 * way out, Encode walks the value and the type side by side and Writer picks a compact form for
 * each item. Nil stands for null and an extension for an unknown in both directions, and a dynamic
 * value travels as a pair of type JSON and value. Decoding reports errors, whereas encoding has
 * none to report and writes nil where a value does not fit.
 */
#include "framework/tftypes/msgpack.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "framework/tftypes/codec_path.h"

namespace tf::tftypes {
namespace {

using internal::ValueAccess;

// Bounds the recursion of Decode: 200 nested calls pass and the next one fails. A dynamic value
// uses two levels, one for the wrapper and one for the value inside.
constexpr int kMaxDepth = 200;

// ---------------------------------------------------------------- reading

struct Token {
  // The kind tells which of the fields below carries the value. Integers have two kinds because a
  // uint64 above the int64 maximum would not fit in `int_value`.
  enum class Kind : unsigned char { kNil, kBool, kInt, kUint, kFloat32, kFloat64, kStr, kBin, kArray, kMap, kExt };
  Kind kind = Kind::kNil;
  bool boolean = false;
  int64_t int_value = 0;
  uint64_t uint_value = 0;
  double float_value = 0;
  // Element count of an array or map, byte length of a str, bin or ext body.
  uint64_t length = 0;
};

const char* TokenName(Token::Kind k) {
  switch (k) {
    case Token::Kind::kNil: return "nil";
    case Token::Kind::kBool: return "bool";
    case Token::Kind::kInt:
    case Token::Kind::kUint: return "integer";
    case Token::Kind::kFloat32:
    case Token::Kind::kFloat64: return "float";
    case Token::Kind::kStr: return "string";
    case Token::Kind::kBin: return "binary";
    case Token::Kind::kArray: return "array";
    case Token::Kind::kMap: return "map";
    case Token::Kind::kExt: return "extension";
  }
  return "?";
}

class Decoder {
 public:
  explicit Decoder(std::string_view in) : in_(in) {}

  // The input must hold exactly one value. Two nil bytes, for example, decode the first and then
  // fail with "1 unexpected bytes after the value".
  base::Result<Value> DecodeDocument(const Type& type) {
    auto v = Decode(type);
    if (!v) return v;
    if (pos_ != in_.size()) {
      return Fail(std::to_string(in_.size() - pos_) + " unexpected bytes after the value");
    }
    return v;
  }

 private:
  // The path is put into the message at once, at the point of failure. Callers can therefore
  // return early without popping `path_`: the first error ends the whole decode and the leftover
  // entries are not used again.
  std::unexpected<base::Error> Fail(std::string text) const {
    return std::unexpected(base::Error("msgpack: " + path_.Prefix(std::move(text)), base::ErrorKind::kInvalidArgument));
  }

  // `pos_` never passes the end, so the subtraction cannot wrap. Comparing with the remainder also
  // avoids adding an input-supplied length to `pos_`.
  bool Have(uint64_t n) const { return n <= in_.size() - pos_; }

  // Reads big-endian, so the bytes 01 02 give 258. There is no bounds check here: call Have(n)
  // first.
  uint64_t ReadBE(size_t n) {
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i) v = (v << 8) | static_cast<unsigned char>(in_[pos_ + i]);
    pos_ += n;
    return v;
  }

  // Reads one token header (the body of str, bin and ext is left in place).
  // Returns false on truncated or invalid input.
  bool ReadToken(Token& t) {
    using K = Token::Kind;
    if (!Have(1)) return false;
    auto b = static_cast<unsigned char>(in_[pos_++]);
    // Handles the forms that carry their length or count in the next `width` bytes.
    auto sized = [&](K kind, size_t width) {
      if (!Have(width)) return false;
      t.kind = kind;
      t.length = ReadBE(width);
      return true;
    };
    if (b <= 0x7f) {
      t.kind = K::kInt;
      t.int_value = b;
      return true;
    }
    // The top 32 byte values are the small negative integers: read as int8, 0xff is -1 and 0xe0 is
    // -32.
    if (b >= 0xe0) {
      t.kind = K::kInt;
      t.int_value = static_cast<int8_t>(b);
      return true;
    }
    // The low four bits are the count, so 0x82 opens a map of two pairs. The strings further down
    // keep five bits, for lengths up to 31.
    if ((b & 0xf0) == 0x80) {
      t.kind = K::kMap;
      t.length = b & 0x0f;
      return true;
    }
    if ((b & 0xf0) == 0x90) {
      t.kind = K::kArray;
      t.length = b & 0x0f;
      return true;
    }
    if ((b & 0xe0) == 0xa0) {
      t.kind = K::kStr;
      t.length = b & 0x1f;
      return true;
    }
    switch (b) {
      case 0xc0: t.kind = K::kNil; return true;
      case 0xc2: t.kind = K::kBool; t.boolean = false; return true;
      case 0xc3: t.kind = K::kBool; t.boolean = true; return true;
      case 0xc4: return sized(K::kBin, 1);
      case 0xc5: return sized(K::kBin, 2);
      case 0xc6: return sized(K::kBin, 4);
      // The extension type byte sits between the length and the body. It is stepped over so that
      // `pos_` ends at the body, as ReadBody expects.
      case 0xc7: return sized(K::kExt, 1) && Have(1) && (++pos_, true);
      case 0xc8: return sized(K::kExt, 2) && Have(1) && (++pos_, true);
      case 0xc9: return sized(K::kExt, 4) && Have(1) && (++pos_, true);
      case 0xca: {
        if (!Have(4)) return false;
        t.kind = K::kFloat32;
        t.float_value = std::bit_cast<float>(static_cast<uint32_t>(ReadBE(4)));
        return true;
      }
      case 0xcb: {
        if (!Have(8)) return false;
        t.kind = K::kFloat64;
        t.float_value = std::bit_cast<double>(ReadBE(8));
        return true;
      }
      case 0xcc:
      case 0xcd:
      case 0xce:
      case 0xcf: {
        // The four codes stand for 1, 2, 4 and 8 bytes: 0xce is two past 0xcc, so the width is 1
        // << 2 = 4.
        size_t width = size_t{1} << (b - 0xcc);
        if (!Have(width)) return false;
        t.kind = K::kUint;
        t.uint_value = ReadBE(width);
        return true;
      }
      case 0xd0:
      case 0xd1:
      case 0xd2:
      case 0xd3: {
        size_t width = size_t{1} << (b - 0xd0);
        if (!Have(width)) return false;
        uint64_t raw = ReadBE(width);
        // Sign-extend from the encoded width.
        unsigned shift = static_cast<unsigned>(64 - 8 * width);
        t.kind = K::kInt;
        // Moves the encoded sign bit to bit 63, then shifts back arithmetically. One byte 0x80 has
        // a shift of 56 and yields -128; at eight bytes the shift is 0.
        t.int_value = static_cast<int64_t>(raw << shift) >> shift;
        return true;
      }
      case 0xd4:
      case 0xd5:
      case 0xd6:
      case 0xd7:
      case 0xd8:
        if (!Have(1)) return false;
        ++pos_;  // the extension type: every extension is an unknown
        t.kind = K::kExt;
        // The body size is in the code itself, from 1 byte at 0xd4 to 16 at 0xd8.
        t.length = uint64_t{1} << (b - 0xd4);
        return true;
      case 0xd9: return sized(K::kStr, 1);
      case 0xda: return sized(K::kStr, 2);
      case 0xdb: return sized(K::kStr, 4);
      case 0xdc: return sized(K::kArray, 2);
      case 0xdd: return sized(K::kArray, 4);
      case 0xde: return sized(K::kMap, 2);
      case 0xdf: return sized(K::kMap, 4);
      default:  // 0xc1 is never used
        // `pos_` has already moved past the byte, hence the minus one. Setting this is what lets
        // Truncated tell an invalid byte from data that ran out.
        invalid_byte_at_ = pos_ - 1;
        return false;
    }
  }

  // `out` is a view into the input, not a copy, so it is valid only while the caller's bytes are.
  bool ReadBody(uint64_t n, std::string_view& out) {
    if (!Have(n)) return false;
    out = in_.substr(pos_, static_cast<size_t>(n));
    pos_ += static_cast<size_t>(n);
    return true;
  }

  // Builds the error for a false from ReadToken or ReadBody. Only the 0xc1 case records an offset;
  // without one, the data was too short.
  std::unexpected<base::Error> Truncated() const {
    if (invalid_byte_at_ != std::string::npos) {
      return Fail("invalid data: byte 0xc1 at offset " + std::to_string(invalid_byte_at_));
    }
    return Fail("unexpected end of data");
  }

  std::unexpected<base::Error> WrongKind(const Type& type, const Token& t) const {
    return Fail("expected " + type.FriendlyName() + ", got msgpack " + TokenName(t.kind));
  }

  // Elements each take at least one byte: never reserve more than remain.
  size_t ReserveFor(uint64_t n) const { return static_cast<size_t>(std::min<uint64_t>(n, in_.size() - pos_)); }

  // All nested values must come through here and not through DecodeToken, or they would escape the
  // depth limit. The counter goes back down on failure as well, since the result is held in `v`
  // until after the decrement.
  base::Result<Value> Decode(const Type& type) {
    if (depth_ >= kMaxDepth) return Fail("nesting deeper than " + std::to_string(kMaxDepth) + " levels");
    ++depth_;
    auto v = DecodeToken(type);
    --depth_;
    return v;
  }

  base::Result<Value> DecodeToken(const Type& type) {
    using K = Token::Kind;
    Token t;
    if (!ReadToken(t)) return Truncated();
    // Nil and extensions are handled before the type is looked at, so a null or an unknown is
    // accepted for each kind of type and takes that type.
    if (t.kind == K::kNil) return Value::Null(type);
    if (t.kind == K::kExt) {
      std::string_view body;
      // The body's content is ignored, but it has to be consumed so that the next token starts in
      // the right place.
      if (!ReadBody(t.length, body)) return Truncated();
      return Value::Unknown(type);
    }
    switch (type.kind()) {
      case Type::Kind::Dynamic:
        return DecodeDynamic(t);
      case Type::Kind::String: {
        if (t.kind != K::kStr && t.kind != K::kBin) return WrongKind(type, t);
        std::string_view body;
        if (!ReadBody(t.length, body)) return Truncated();
        return Value::String(std::string(body));
      }
      case Type::Kind::Bool:
        if (t.kind != K::kBool) return WrongKind(type, t);
        return Value::Bool(t.boolean);
      case Type::Kind::Number:
        return DecodeNumber(type, t);
      case Type::Kind::List:
      case Type::Kind::Set:
      case Type::Kind::Tuple:
        return DecodeSequence(type, t);
      case Type::Kind::Map:
        return DecodeMap(type, t);
      case Type::Kind::Object:
        return DecodeObject(type, t);
    }
    return WrongKind(type, t);
  }

  // The string "x" sent as dynamic is 92, then c4 08 and the eight bytes of "string" with its
  // quotes, then a1 78. The array header has already been read into `t`, so the type JSON comes
  // next and the value after it is decoded with that type.
  base::Result<Value> DecodeDynamic(const Token& t) {
    using K = Token::Kind;
    if (t.kind != K::kArray || t.length != 2) {
      return Fail("expected a dynamic value ([type, value]), got msgpack " + std::string(TokenName(t.kind)));
    }
    Token tt;
    if (!ReadToken(tt)) return Truncated();
    if (tt.kind != K::kBin && tt.kind != K::kStr) {
      return Fail("expected the type JSON of a dynamic value, got msgpack " + std::string(TokenName(tt.kind)));
    }
    std::string_view json;
    if (!ReadBody(tt.length, json)) return Truncated();
    auto concrete = Type::FromJSON(json);
    if (!concrete) return Fail(concrete.error().Text());
    return Decode(*concrete);
  }

  // Strings are accepted because EncodeNumber sends a number as decimal text when neither an int64
  // nor its float case applies. NaN is refused, but an infinite float passes this check.
  base::Result<Value> DecodeNumber(const Type& type, const Token& t) {
    using K = Token::Kind;
    switch (t.kind) {
      case K::kInt:
        return Value::Number(Number::FromInt64(t.int_value));
      case K::kUint:
        return Value::Number(Number::FromUint64(t.uint_value));
      case K::kFloat32:
      case K::kFloat64:
        if (std::isnan(t.float_value)) return Fail("NaN is not a valid number");
        return Value::Number(Number::FromDouble(t.float_value));
      case K::kStr: {
        std::string_view body;
        if (!ReadBody(t.length, body)) return Truncated();
        auto n = Number::Parse(body);
        if (!n) return Fail(n.error().Text());
        return Value::Number(*std::move(n));
      }
      default:
        return WrongKind(type, t);
    }
  }

  base::Result<Value> DecodeSequence(const Type& type, const Token& t) {
    if (t.kind != Token::Kind::kArray) return WrongKind(type, t);
    bool tuple = type.kind() == Type::Kind::Tuple;
    const auto& tuple_types = type.TupleElementTypes();
    // Checked before the loop because the loop indexes `tuple_types` by position.
    if (tuple && t.length != tuple_types.size()) {
      return Fail("expected a tuple of " + std::to_string(tuple_types.size()) + " elements, got " +
                  std::to_string(t.length));
    }
    std::vector<Value> elements;
    elements.reserve(ReserveFor(t.length));
    // The count comes from the input and can be far larger than the data. The loop then stops at
    // the first element that is missing, where Decode reports the end of the data.
    for (uint64_t i = 0; i < t.length; ++i) {
      path_.PushIndex(static_cast<int64_t>(i));
      auto e = Decode(tuple ? tuple_types[static_cast<size_t>(i)] : type.ElementType());
      if (!e) return e;
      path_.Pop();
      elements.push_back(*std::move(e));
    }
    if (type.kind() == Type::Kind::Set) return ValueAccess::SetOf(type, std::move(elements));
    return ValueAccess::Sequence(type, std::move(elements));
  }

  // The returned key is a view into the input; the callers copy it when they store it.
  base::Result<std::string_view> DecodeKey() {
    Token k;
    if (!ReadToken(k)) return Truncated();
    if (k.kind != Token::Kind::kStr && k.kind != Token::Kind::kBin) {
      return Fail(std::string("expected a string map key, got msgpack ") + TokenName(k.kind));
    }
    std::string_view key;
    if (!ReadBody(k.length, key)) return Truncated();
    return key;
  }

  base::Result<Value> DecodeMap(const Type& type, const Token& t) {
    if (t.kind != Token::Kind::kMap) return WrongKind(type, t);
    std::map<std::string, Value> elements;
    for (uint64_t i = 0; i < t.length; ++i) {
      auto key = DecodeKey();
      if (!key) return std::unexpected(key.error());
      path_.PushKey(*key);
      // Keys usually arrive sorted: then each one goes at the end, unsearched
      // (the end hint is still right, only slower, when they do not).
      bool ascending = elements.empty() || std::string_view(elements.rbegin()->first) < *key;
      // A key above the largest stored one cannot be a duplicate, so only the other keys need the
      // search. A repeat of the last key is not ascending and is caught here too.
      if (!ascending && elements.contains(std::string(*key))) return Fail("duplicate map key");
      auto e = Decode(type.ElementType());
      if (!e) return e;
      elements.emplace_hint(elements.end(), *key, *std::move(e));
      path_.Pop();
    }
    return ValueAccess::Keyed(type, std::move(elements));
  }

  base::Result<Value> DecodeObject(const Type& type, const Token& t) {
    if (t.kind != Token::Kind::kMap) return WrongKind(type, t);
    const auto& types = type.AttributeTypes();
    std::map<std::string, Value> attributes;
    // Terraform sends attributes in the type's (sorted) order: follow the
    // type with a cursor and fall back to a search when they differ.
    auto next = types.begin();
    for (uint64_t i = 0; i < t.length; ++i) {
      auto key = DecodeKey();
      if (!key) return std::unexpected(key.error());
      // With attributes a, b, c and `b` arriving first, the cursor at `a` misses, the search finds
      // `b`, and the cursor moves on to `c`. In sorted input the cursor hits each time and no
      // temporary string is built for the search.
      auto at = next != types.end() && next->first == *key ? next : types.find(std::string(*key));
      if (at == types.end()) return Fail("unsupported attribute \"" + std::string(*key) + "\"");
      bool ascending = attributes.empty() || attributes.rbegin()->first < at->first;
      if (!ascending && attributes.contains(at->first)) return Fail("duplicate attribute \"" + at->first + "\"");
      path_.PushAttribute(at->first);
      auto e = Decode(at->second);
      if (!e) return e;
      path_.Pop();
      attributes.emplace_hint(attributes.end(), at->first, *std::move(e));
      next = std::next(at);
    }
    // Each stored name comes from `types` and duplicates were refused, so equal sizes mean that
    // nothing is missing and the scan can be skipped.
    if (attributes.size() != types.size()) {
      const auto& optional = type.OptionalAttributes();
      for (const auto& [name, at] : types) {
        if (attributes.contains(name)) continue;
        if (!optional.contains(name)) return Fail("missing attribute \"" + name + "\"");
        // An absent optional attribute is stored as a typed null, so the finished object has an
        // entry for each attribute of its type.
        attributes.emplace(name, Value::Null(at));
      }
    }
    return ValueAccess::Keyed(type, std::move(attributes));
  }

  std::string_view in_;
  size_t pos_ = 0;
  int depth_ = 0;
  // npos means that no invalid byte has been met.
  size_t invalid_byte_at_ = std::string::npos;
  internal::CodecPath path_;
};

// ---------------------------------------------------------------- writing

class Writer {
 public:
  // Keeps a reference and appends to it, so the string must outlive the writer.
  explicit Writer(std::string& out) : out_(out) {}

  void Nil() { out_.push_back(static_cast<char>(0xc0)); }
  // A one-byte extension of type 0 with a zero body. The length 3 must be given, because the
  // literal contains NUL bytes and append would otherwise stop at the first.
  void Unknown() { out_.append("\xd4\x00\x00", 3); }
  void Bool(bool b) { out_.push_back(static_cast<char>(b ? 0xc3 : 0xc2)); }

  // Non-negative values go out in the unsigned forms, so 200 is cc c8. Negative ones take the
  // narrowest signed form: -1 is the single byte ff, and -33 is d0 df.
  void Int(int64_t v) {
    if (v >= 0) {
      Uint(static_cast<uint64_t>(v));
    } else if (v >= -32) {
      out_.push_back(static_cast<char>(v));
    } else if (v >= INT8_MIN) {
      Head(0xd0, static_cast<uint8_t>(v), 1);
    } else if (v >= INT16_MIN) {
      Head(0xd1, static_cast<uint16_t>(v), 2);
    } else if (v >= INT32_MIN) {
      Head(0xd2, static_cast<uint32_t>(v), 4);
    } else {
      Head(0xd3, static_cast<uint64_t>(v), 8);
    }
  }

  void Uint(uint64_t v) {
    if (v <= 0x7f) {
      out_.push_back(static_cast<char>(v));
    } else if (v <= 0xff) {
      Head(0xcc, v, 1);
    } else if (v <= 0xffff) {
      Head(0xcd, v, 2);
    } else if (v <= 0xffffffff) {
      Head(0xce, v, 4);
    } else {
      Head(0xcf, v, 8);
    }
  }

  void Float64(double d) { Head(0xcb, std::bit_cast<uint64_t>(d), 8); }

  // A length of 31 still fits in the header byte, as 0xbf; at 32 the header becomes d9 20.
  void Str(std::string_view s) {
    size_t n = s.size();
    if (n < 32) {
      out_.push_back(static_cast<char>(0xa0 | n));
    } else if (n <= 0xff) {
      Head(0xd9, n, 1);
    } else if (n <= 0xffff) {
      Head(0xda, n, 2);
    } else {
      Head(0xdb, n, 4);
    }
    out_.append(s);
  }

  // Binary has no form with the length inside the code byte, so even an empty body takes two
  // header bytes.
  void Bin(std::string_view s) {
    size_t n = s.size();
    if (n <= 0xff) {
      Head(0xc4, n, 1);
    } else if (n <= 0xffff) {
      Head(0xc5, n, 2);
    } else {
      Head(0xc6, n, 4);
    }
    out_.append(s);
  }

  void Array(size_t n) { Container(0x90, 0xdc, n); }
  void Map(size_t n) { Container(0x80, 0xde, n); }

 private:
  // Writes the code and then `v` big-endian, the mirror of ReadBE: 0x1234 at width 2 gives 12 34.
  void Head(unsigned char code, uint64_t v, size_t width) {
    out_.push_back(static_cast<char>(code));
    for (size_t i = width; i-- > 0;) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  }

  // Relies on the 32-bit code directly following the 16-bit one: 0xdc and 0xdd for arrays, 0xde
  // and 0xdf for maps. Up to 15 items the count is merged into `fix`.
  void Container(unsigned char fix, unsigned char code16, size_t n) {
    if (n < 16) {
      out_.push_back(static_cast<char>(fix | n));
    } else if (n <= 0xffff) {
      Head(code16, n, 2);
    } else {
      Head(code16 + 1, n, 4);
    }
  }

  std::string& out_;
};

// The order of the tests decides the form. Integers that fit an int64 go first, then infinities
// and fractions that a double holds exactly, such as 1.5, go as float64. The rest goes as decimal
// text so no digits are lost: the decimal 0.1, or an integer like 18446744073709551616, which
// stays text although a double could hold it.
void EncodeNumber(Writer& w, const Number& n) {
  if (auto i = n.ToInt64()) {
    w.Int(*i);
  } else if (n.IsInfinite() || n.IsNaN() || (!n.IsInteger() && n.IsExactDouble())) {
    w.Float64(n.ToDouble());
  } else {
    w.Str(n.ToString());
  }
}

// Each call writes exactly one complete value whatever it is given. The containers depend on this,
// because their counts are written before their elements.
void Encode(Writer& w, const Value& v, const Type& type) {
  // Must come before the null and unknown checks: a null whose type is known still needs its
  // wrapper, or the receiver would lose the type. A null string sent as dynamic is 92, the type
  // JSON as binary, then c0.
  if (type.IsDynamic()) {
    const Type& concrete = v.type();
    if (concrete.IsDynamic()) {
      // A null or unknown of unknown type travels bare.
      if (v.IsKnown()) {
        w.Nil();
      } else {
        w.Unknown();
      }
      return;
    }
    w.Array(2);
    w.Bin(concrete.ToJSON());
    // `concrete` is not dynamic at this point, so this call takes the ordinary path and does not
    // wrap again.
    Encode(w, v, concrete);
    return;
  }
  if (v.IsNull()) {
    w.Nil();
    return;
  }
  if (!v.IsKnown()) {
    w.Unknown();
    return;
  }
  Type::Kind kind = v.type().kind();
  // A value of another kind than the type: keep the shape with a nil.
  bool fits = kind == type.kind();
  switch (type.kind()) {
    case Type::Kind::String:
      if (!fits) break;
      w.Str(v.AsString());
      return;
    case Type::Kind::Bool:
      if (!fits) break;
      w.Bool(v.AsBool());
      return;
    case Type::Kind::Number:
      if (!fits) break;
      EncodeNumber(w, v.AsNumber());
      return;
    case Type::Kind::List:
    case Type::Kind::Set: {
      if (!fits) break;
      const auto& elements = v.Elements();
      w.Array(elements.size());
      for (const auto& e : elements) Encode(w, e, type.ElementType());
      return;
    }
    case Type::Kind::Tuple: {
      if (!fits) break;
      const auto& types = type.TupleElementTypes();
      const auto& elements = v.Elements();
      // The count comes from the type, not from the value: missing elements are filled with nil
      // below, and surplus ones are left out.
      w.Array(types.size());
      for (size_t i = 0; i < types.size(); ++i) {
        if (i < elements.size()) {
          Encode(w, elements[i], types[i]);
        } else {
          w.Nil();
        }
      }
      return;
    }
    case Type::Kind::Map: {
      if (!fits) break;
      const auto& elements = v.MapElements();
      w.Map(elements.size());
      for (const auto& [key, e] : elements) {
        w.Str(key);
        Encode(w, e, type.ElementType());
      }
      return;
    }
    case Type::Kind::Object: {
      if (!fits) break;
      const auto& types = type.AttributeTypes();
      const auto& attributes = v.Attributes();
      // As with tuples, the type sets the count, so the loop below must write one pair for each of
      // its attributes, with nil for those the value lacks.
      w.Map(types.size());
      // Both maps are sorted by name: walk them together. A value built with
      // this very type node has exactly its attributes, so nothing to compare.
      bool same_keys = v.type().SharesNode(type);
      auto it = attributes.begin();
      for (const auto& [name, at] : types) {
        // This path reads `it` without an end check or a name comparison. It holds only while a
        // value sharing the type's node has an entry for each attribute, in the same order.
        if (same_keys) {
          w.Str(name);
          Encode(w, it->second, at);
          ++it;
          continue;
        }
        while (it != attributes.end() && it->first < name) ++it;
        w.Str(name);
        if (it != attributes.end() && it->first == name) {
          Encode(w, it->second, at);
        } else {
          w.Nil();
        }
      }
      return;
    }
    case Type::Kind::Dynamic:
      break;
  }
  // Reached through the `break` of a kind that does not match; the nil fills the slot that an
  // enclosing container has already counted.
  w.Nil();
}

}  // namespace

base::Result<Value> DecodeMsgpack(std::string_view bytes, const Type& type) {
  // No bytes at all mean a null of the requested type. Without this check the decoder would report
  // an unexpected end of data.
  if (bytes.empty()) return Value::Null(type);
  return Decoder(bytes).DecodeDocument(type);
}

// Adds to the end of `out` and leaves what is already there, so a caller can build up a larger
// message in one buffer.
void AppendMsgpack(std::string& out, const Value& v, const Type& type) {
  Writer w(out);
  Encode(w, v, type);
}

std::string EncodeMsgpack(const Value& v, const Type& type) {
  std::string out;
  AppendMsgpack(out, v, type);
  return out;
}

}  // namespace tf::tftypes

/*
 * Turns JSON text into JSONValue trees and back, and converts between those trees and the plain
 * types that API records are made of. Reading goes from ParseJSON through TreeBuilder to a tree,
 * which the DecodeJSON overloads then take apart; writing goes through EncodeJSON into a
 * JSONWriter, which places the commas itself. Numbers stay text in the tree until a decoder asks
 * for a type, so large or precise values survive a round trip. The last part keeps undeclared
 * object keys, merges JSON objects and stores unions as raw text.
 */
#include "api/gen/json.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <exception>
#include <limits>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace gen {
namespace {

// Counts containers open at the same time: 10000 nested arrays are accepted and one more is
// refused. WriteValue and MergeInto recurse once per level, so this also bounds their stack use
// for parsed values.
constexpr std::size_t kMaxDepth = 10000;

// Builds a JSONValue from nlohmann's SAX events. The SAX parser hands over
// the raw text of every floating-point token, so numbers are kept exactly;
// integers arrive as exact 64-bit values.
class TreeBuilder : public nlohmann::json_sax<nlohmann::json> {
 public:
  bool null() override { return Put(JSONValue()); }
  bool boolean(bool val) override { return Put(JSONValue::Bool(val)); }
  bool number_integer(number_integer_t val) override { return Put(JSONValue::Number(std::to_string(val))); }
  bool number_unsigned(number_unsigned_t val) override { return Put(JSONValue::Number(std::to_string(val))); }
  bool number_float(number_float_t, const string_t& s) override { return Put(JSONValue::Number(s)); }
  bool string(string_t& val) override { return Put(JSONValue::String(std::move(val))); }
  // JSON text has no binary values, so this event is not expected; returning false would stop the
  // parse.
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return Open(JSONValue::MakeObject()); }
  // The key waits in the slot of the innermost open object until Put uses it. A nested container
  // gets a slot of its own, so the parent's key is still there when that container closes.
  bool key(string_t& val) override {
    keys_.back() = std::move(val);
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(JSONValue::MakeArray()); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
    // what points into the exception's own text, so the message is copied into error_ before this
    // callback returns.
    std::string_view what = ex.what();
    // Drop nlohmann's "[json.exception.parse_error.101] " tag, and the
    // "; last read: '...'" tail: it quotes the body, which may be a secret.
    if (auto pos = what.find("] "); pos != std::string_view::npos) what.remove_prefix(pos + 2);
    if (auto pos = what.find("; last read:"); pos != std::string_view::npos) what = what.substr(0, pos);
    error_ = fmt::format("json: {}", what);
    return false;
  }

  // Stays empty until the outermost value is complete, which is how ParseJSON notices input that
  // ended too early.
  std::optional<JSONValue> root;
  std::string error_;

 private:
  // Delivers a finished value: to the root when nothing is open, otherwise to the innermost
  // container.
  bool Put(JSONValue v) {
    if (open_.empty()) {
      root = std::move(v);
      return true;
    }
    JSONValue& top = open_.back();
    if (top.IsObject()) {
      // A repeated key replaces the earlier value, so {"a":1,"a":2} reads as a = 2.
      top.AsObject().insert_or_assign(keys_.back(), std::move(v));
    } else {
      top.AsArray().push_back(std::move(v));
    }
    return true;
  }
  bool Open(JSONValue v) {
    if (open_.size() >= kMaxDepth) {
      error_ = "json: exceeded max depth";
      return false;
    }
    open_.push_back(std::move(v));
    // Arrays get a slot too, although they don't use it, so that open_ and keys_ have the same
    // length and Close can pop both without asking for the kind.
    keys_.emplace_back();
    return true;
  }
  bool Close() {
    // A container is built apart from its parent and moved in when it closes.
    JSONValue done = std::move(open_.back());
    // Both stacks are popped before Put runs; otherwise Put would find the closing container on
    // top and insert it into itself instead of its parent.
    open_.pop_back();
    keys_.pop_back();
    return Put(std::move(done));
  }

  std::vector<JSONValue> open_;
  std::vector<std::string> keys_;
};

void WriteString(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (char ch : s) {
    // char may be signed, and then the bytes of a multi-byte UTF-8 character would be negative,
    // count as below 0x20 and be escaped one by one. As unsigned values they pass through
    // unchanged.
    auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 15];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

void WriteValue(JSONWriter& w, const JSONValue& v) {
  switch (v.kind()) {
    case JSONValue::Kind::kNull: w.Null(); break;
    case JSONValue::Kind::kBool: w.Bool(v.AsBool()); break;
    // The stored literal is written as it stands, with no conversion that could round it.
    case JSONValue::Kind::kNumber: w.Raw(v.NumberText()); break;
    case JSONValue::Kind::kString: w.String(v.AsString()); break;
    case JSONValue::Kind::kArray:
      w.BeginArray();
      for (const auto& item : v.AsArray()) WriteValue(w, item);
      w.EndArray();
      break;
    case JSONValue::Kind::kObject:
      w.BeginObject();
      for (const auto& [key, item] : v.AsObject()) {
        w.Key(key);
        WriteValue(w, item);
      }
      w.EndObject();
      break;
  }
}

// Formats a double the way the API's own encoder does: the shortest text that
// reads back to the same value, in plain notation for 1e-6 <= |d| < 1e21 and
// in exponent notation otherwise (with at least two exponent digits dropped
// to the digits needed).
std::string FormatFloat(double d, bool single) {
  char buf[64];
  double a = std::fabs(d);
  // Zero is excluded by hand, since it is below 1e-6 and would otherwise be written with an
  // exponent.
  bool sci = a != 0 && (a < 1e-6 || a >= 1e21);
  // For single precision the value is narrowed first, so the shortest text is found among floats:
  // 0.1f gives 0.1, where the same value as a double would need 0.10000000149011612.
  std::to_chars_result r = single
      ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(d), sci ? std::chars_format::scientific : std::chars_format::fixed)
      : std::to_chars(buf, buf + sizeof buf, d, sci ? std::chars_format::scientific : std::chars_format::fixed);
  std::string out(buf, r.ptr);
  if (sci) {
    // "1e-07" becomes "1e-7".
    std::size_t n = out.size();
    // With "1e-07" n is 5, so positions 1 to 3 hold e, - and 0, and erasing position 3 leaves
    // "1e-7". "1e-10" has a 1 there and stays, and so does "1e+21" because of its plus.
    if (n >= 4 && out[n - 4] == 'e' && out[n - 3] == '-' && out[n - 2] == '0') out.erase(n - 2, 1);
  }
  return out;
}

// Integer text as JSON writes it: an optional minus and digits, no fraction
// and no exponent.
template <typename Int>
bool ParseInt(const std::string& text, Int& out) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto r = std::from_chars(begin, end, out);
  // The whole text must be consumed. 1.0 and 1e3 stop at the point and at the e and are refused,
  // although their values are whole; a number too large for Int is reported through ec.
  return r.ec == std::errc() && r.ptr == end;
}

}  // namespace

JSONValue JSONValue::Bool(bool b) {
  JSONValue v;
  v.data_ = b;
  return v;
}
// The literal is not checked here and Dump writes it verbatim, so the caller must pass valid JSON
// number text.
JSONValue JSONValue::Number(std::string literal) {
  JSONValue v;
  v.data_ = NumberLiteral{std::move(literal)};
  return v;
}
JSONValue JSONValue::Int(std::int64_t n) { return Number(std::to_string(n)); }
JSONValue JSONValue::String(std::string s) {
  JSONValue v;
  v.data_ = std::move(s);
  return v;
}
JSONValue JSONValue::MakeArray(Array items) {
  JSONValue v;
  v.data_ = std::move(items);
  return v;
}
JSONValue JSONValue::MakeObject(Object members) {
  JSONValue v;
  v.data_ = std::move(members);
  return v;
}

std::string_view JSONValue::KindName() const {
  switch (kind()) {
    case Kind::kNull: return "null";
    case Kind::kBool: return "bool";
    case Kind::kNumber: return "number";
    case Kind::kString: return "string";
    case Kind::kArray: return "array";
    case Kind::kObject: return "object";
  }
  return "value";
}

// Null means that this is no object or that the key is absent; a key whose value is JSON null
// gives a non-null pointer. The pointer refers into this value and is good only as long as the
// member exists.
const JSONValue* JSONValue::Find(std::string_view key) const {
  if (!IsObject()) return nullptr;
  const auto& obj = AsObject();
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &it->second;
}

std::string JSONValue::Dump() const {
  JSONWriter w;
  WriteValue(w, *this);
  return w.Take();
}

base::Result<JSONValue> ParseJSON(std::string_view text) {
  TreeBuilder builder;
  bool ok = false;
  try {
    // The last argument makes the parse strict: anything but whitespace after the first value is
    // an error, so "1 2" is refused.
    ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json, true);
  } catch (const std::exception&) {
    // The exception's text may quote the body; say only that it is invalid.
    return base::Fail("json: invalid JSON");
  }
  if (!ok || !builder.root) {
    // error_ holds the reason when parse_error or the depth limit stopped the parse. The general
    // text covers a stop that left no reason.
    return base::Fail(builder.error_.empty() ? std::string("json: unexpected end of JSON input") : builder.error_);
  }
  return std::move(*builder.root);
}

// Runs before each key and each value. In {"a":1,"b":2} the key a finds first_ true and writes no
// comma, the 1 finds after_key_ set and clears it, and the key b finds first_ false and writes the
// comma. At the top level first_ is empty, so nothing is added.
void JSONWriter::Separate() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (!first_.empty()) {
    if (!first_.back()) out_ += ',';
    first_.back() = false;
  }
}

void JSONWriter::BeginObject() {
  Separate();
  out_ += '{';
  first_.push_back(true);
}
// Only the inner flag is dropped. BeginObject already marked the parent as no longer empty, so the
// next sibling gets its comma.
void JSONWriter::EndObject() {
  out_ += '}';
  first_.pop_back();
}
void JSONWriter::BeginArray() {
  Separate();
  out_ += '[';
  first_.push_back(true);
}
void JSONWriter::EndArray() {
  out_ += ']';
  first_.pop_back();
}
// Belongs inside an object and must be followed by exactly one value, because after_key_
// suppresses the comma of whatever is written next.
void JSONWriter::Key(std::string_view key) {
  Separate();
  WriteString(out_, key);
  out_ += ':';
  after_key_ = true;
}
void JSONWriter::Null() {
  Separate();
  out_ += "null";
}
void JSONWriter::Bool(bool b) {
  Separate();
  out_ += b ? "true" : "false";
}
void JSONWriter::Int(std::int64_t n) {
  Separate();
  out_ += std::to_string(n);
}
base::Status JSONWriter::Double(double d) {
  // Checked before Separate, so a refused value leaves the output and the comma state as they
  // were.
  if (!std::isfinite(d)) return base::Fail(fmt::format("json: unsupported value: {}", d));
  Separate();
  out_ += FormatFloat(d, false);
  return {};
}
void JSONWriter::Float(float f) {
  Separate();
  // There is no Status to return here, so a value that is not finite becomes null. The EncodeJSON
  // overload for float refuses such values before it gets here.
  out_ += std::isfinite(f) ? FormatFloat(f, true) : "null";
}
void JSONWriter::String(std::string_view s) {
  Separate();
  WriteString(out_, s);
}
// Inserts text unchecked: it must be one complete JSON value, or the whole document becomes
// invalid.
void JSONWriter::Raw(std::string_view json) {
  Separate();
  out_ += json;
}

base::Error TypeError(const JSONValue& v, std::string_view where, std::string_view type) {
  std::string_view kind = v.KindName();
  // where is the field's name and is empty for a value outside a field. A string found where id
  // wants an integer reads: json: cannot unmarshal string into field id of type int64.
  if (where.empty()) return base::Errorf("json: cannot unmarshal {} into value of type {}", kind, type);
  return base::Errorf("json: cannot unmarshal {} into field {} of type {}", kind, where, type);
}

base::Status EncodeJSON(JSONWriter& w, const std::string& v) {
  w.String(v);
  return {};
}
base::Status EncodeJSON(JSONWriter& w, bool v) {
  w.Bool(v);
  return {};
}
base::Status EncodeJSON(JSONWriter& w, std::int32_t v) {
  w.Int(v);
  return {};
}
base::Status EncodeJSON(JSONWriter& w, std::int64_t v) {
  w.Int(v);
  return {};
}
base::Status EncodeJSON(JSONWriter& w, float v) {
  if (!std::isfinite(v)) return base::Fail(fmt::format("json: unsupported value: {}", v));
  w.Float(v);
  return {};
}
base::Status EncodeJSON(JSONWriter& w, double v) { return w.Double(v); }
base::Status EncodeJSON(JSONWriter& w, const Time& v) {
  // RFC 3339 has four year digits and no sign: the local date's year must fit.
  using std::chrono::sys_days;
  using std::chrono::year;
  constexpr auto kFirst = sys_days(year(0) / 1 / 1);
  constexpr auto kEnd = sys_days(year(10000) / 1 / 1);
  // The offset is added because the limit applies to the date as written. 23:30 UTC on the last
  // day of 9999 with an offset of 3600 seconds falls in the year 10000 and is refused, although
  // the instant itself is still in 9999.
  auto local = v.seconds + std::chrono::seconds(v.offset);
  if (local < kFirst || local >= kEnd) return base::Fail("Time.MarshalJSON: year outside of range [0,9999]");
  w.String(FormatTime(v));
  return {};
}
base::Status EncodeJSON(JSONWriter& w, const Email& v) {
  // The address is checked on the way out too, and what is written is the parsed form and not
  // v.value.
  auto addr = ParseEmailAddress(v.value);
  if (!addr) return std::unexpected(std::move(addr.error()));
  w.String(*addr);
  return {};
}
base::Status EncodeJSON(JSONWriter& w, const Bytes& v) {
  // Null and empty are different values: data that is set but has no bytes goes on to be written
  // as a string.
  if (v.IsNull()) {
    w.Null();
    return {};
  }
  w.String(EncodeBase64(v.data));
  return {};
}
base::Status EncodeJSON(JSONWriter& w, const StringEnum& v) {
  w.String(v.value);
  return {};
}
base::Status EncodeJSON(JSONWriter& w, const Int64Enum& v) {
  w.Int(v.value);
  return {};
}
base::Status EncodeJSON(JSONWriter& w, const JSONValue& v) {
  WriteValue(w, v);
  return {};
}

base::Status DecodeJSON(const JSONValue& v, std::string& out, std::string_view where) {
  // Null succeeds and leaves out as it was, a rule the scalar decoders below share. A caller that
  // must tell null from a kept value has to look at v itself.
  if (v.IsNull()) return {};
  if (v.kind() != JSONValue::Kind::kString) return std::unexpected(TypeError(v, where, "string"));
  out = v.AsString();
  return {};
}
base::Status DecodeJSON(const JSONValue& v, bool& out, std::string_view where) {
  if (v.IsNull()) return {};
  if (v.kind() != JSONValue::Kind::kBool) return std::unexpected(TypeError(v, where, "bool"));
  out = v.AsBool();
  return {};
}

namespace {
// Serves both widths; type appears only in the messages. 2147483648 fails for int32, whose largest
// value is one less, and passes for int64.
template <typename Int>
base::Status DecodeInt(const JSONValue& v, Int& out, std::string_view where, std::string_view type) {
  if (v.IsNull()) return {};
  if (v.kind() != JSONValue::Kind::kNumber) return std::unexpected(TypeError(v, where, type));
  if (!ParseInt(v.NumberText(), out)) {
    if (where.empty()) return base::Fail(fmt::format("json: cannot unmarshal number {} into value of type {}", v.NumberText(), type));
    return base::Fail(fmt::format("json: cannot unmarshal number {} into field {} of type {}", v.NumberText(), where, type));
  }
  return {};
}
}  // namespace

base::Status DecodeJSON(const JSONValue& v, std::int32_t& out, std::string_view where) {
  return DecodeInt(v, out, where, "int32");
}
base::Status DecodeJSON(const JSONValue& v, std::int64_t& out, std::string_view where) {
  return DecodeInt(v, out, where, "int64");
}
base::Status DecodeJSON(const JSONValue& v, double& out, std::string_view where) {
  if (v.IsNull()) return {};
  if (v.kind() != JSONValue::Kind::kNumber) return std::unexpected(TypeError(v, where, "float64"));
  const std::string& text = v.NumberText();
  // The end pointer is compared as well, so that a literal read only in part doesn't count. 1e400
  // fails through ec because a double can't hold it.
  auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) {
    return base::Fail(fmt::format("json: cannot unmarshal number {} into field {} of type float64", text, where));
  }
  return {};
}
base::Status DecodeJSON(const JSONValue& v, float& out, std::string_view where) {
  if (v.IsNull()) return {};
  if (v.kind() != JSONValue::Kind::kNumber) return std::unexpected(TypeError(v, where, "float32"));
  const std::string& text = v.NumberText();
  // Read directly as a float and not by way of a double, which avoids rounding twice. 1e39 is in
  // range for a double but not here.
  auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) {
    return base::Fail(fmt::format("json: cannot unmarshal number {} into field {} of type float32", text, where));
  }
  return {};
}
base::Status DecodeJSON(const JSONValue& v, Time& out, std::string_view where) {
  if (v.IsNull()) return {};
  if (v.kind() != JSONValue::Kind::kString) return std::unexpected(TypeError(v, where, "Time"));
  auto t = ParseTime(v.AsString());
  // The parser's error is passed on as it is, without the field's name.
  if (!t) return std::unexpected(std::move(t.error()));
  out = *t;
  return {};
}
base::Status DecodeJSON(const JSONValue& v, Email& out, std::string_view where) {
  if (v.IsNull()) return {};
  if (v.kind() != JSONValue::Kind::kString) return std::unexpected(TypeError(v, where, "Email"));
  auto addr = ParseEmailAddress(v.AsString());
  if (!addr) return std::unexpected(std::move(addr.error()));
  out.value = std::move(*addr);
  return {};
}
base::Status DecodeJSON(const JSONValue& v, Bytes& out, std::string_view where) {
  if (v.IsNull()) return {};
  if (v.kind() != JSONValue::Kind::kString) return std::unexpected(TypeError(v, where, "bytes"));
  auto data = DecodeBase64(v.AsString());
  if (!data) return std::unexpected(std::move(data.error()));
  out.data = std::move(*data);
  // Reached only after decoding succeeded, so bad base64 leaves both the data and the mark as they
  // were.
  out.MarkSet();
  return {};
}
base::Status DecodeJSON(const JSONValue& v, StringEnum& out, std::string_view where) {
  // The enum's underlying text is filled without comparing it to the known values, so one that
  // this client doesn't know still decodes.
  return DecodeJSON(v, out.value, where);
}
base::Status DecodeJSON(const JSONValue& v, Int64Enum& out, std::string_view where) {
  return DecodeJSON(v, out.value, where);
}
base::Status DecodeJSON(const JSONValue& v, JSONValue& out, std::string_view) {
  // Null is copied like any other value here, since a JSONValue can represent it.
  out = v;
  return {};
}
base::Status DecodeJSONObject(const JSONValue& v, JSONValue& out, std::string_view where) {
  if (v.IsNull()) return {};
  if (!v.IsObject()) return std::unexpected(TypeError(v, where, "object"));
  out = v;
  return {};
}
base::Status DecodeJSONObject(const JSONValue& v, std::optional<JSONValue>& out, std::string_view where) {
  if (v.IsNull()) {
    // An optional can express null, so an earlier value is cleared, where the overload above would
    // keep it.
    out.reset();
    return {};
  }
  // Decoding goes into a local first, so a value of the wrong kind leaves out untouched.
  JSONValue value;
  if (auto s = DecodeJSONObject(v, value, where); !s) return s;
  out = std::move(value);
  return {};
}

std::optional<JSONValue> GetFurther(const FurtherKeys& further, std::string_view key) {
  if (!further) return std::nullopt;
  auto it = further->find(key);
  if (it == further->end()) return std::nullopt;
  // Returns a copy. A key that is present with the value null gives a null JSONValue, not nullopt.
  return it->second;
}

void SetFurther(FurtherKeys& further, std::string_view key, JSONValue value) {
  // The map is created by the first key, so an unset further means that there are no such keys.
  if (!further) further = Map<JSONValue>::Empty();
  further->insert_or_assign(std::string(key), std::move(value));
}

base::Status OpenObject::Refused(std::string_view key, base::Error error) {
  return std::unexpected(base::Error::Wrap(fmt::format("error marshaling '{}'", key), std::move(error)));
}

base::Status OpenObject::PutFurther(const FurtherKeys& further) {
  if (!further) return {};
  for (const auto& [key, value] : *further) {
    // Stops at the first refused key; the ones before it have already been put.
    if (auto s = Put(key, value); !s) return s;
  }
  return {};
}

void OpenObject::Write(JSONWriter& w) const {
  w.BeginObject();
  for (const auto& [key, encoded] : members_) {
    w.Key(key);
    // Members are stored as encoded JSON text, so they go in raw; String would quote them a second
    // time.
    w.Raw(encoded);
  }
  w.EndObject();
}

base::Status DecodeFurther(const JSONValue& object, std::initializer_list<std::string_view> declared, FurtherKeys& out) {
  if (!object.IsObject()) return {};
  Map<JSONValue> further = Map<JSONValue>::Empty();
  for (const auto& [key, value] : object.AsObject()) {
    // Keys that the record declares have fields of their own and must not show up a second time
    // among the further ones.
    if (std::find(declared.begin(), declared.end(), key) != declared.end()) continue;
    if (auto s = DecodeJSON(value, further[key], key); !s) {
      return std::unexpected(base::Error::Wrap(fmt::format("error unmarshaling field {}", key), std::move(s.error())));
    }
  }
  // out is assigned only when something was found. Otherwise it keeps what it held, so a record
  // without extra keys doesn't gain an empty map.
  if (!further.empty()) out = std::move(further);
  return {};
}

namespace {

// Merges objects level by level, and the patch wins. {"a":{"x":1},"b":2} with
// {"a":{"y":3},"b":null} becomes {"a":{"x":1,"y":3},"b":null}: null is stored like any value and
// removes nothing. Arrays are replaced whole.
void MergeInto(JSONValue& target, JSONValue patch) {
  if (!target.IsObject() || !patch.IsObject()) {
    target = std::move(patch);
    return;
  }
  JSONValue::Object& members = target.AsObject();
  for (auto& [key, value] : patch.AsObject()) {
    auto it = members.find(key);
    // Recursion needs an object on both sides; for a new key or any other mix the patch's value
    // takes the place.
    if (it != members.end() && it->second.IsObject() && value.IsObject()) {
      MergeInto(it->second, std::move(value));
    } else {
      members.insert_or_assign(key, std::move(value));
    }
  }
}

}  // namespace

base::Result<std::string> MergeJSON(std::string_view target, std::string_view patch) {
  auto t = ParseJSON(target);
  if (!t) return std::unexpected(std::move(t.error()));
  auto p = ParseJSON(patch);
  if (!p) return std::unexpected(std::move(p.error()));
  MergeInto(*t, std::move(*p));
  return t->Dump();
}

// Repeated calls accumulate: each one merges into what raw_ holds, or into an empty object the
// first time. An encoding error leaves raw_ alone, while a failed merge clears it.
base::Status JSONUnion::StoreMerged(base::Result<std::string> encoded) {
  if (!encoded) return std::unexpected(std::move(encoded.error()));
  auto merged = MergeJSON(raw_ ? std::string_view(*raw_) : std::string_view("{}"), *encoded);
  if (!merged) {
    raw_.reset();
    return std::unexpected(std::move(merged.error()));
  }
  raw_ = std::move(*merged);
  return {};
}

base::Status EncodeJSON(JSONWriter& w, const JSONUnion& v) {
  // MarshalJSON supplies finished JSON text, so it is inserted without quoting.
  w.Raw(v.MarshalJSON());
  return {};
}

base::Status DecodeJSON(const JSONValue& v, JSONUnion& out, std::string_view) {
  if (v.IsNull()) return {};
  // The union keeps text, so the tree is written out again: whitespace of the input is gone, but
  // number literals are unchanged.
  out.UnmarshalJSON(v.Dump());
  return {};
}

}  // namespace gen

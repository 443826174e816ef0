// Fixtures shared by the tftypes tests and the decode fuzzer: a resource-like
// object type that exercises every kind, a value of it, and hex helpers.
// Test-only; not part of the library.
#ifndef VELMORA_FRAMEWORK_TFTYPES_TESTING_TYPES_H_
#define VELMORA_FRAMEWORK_TFTYPES_TESTING_TYPES_H_

#include <string>
#include <string_view>

#include "framework/tftypes/type.h"
#include "framework/tftypes/value.h"

namespace tf::tftypes::testing {

// The type is built once, on the first call, and the pointer is deliberately not freed, so it
// stays usable while other statics are destroyed. Callers get a handle on the same node, so types
// taken from separate calls satisfy SharesNode. The extra attribute makes HasDynamic true for the
// whole object.
inline Type SampleResourceType() {
  static const Type* t = [] {
    Type ip = Type::Object({{"addr", Type::String()}, {"prefix", Type::Number()}});
    Type nic = Type::Object({{"subnet", Type::String()},
                             {"security_groups", Type::Set(Type::String())},
                             {"ip", ip}});
    Type disk = Type::Object({{"size", Type::Number()}, {"kind", Type::String()}});
    return new Type(Type::Object({
        {"id", Type::String()},
        {"name", Type::String()},
        {"count", Type::Number()},
        {"enabled", Type::Bool()},
        {"tags", Type::Map(Type::String())},
        {"ports", Type::List(Type::Number())},
        {"groups", Type::Set(Type::String())},
        {"extra", Type::Dynamic()},
        {"pair", Type::Tuple({Type::String(), Type::Number()})},
        {"network_interface", Type::List(nic)},
        {"disks", Type::Set(disk)},
        {"labels", Type::Map(Type::Object({{"v", Type::String()}}))},
        {"opt", Type::Object({{"a", Type::String()}, {"b", Type::Number()}}, {"b"})},
    }));
  }();
  return *t;
}

// A wholly known value of SampleResourceType (numbers of every form).
inline Value SampleResourceValue() {
  // This handle keeps the node alive, and a refers to the attribute map inside it.
  const Type t = SampleResourceType();
  const auto& a = t.AttributeTypes();
  // Dereferences the parse result unchecked, so it is meant for valid literals like those below.
  auto num = [](std::string_view text) { return Value::Number(*Number::Parse(text)); };
  Type nic = a.at("network_interface").ElementType();
  Type ip = nic.AttributeTypes().at("ip");
  Type disk = a.at("disks").ElementType();
  Type label = a.at("labels").ElementType();
  // Some attributes are left out on purpose and read back as null: ip and security_groups in the
  // second network_interface, kind in the second disk, and b in opt. The path tests rely on that
  // null ip. The count value is 2^53 + 1, which a double cannot hold exactly, so a lossy
  // conversion would show.
  return Value::Object(
      t, {
             {"id", Value::String("i-123")},
             {"name", Value::String("web \"one\"\n\xc3\xa9")},
             {"count", num("9007199254740993")},
             {"enabled", Value::Bool(true)},
             {"tags", Value::Map(Type::String(), {{"env", Value::String("prod")}, {"", Value::String("")}})},
             {"ports", Value::List(Type::Number(), {num("22"), num("-1"), num("0.1"), num("0.5"),
                                                    num("0.12345678901234567891"), num("18446744073709551615")})},
             {"groups", Value::Set(Type::String(), {Value::String("b"), Value::String("a")})},
             {"extra", Value::List(Type::String(), {Value::String("x")})},
             {"pair", Value::Tuple(a.at("pair"), {Value::String("p"), num("1e3")})},
             {"network_interface",
              Value::List(nic, {Value::Object(nic, {{"subnet", Value::String("s-1")},
                                                    {"security_groups", Value::Set(Type::String(), {Value::String("sg")})},
                                                    {"ip", Value::Object(ip, {{"addr", Value::String("10.0.0.1")},
                                                                              {"prefix", num("24")}})}}),
                               Value::Object(nic, {{"subnet", Value::Null(Type::String())}})})},
             {"disks", Value::Set(disk, {Value::Object(disk, {{"size", num("10")}, {"kind", Value::String("ssd")}}),
                                         Value::Object(disk, {{"size", num("20")}})})},
             {"labels", Value::Map(label, {{"k", Value::Object(label, {{"v", Value::String("w")}})}})},
             {"opt", Value::Object(a.at("opt"), {{"a", Value::String("x")}})},
         });
}

// Turns hex text into bytes. Digits must come in pairs, with spaces allowed between pairs but not
// inside one, because the second digit is read without a check. For example, "0a FF" gives the
// bytes 10 and 255.
inline std::string Unhex(std::string_view hex) {
  // Setting bit 0x20 lowers an upper-case letter, so F and f both give 'f' - 'a' + 10 = 15.
  auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  std::string out;
  for (size_t i = 0; i < hex.size(); ++i) {
    if (hex[i] == ' ') continue;
    out.push_back(static_cast<char>(nibble(hex[i]) * 16 + nibble(hex[i + 1])));
    // Together with the loop's own increment this moves past both digits of the pair.
    ++i;
  }
  return out;
}

// Writes bytes as lower-case pairs separated by single spaces, a form that Unhex turns back into
// the same bytes.
inline std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i) out.push_back(' ');
    // char may be signed, and a byte such as 0xc3 would then be negative and index outside kDigits
    // after the shift.
    auto b = static_cast<unsigned char>(bytes[i]);
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 0xf]);
  }
  return out;
}

}  // namespace tf::tftypes::testing

#endif  // VELMORA_FRAMEWORK_TFTYPES_TESTING_TYPES_H_

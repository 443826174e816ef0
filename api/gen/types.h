// Value types of the API's records that the standard library has no exact
// counterpart for: nullable lists and maps, enumerations over text or a
// 64-bit integer, RFC 3339 timestamps that keep their offset, e-mail
// addresses, Base64 bytes and file values for text bodies.
//
// All are plain values: copyable, no shared state, safe to use from several
// threads as long as one object is not written while it is read.
#ifndef VELMORA_API_GEN_TYPES_H_
#define VELMORA_API_GEN_TYPES_H_

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.h"
#include "base/timefmt.h"

namespace gen {

// A list that knows whether it was ever given a value. A default-constructed
// List is "never set" and a required list in that state is written as JSON
// null; one built from a vector or an initializer list (also an empty one)
// is set and is written as an array. Adding elements makes it non-empty and
// so written as an array; Empty() makes a set list with no elements.
template <typename T>
class List : public std::vector<T> {
 public:
  List() = default;
  List(std::vector<T> items) : std::vector<T>(std::move(items)), set_(true) {}  // NOLINT
  List(std::initializer_list<T> items) : std::vector<T>(items), set_(true) {}
  static List Empty() { return List(std::vector<T>{}); }

  // True when the list was never given a value and holds no elements.
  bool IsNull() const { return !set_ && this->empty(); }
  void MarkSet() { set_ = true; }

  bool operator==(const List& other) const {
    return static_cast<const std::vector<T>&>(*this) == static_cast<const std::vector<T>&>(other);
  }

 private:
  bool set_ = false;
};

// A map from text keys, iterated (and written) in ascending key order, with
// the same "never set" state as List.
template <typename V>
class Map : public std::map<std::string, V, std::less<>> {
 public:
  using Base = std::map<std::string, V, std::less<>>;
  Map() = default;
  Map(Base entries) : Base(std::move(entries)), set_(true) {}  // NOLINT
  Map(std::initializer_list<typename Base::value_type> entries) : Base(entries), set_(true) {}
  static Map Empty() { return Map(Base{}); }

  bool IsNull() const { return !set_ && this->empty(); }
  void MarkSet() { set_ = true; }

  bool operator==(const Map& other) const {
    return static_cast<const Base&>(*this) == static_cast<const Base&>(other);
  }

 private:
  bool set_ = false;
};

// Base of every enumeration over text. The value may be any text; only the
// generated Valid() of the enumeration tells whether it is one of the
// allowed values. Written and read as a plain JSON string.
struct StringEnum {
  std::string value;

  StringEnum() = default;
  StringEnum(std::string v) : value(std::move(v)) {}        // NOLINT
  StringEnum(std::string_view v) : value(v) {}              // NOLINT
  StringEnum(const char* v) : value(v) {}                   // NOLINT
  const std::string& Value() const { return value; }
  bool operator==(const StringEnum& other) const = default;
};

// Base of the enumeration over a 64-bit integer; written as a JSON number.
struct Int64Enum {
  std::int64_t value = 0;

  Int64Enum() = default;
  Int64Enum(std::int64_t v) : value(v) {}  // NOLINT
  std::int64_t Value() const { return value; }
  bool operator==(const Int64Enum& other) const = default;
};

// A point in time as the API writes it: an instant plus the UTC offset it was
// written with. The zero value is 0001-01-01T00:00:00Z.
struct Time {
  std::chrono::sys_seconds seconds = std::chrono::sys_days(std::chrono::year(1) / 1 / 1);
  std::uint32_t nanos = 0;     // 0 .. 999999999
  std::int32_t offset = 0;     // seconds east of UTC

  static Time FromSysTime(base::SysTime t);
  // The instant; times outside the range of SysTime (about 1678..2262) are clamped.
  base::SysTime ToSysTime() const;
  // Same instant (offsets may differ).
  bool SameInstant(const Time& other) const { return seconds == other.seconds && nanos == other.nanos; }
  bool operator==(const Time& other) const = default;
};

// RFC 3339: up to nine fraction digits, trailing zeros dropped, no fraction
// when it is zero, "Z" for offset 0 and "+hh:mm"/"-hh:mm" otherwise.
std::string FormatTime(const Time& t);
// Parses "YYYY-MM-DDTHH:MM:SS[.fraction](Z|+hh:mm|-hh:mm)".
base::Result<Time> ParseTime(std::string_view text);

// An e-mail address. Encoding and decoding parse the text as one RFC 5322
// address ("a@b.example" or "Name <a@b.example>") and keep the bare address.
struct Email {
  std::string value;

  Email() = default;
  Email(std::string v) : value(std::move(v)) {}  // NOLINT
  Email(const char* v) : value(v) {}             // NOLINT
  bool operator==(const Email& other) const = default;
};

// The error text of an e-mail address that does not parse.
inline constexpr std::string_view kEmailError = "email: failed to pass regex validation";
// The bare address of one RFC 5322 address, or the error above.
base::Result<std::string> ParseEmailAddress(std::string_view text);

// Bytes, written as standard padded Base64, with the same "never set" state
// as List: a default-constructed Bytes holding no data is never set and a
// required one in that state is written as JSON null; one built from a
// string (also an empty one), given data, or read from JSON text is set and
// is written as its Base64 text ("" when empty).
struct Bytes {
  std::string data;

  Bytes() = default;
  explicit Bytes(std::string d) : data(std::move(d)), set_(true) {}
  static Bytes Empty() { return Bytes(std::string()); }

  // True when the bytes were never given a value and hold nothing.
  bool IsNull() const { return !set_ && data.empty(); }
  void MarkSet() { set_ = true; }

  bool operator==(const Bytes& other) const { return data == other.data; }

 private:
  bool set_ = false;
};

std::string EncodeBase64(std::string_view data);
base::Result<std::string> DecodeBase64(std::string_view text);

// The body of a text-body call: the content is sent; the name is not.
struct File {
  std::string content;
  std::string filename;
};

}  // namespace gen

#endif  // VELMORA_API_GEN_TYPES_H_

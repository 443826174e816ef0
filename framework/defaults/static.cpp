/*
 * Builds default values by handing plain C++ values to the tftypes::Value factories. Collections
 * with a type chosen by the caller go through the Make functions and return a Result, while the
 * string collections fix the type themselves and return a plain value.
 */
#include "framework/defaults/static.h"

namespace tf::defaults {

tftypes::Value StaticString(std::string value) { return tftypes::Value::String(std::move(value)); }
tftypes::Value StaticBool(bool value) { return tftypes::Value::Bool(value); }
tftypes::Value StaticInt64(int64_t value) {
  return tftypes::Value::Number(tftypes::Number::FromInt64(value));
}
tftypes::Value StaticFloat64(double value) {
  return tftypes::Value::Number(tftypes::Number::FromDouble(value));
}
tftypes::Value StaticNumber(tftypes::Number value) { return tftypes::Value::Number(std::move(value)); }

// The mismatch comes back in the Result, so the caller has to look at it before taking the value
// out.
base::Result<tftypes::Value> StaticList(tftypes::Type element, std::vector<tftypes::Value> elements) {
  return tftypes::Value::MakeList(std::move(element), std::move(elements));
}
base::Result<tftypes::Value> StaticSet(tftypes::Type element, std::vector<tftypes::Value> elements) {
  return tftypes::Value::MakeSet(std::move(element), std::move(elements));
}
base::Result<tftypes::Value> StaticMap(tftypes::Type element,
                                       std::map<std::string, tftypes::Value> elements) {
  return tftypes::Value::MakeMap(std::move(element), std::move(elements));
}
base::Result<tftypes::Value> StaticObject(tftypes::Type object_type,
                                          std::map<std::string, tftypes::Value> attributes) {
  return tftypes::Value::MakeObject(std::move(object_type), std::move(attributes));
}

namespace {
// Keeps order and duplicates: {"b", "a", "b"} gives three values here, and merging the two equal
// ones is left to the set built from them.
std::vector<tftypes::Value> Strings(std::vector<std::string> values) {
  std::vector<tftypes::Value> out;
  out.reserve(values.size());
  for (auto& v : values) out.push_back(tftypes::Value::String(std::move(v)));
  return out;
}
}  // namespace

tftypes::Value StaticStringList(std::vector<std::string> values) {
  return tftypes::Value::List(tftypes::Type::String(), Strings(std::move(values)));
}
tftypes::Value StaticStringSet(std::vector<std::string> values) {
  return tftypes::Value::Set(tftypes::Type::String(), Strings(std::move(values)));
}
tftypes::Value StaticStringMap(std::map<std::string, std::string> values) {
  std::map<std::string, tftypes::Value> out;
  // Map keys are const, so each key is copied; only the strings they lead to can be moved.
  for (auto& [k, v] : values) out.emplace(k, tftypes::Value::String(std::move(v)));
  return tftypes::Value::Map(tftypes::Type::String(), std::move(out));
}

}  // namespace tf::defaults

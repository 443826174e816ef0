// Static defaults: the wire values that go into schema::Options::default_value,
// planned where the configuration leaves a computed attribute null.
//
//   schema::BoolAttribute({.optional = true, .computed = true,
//                          .default_value = defaults::StaticBool(true)})
#ifndef VELMORA_FRAMEWORK_DEFAULTS_STATIC_H_
#define VELMORA_FRAMEWORK_DEFAULTS_STATIC_H_

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/error.h"
#include "framework/tftypes/type.h"
#include "framework/tftypes/value.h"

namespace tf::defaults {

tftypes::Value StaticString(std::string value);
tftypes::Value StaticBool(bool value);
tftypes::Value StaticInt64(int64_t value);
// Keeps the double exactly (it is sent as a float64).
tftypes::Value StaticFloat64(double value);
tftypes::Value StaticNumber(tftypes::Number value);

// Collections and objects check their elements against the given types:
// an element of another type is an error, never a silently wrong default.
base::Result<tftypes::Value> StaticList(tftypes::Type element, std::vector<tftypes::Value> elements);
base::Result<tftypes::Value> StaticSet(tftypes::Type element, std::vector<tftypes::Value> elements);
base::Result<tftypes::Value> StaticMap(tftypes::Type element,
                                       std::map<std::string, tftypes::Value> elements);
// Attributes the object type has but `attributes` lacks are null.
base::Result<tftypes::Value> StaticObject(tftypes::Type object_type,
                                          std::map<std::string, tftypes::Value> attributes);

// Convenience for the common collections of strings.
tftypes::Value StaticStringList(std::vector<std::string> values);
tftypes::Value StaticStringSet(std::vector<std::string> values);
tftypes::Value StaticStringMap(std::map<std::string, std::string> values);

}  // namespace tf::defaults

#endif  // VELMORA_FRAMEWORK_DEFAULTS_STATIC_H_

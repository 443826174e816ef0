// The model mechanism: reading wire values into C++ targets and writing
// them back, guided by the framework type of the place they come from.
//
// A target is one of:
//   - a framework value class (StringValue, ListValue, a custom object
//     value such as a generated pair's value), or AnyValue: made by the
//     place's type (ValueFromTerraform); when that gives another class, by
//     the target class's own type. A plain ObjectValue target also takes a
//     custom object value through its ToObjectValue;
//   - tftypes::Value, taken as it is;
//   - std::string, bool, an integer or a floating-point type: the value must
//     be known and not null;
//   - std::optional<T>: null is nullopt;
//   - std::vector<T> (list or set; null reads as empty, an empty vector
//     writes as an empty collection) and std::map<std::string, T> (map);
//   - a model: a struct with a field table naming one field per attribute,
//       struct InstanceModel {
//         types::StringValue Name;
//         std::vector<DiskModel> Disks;
//         static constexpr auto kFields = std::tuple{
//             types::Field{"name", &InstanceModel::Name},
//             types::Field{"disks", &InstanceModel::Disks}};
//       };
//     Its fields and the object's attributes must match one for one; a null
//     object needs std::optional<Model>.
// Anything that does not fit adds a "Value Conversion Error" diagnostic at
// the offending path (which is relative to where the conversion started)
// and leaves that part of the target as it was.
#ifndef VELMORA_FRAMEWORK_TYPES_REFLECT_H_
#define VELMORA_FRAMEWORK_TYPES_REFLECT_H_

#include <concepts>
#include <limits>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/diag/diagnostics.h"
#include "framework/types/attr.h"
#include "framework/types/collection.h"
#include "framework/types/object.h"

namespace tf::types {

// One entry of a model's field table: the attribute name and the member
// that holds it.
template <typename M, typename T>
struct Field {
  std::string_view name;
  T M::*member;
};

template <typename T>
concept Model = requires { std::tuple_size<std::remove_cvref_t<decltype(T::kFields)>>::value; };

namespace internal {

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <typename T>
struct IsStringMap : std::false_type {};
template <typename T, typename C, typename A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

template <typename T>
concept Plain = std::same_as<T, std::string> || std::same_as<T, bool> || std::integral<T> ||
                std::floating_point<T>;

// Adds the "Value Conversion Error" diagnostic (at `path` unless it is the root).
void ConversionError(const tftypes::AttributePath& path, std::string_view problem,
                     diag::Diagnostics& diags);
// Checks that a wire value fits the place's wire type.
bool CheckFits(const tftypes::Value& v, const AnyType& type, std::string_view what,
               const tftypes::AttributePath& path, diag::Diagnostics& diags);
// Null/unknown refusal for targets that cannot hold them; true when `v` is known and not null.
bool RequireKnown(const tftypes::Value& v, std::string_view target, const tftypes::AttributePath& path,
                  diag::Diagnostics& diags);
// Field names against object attribute names; true when they match.
bool CheckModelFields(const std::vector<std::string_view>& fields, const tftypes::Type& object,
                      const tftypes::AttributePath& path, diag::Diagnostics& diags);
void ReadString(const tftypes::Value& v, const tftypes::AttributePath& path, std::string& out,
                diag::Diagnostics& diags);
void ReadBool(const tftypes::Value& v, const tftypes::AttributePath& path, bool& out,
              diag::Diagnostics& diags);
std::optional<int64_t> ReadInteger(const tftypes::Value& v, int64_t min, uint64_t max,
                                   const tftypes::AttributePath& path, diag::Diagnostics& diags);
void ReadDouble(const tftypes::Value& v, const tftypes::AttributePath& path, double& out,
                diag::Diagnostics& diags);
// The framework value for a target class: the place's type first, then the
// target's own type. Adds a diagnostic and returns empty when neither gives
// a value of class `target_name` (checked by `accept`).
AnyValue ReadFramework(const tftypes::Value& v, const AnyType& type, const AnyType& own_type,
                       std::string_view target_name, bool (*accept)(const AnyValue&),
                       const tftypes::AttributePath& path, diag::Diagnostics& diags);

template <Model M>
std::vector<std::string_view> FieldNames() {
  std::vector<std::string_view> names;
  std::apply([&](const auto&... f) { (names.push_back(f.name), ...); }, M::kFields);
  return names;
}

template <typename T>
constexpr bool kAlwaysFalse = false;

}  // namespace internal

template <typename T>
void ReadValue(const tftypes::Value& v, const AnyType& type, const tftypes::AttributePath& path,
               T& out, diag::Diagnostics& diags);
template <typename T>
std::optional<tftypes::Value> WriteValue(const T& in, const AnyType& type,
                                         const tftypes::AttributePath& path, diag::Diagnostics& diags);

// Reads `v`, a wire value of `type`, into `out`.
template <typename T>
void ReadValue(const tftypes::Value& v, const AnyType& type, const tftypes::AttributePath& path,
               T& out, diag::Diagnostics& diags) {
  if constexpr (std::same_as<T, tftypes::Value>) {
    out = v;
  } else if constexpr (std::same_as<T, AnyValue>) {
    auto r = type.ValueFromTerraform(v);
    if (!r) return internal::ConversionError(path, r.error().Text(), diags);
    out = std::move(*r);
  } else if constexpr (std::derived_from<T, AttrValue>) {
    constexpr auto accept = [](const AnyValue& a) {
      if constexpr (std::same_as<T, ObjectValue>) {
        if (a.template As<ObjectValuable>() != nullptr) return true;
      }
      return a.template As<T>() != nullptr;
    };
    AnyValue got = internal::ReadFramework(v, type, T().Type(), T().TypeName(), +accept, path, diags);
    if (got.empty()) return;
    if (const T* p = got.template As<T>()) {
      out = *p;
    } else if constexpr (std::same_as<T, ObjectValue>) {
      out = got.template As<ObjectValuable>()->ToObjectValue(diags);
    }
  } else if constexpr (internal::IsOptional<T>::value) {
    if (v.IsNull()) {
      out.reset();
      return;
    }
    typename T::value_type inner{};
    if (out) inner = *out;
    diag::Diagnostics local;
    ReadValue(v, type, path, inner, local);
    if (!local.HasError()) out = std::move(inner);
    diags.Append(local);
  } else if constexpr (std::same_as<T, std::string>) {
    internal::ReadString(v, path, out, diags);
  } else if constexpr (std::same_as<T, bool>) {
    internal::ReadBool(v, path, out, diags);
  } else if constexpr (std::integral<T>) {
    auto i = internal::ReadInteger(v, static_cast<int64_t>(std::numeric_limits<T>::min()),
                                   static_cast<uint64_t>(std::numeric_limits<T>::max()), path, diags);
    if (i) out = static_cast<T>(*i);
  } else if constexpr (std::floating_point<T>) {
    double d = 0;
    internal::ReadDouble(v, path, d, diags);
    out = static_cast<T>(d);
  } else if constexpr (internal::IsVector<T>::value) {
    if (v.IsUnknown()) {
      internal::RequireKnown(v, "a std::vector", path, diags);
      return;
    }
    out.clear();
    if (v.IsNull()) return;
    auto kind = v.type().kind();
    if (kind != tftypes::Type::Kind::List && kind != tftypes::Type::Kind::Set) {
      return internal::ConversionError(
          path, "cannot read a " + v.type().FriendlyName() + " into a std::vector", diags);
    }
    bool set = kind == tftypes::Type::Kind::Set;
    const auto& elements = v.Elements();
    for (size_t i = 0; i < elements.size(); ++i) {
      tftypes::PathStep step = set ? tftypes::PathStep(tftypes::ElementKeyValue{elements[i]})
                                   : tftypes::PathStep(tftypes::ElementKeyInt{static_cast<int64_t>(i)});
      AnyType element = type.StepType(step).value_or(AnyType());
      tftypes::AttributePath child = path;
      child.Push(step);
      ReadValue(elements[i], element, child, out.emplace_back(), diags);
    }
  } else if constexpr (internal::IsStringMap<T>::value) {
    if (v.IsUnknown()) {
      internal::RequireKnown(v, "a std::map", path, diags);
      return;
    }
    out.clear();
    if (v.IsNull()) return;
    if (v.type().kind() != tftypes::Type::Kind::Map) {
      return internal::ConversionError(
          path, "cannot read a " + v.type().FriendlyName() + " into a std::map", diags);
    }
    for (const auto& [key, e] : v.MapElements()) {
      tftypes::PathStep step = tftypes::ElementKeyString{key};
      AnyType element = type.StepType(step).value_or(AnyType());
      ReadValue(e, element, path.WithElementKeyString(key), out[key], diags);
    }
  } else if constexpr (Model<T>) {
    if (!internal::RequireKnown(v, "a model struct (use std::optional of it for a null object)",
                                path, diags)) {
      return;
    }
    if (v.type().kind() != tftypes::Type::Kind::Object) {
      return internal::ConversionError(
          path, "cannot read a " + v.type().FriendlyName() + " into a model struct", diags);
    }
    if (!internal::CheckModelFields(internal::FieldNames<T>(), v.type(), path, diags)) return;
    std::apply(
        [&](const auto&... f) {
          (ReadValue(v.Attribute(f.name),
                     type.StepType(tftypes::AttributeName{std::string(f.name)}).value_or(AnyType()),
                     path.WithAttributeName(std::string(f.name)), out.*(f.member), diags),
           ...);
        },
        T::kFields);
  } else {
    static_assert(internal::kAlwaysFalse<T>, "ReadValue: unsupported target type");
  }
}

// The wire value of `in` at a place of `type`; nullopt (with diagnostics)
// when it does not fit.
template <typename T>
std::optional<tftypes::Value> WriteValue(const T& in, const AnyType& type,
                                         const tftypes::AttributePath& path, diag::Diagnostics& diags) {
  tftypes::Type want = type.TerraformType();
  auto fits = [&](tftypes::Value v, std::string_view what) -> std::optional<tftypes::Value> {
    // A null or unknown of no particular type (an empty AnyValue) takes the place's type.
    if (v.type().IsDynamic() && !want.IsDynamic()) {
      if (v.IsNull()) return tftypes::Value::Null(want);
      if (v.IsUnknown()) return tftypes::Value::Unknown(want);
    }
    if (!internal::CheckFits(v, type, what, path, diags)) return std::nullopt;
    return v;
  };
  if constexpr (std::same_as<T, tftypes::Value>) {
    return fits(in, "tftypes::Value");
  } else if constexpr (std::same_as<T, AnyValue> || std::derived_from<T, AttrValue>) {
    auto wire = in.ToTerraformValue();
    if (!wire) {
      internal::ConversionError(path, wire.error().Text(), diags);
      return std::nullopt;
    }
    return fits(std::move(*wire), in.TypeName());
  } else if constexpr (internal::IsOptional<T>::value) {
    if (!in) return tftypes::Value::Null(want);
    return WriteValue(*in, type, path, diags);
  } else if constexpr (std::same_as<T, std::string>) {
    return fits(tftypes::Value::String(in), "std::string");
  } else if constexpr (std::same_as<T, bool>) {
    return fits(tftypes::Value::Bool(in), "bool");
  } else if constexpr (std::integral<T>) {
    if constexpr (std::is_signed_v<T>) {
      return fits(tftypes::Value::Number(tftypes::Number::FromInt64(in)), "integer");
    } else {
      return fits(tftypes::Value::Number(tftypes::Number::FromUint64(in)), "integer");
    }
  } else if constexpr (std::floating_point<T>) {
    return fits(tftypes::Value::Number(tftypes::Number::FromDouble(static_cast<double>(in))), "double");
  } else if constexpr (internal::IsVector<T>::value) {
    auto kind = want.kind();
    if (kind != tftypes::Type::Kind::List && kind != tftypes::Type::Kind::Set) {
      internal::ConversionError(path, "cannot write a std::vector where the schema has " + type.String(),
                                diags);
      return std::nullopt;
    }
    bool set = kind == tftypes::Type::Kind::Set;
    AnyType element = type.StepType(set ? tftypes::PathStep(tftypes::ElementKeyValue{})
                                        : tftypes::PathStep(tftypes::ElementKeyInt{0}))
                          .value_or(AnyType());
    std::vector<tftypes::Value> wire;
    bool ok = true;
    for (size_t i = 0; i < in.size(); ++i) {
      auto e = WriteValue(in[i], element,
                          set ? path : path.WithElementKeyInt(static_cast<int64_t>(i)), diags);
      if (!e) {
        ok = false;
        continue;
      }
      wire.push_back(std::move(*e));
    }
    if (!ok) return std::nullopt;
    auto made = set ? tftypes::Value::MakeSet(want.ElementType(), std::move(wire))
                    : tftypes::Value::MakeList(want.ElementType(), std::move(wire));
    if (!made) {
      internal::ConversionError(path, made.error().Text(), diags);
      return std::nullopt;
    }
    return std::move(*made);
  } else if constexpr (internal::IsStringMap<T>::value) {
    if (want.kind() != tftypes::Type::Kind::Map) {
      internal::ConversionError(path, "cannot write a std::map where the schema has " + type.String(),
                                diags);
      return std::nullopt;
    }
    AnyType element = type.StepType(tftypes::ElementKeyString{}).value_or(AnyType());
    std::map<std::string, tftypes::Value> wire;
    bool ok = true;
    for (const auto& [key, e] : in) {
      auto w = WriteValue(e, element, path.WithElementKeyString(key), diags);
      if (!w) {
        ok = false;
        continue;
      }
      wire.emplace(key, std::move(*w));
    }
    if (!ok) return std::nullopt;
    auto made = tftypes::Value::MakeMap(want.ElementType(), std::move(wire));
    if (!made) {
      internal::ConversionError(path, made.error().Text(), diags);
      return std::nullopt;
    }
    return std::move(*made);
  } else if constexpr (Model<T>) {
    if (want.kind() != tftypes::Type::Kind::Object) {
      internal::ConversionError(path, "cannot write a model struct where the schema has " + type.String(),
                                diags);
      return std::nullopt;
    }
    if (!internal::CheckModelFields(internal::FieldNames<T>(), want, path, diags)) return std::nullopt;
    std::map<std::string, tftypes::Value> wire;
    bool ok = true;
    std::apply(
        [&](const auto&... f) {
          (
              [&] {
                std::string name(f.name);
                auto w = WriteValue(in.*(f.member),
                                    type.StepType(tftypes::AttributeName{name}).value_or(AnyType()),
                                    path.WithAttributeName(name), diags);
                if (w) {
                  wire.emplace(std::move(name), std::move(*w));
                } else {
                  ok = false;
                }
              }(),
              ...);
        },
        T::kFields);
    if (!ok) return std::nullopt;
    auto made = tftypes::Value::MakeObject(want, std::move(wire));
    if (!made) {
      internal::ConversionError(path, made.error().Text(), diags);
      return std::nullopt;
    }
    return std::move(*made);
  } else {
    static_assert(internal::kAlwaysFalse<T>, "WriteValue: unsupported source type");
  }
}

template <typename T>
diag::Diagnostics ListValue::ElementsAs(std::vector<T>& out) const {
  diag::Diagnostics diags;
  out.clear();
  for (size_t i = 0; i < elements_.size(); ++i) {
    tftypes::AttributePath path = tftypes::AttributePath().WithElementKeyInt(static_cast<int64_t>(i));
    auto wire = elements_[i].ToTerraformValue();
    if (!wire) {
      internal::ConversionError(path, wire.error().Text(), diags);
      continue;
    }
    ReadValue(*wire, element_, path, out.emplace_back(), diags);
  }
  return diags;
}

template <typename T>
diag::Diagnostics SetValue::ElementsAs(std::vector<T>& out) const {
  diag::Diagnostics diags;
  out.clear();
  for (const auto& e : elements_) {
    auto wire = e.ToTerraformValue();
    if (!wire) {
      internal::ConversionError({}, wire.error().Text(), diags);
      continue;
    }
    ReadValue(*wire, element_, tftypes::AttributePath().WithElementKeyValue(*wire), out.emplace_back(),
              diags);
  }
  return diags;
}

template <typename T>
diag::Diagnostics MapValue::ElementsAs(std::map<std::string, T>& out) const {
  diag::Diagnostics diags;
  out.clear();
  for (const auto& [key, e] : elements_) {
    tftypes::AttributePath path = tftypes::AttributePath().WithElementKeyString(key);
    auto wire = e.ToTerraformValue();
    if (!wire) {
      internal::ConversionError(path, wire.error().Text(), diags);
      continue;
    }
    ReadValue(*wire, element_, path, out[key], diags);
  }
  return diags;
}

// Reads a framework object (or any object-valued framework value) into a
// model or other target.
template <typename T>
diag::Diagnostics ObjectAs(const AttrValue& object, T& out) {
  diag::Diagnostics diags;
  auto wire = object.ToTerraformValue();
  if (!wire) {
    internal::ConversionError({}, wire.error().Text(), diags);
    return diags;
  }
  ReadValue(*wire, object.Type(), {}, out, diags);
  return diags;
}

}  // namespace tf::types

#endif  // VELMORA_FRAMEWORK_TYPES_REFLECT_H_

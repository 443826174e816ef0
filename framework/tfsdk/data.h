// The configuration, plan and state that resources and data sources read
// and write: one value of the schema's object type, with access by path.
#ifndef VELMORA_FRAMEWORK_TFSDK_DATA_H_
#define VELMORA_FRAMEWORK_TFSDK_DATA_H_

#include <concepts>
#include <map>
#include <optional>
#include <string>
#include <type_traits>

#include "base/error.h"
#include "framework/diag/diagnostics.h"
#include "framework/schema/schema.h"
#include "framework/tfsdk/framework_type.h"
#include "framework/tftypes/path.h"
#include "framework/tftypes/value.h"
#include "framework/types/reflect.h"

namespace tf::tfsdk {

// A model's field table entry (see types/reflect.h).
using types::Field;

class Data {
 public:
  // `schema` must outlive this object.
  Data(const schema::Schema* schema, tftypes::Value raw)
      : schema_(schema), raw_(std::move(raw)) {}

  const schema::Schema& Schema() const { return *schema_; }
  const tftypes::Value& Raw() const { return raw_; }
  void SetRaw(tftypes::Value raw) { raw_ = std::move(raw); }
  bool IsNull() const { return raw_.IsNull(); }

  // The value at `path`; a path through a null or unknown parent gives a
  // null or unknown value of the attribute's type.
  base::Result<tftypes::Value> GetAttribute(const tftypes::AttributePath& path) const;
  // Sets one attribute, creating null parents as empty objects on the way.
  // A value of the wrong type is an error diagnostic at the path.
  diag::Diagnostics SetAttribute(const tftypes::AttributePath& path, tftypes::Value value);

  // The whole value read into a model (or any target of types/reflect.h),
  // each attribute with its schema's framework type. A model that does not
  // fit the schema (a field without attribute, an attribute without field,
  // a field of the wrong class) gives error diagnostics.
  template <typename T>
  diag::Diagnostics Get(T& target) const {
    diag::Diagnostics diags;
    types::ReadValue(raw_, SchemaType(*schema_), {}, target, diags);
    return diags;
  }
  // Replaces the whole value with `source`; on an error nothing changes.
  template <typename T>
  diag::Diagnostics Set(const T& source) {
    diag::Diagnostics diags;
    auto v = types::WriteValue(source, SchemaType(*schema_), {}, diags);
    if (v && !diags.HasError()) raw_ = std::move(*v);
    return diags;
  }
  // One attribute (or element) read into a typed target.
  template <typename T>
    requires(!std::same_as<std::remove_cvref_t<T>, tftypes::Value>)
  diag::Diagnostics GetAttribute(const tftypes::AttributePath& path, T& target) const {
    diag::Diagnostics diags;
    auto v = GetAttribute(path);
    if (!v) {
      diags.AddAttributeError(path, "Value Conversion Error", v.error().Text());
      return diags;
    }
    types::ReadValue(*v, TypeAtPath(SchemaType(*schema_), path), path, target, diags);
    return diags;
  }
  // One attribute (or element) set from a typed value.
  template <typename T>
    requires(!std::same_as<std::remove_cvref_t<T>, tftypes::Value>)
  diag::Diagnostics SetAttribute(const tftypes::AttributePath& path, const T& value) {
    diag::Diagnostics diags;
    auto v = types::WriteValue(value, TypeAtPath(SchemaType(*schema_), path), path, diags);
    if (!v || diags.HasError()) return diags;
    diags.Append(SetAttribute(path, std::move(*v)));
    return diags;
  }

 protected:
  const schema::Schema* schema_;
  tftypes::Value raw_;
};

class Config : public Data {
 public:
  using Data::Data;
};

class Plan : public Data {
 public:
  using Data::Data;
};

class State : public Data {
 public:
  using Data::Data;
  // Marks the resource as gone: the state becomes null.
  void RemoveResource();
};

// Provider-owned bytes stored with the state: a JSON object of keys to JSON
// documents. Unreadable stored data is dropped with a warning.
class PrivateState {
 public:
  static PrivateState FromBytes(std::string_view bytes, diag::Diagnostics& diags);
  std::string ToBytes() const;

  // The JSON document under `key`, if any.
  std::optional<std::string> GetKey(const std::string& key) const;
  // Sets `key` to a JSON document; an empty value removes the key.
  diag::Diagnostics SetKey(const std::string& key, std::string json);
  bool empty() const { return entries_.empty(); }

 private:
  std::map<std::string, std::string> entries_;
};

}  // namespace tf::tfsdk

#endif  // VELMORA_FRAMEWORK_TFSDK_DATA_H_

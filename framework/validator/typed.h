// Typed bases for attribute validators, and the framework's standard
// diagnostics for a value that fails a check.
//
// A typed base converts the configured value into the framework value of
// its kind and hands it to the subclass, whatever its state (null and
// unknown included). A value of another kind is a fault in the schema and
// gives the error "Invalid Validator for Attribute".
#ifndef VELMORA_FRAMEWORK_VALIDATOR_TYPED_H_
#define VELMORA_FRAMEWORK_VALIDATOR_TYPED_H_

#include <string>
#include <string_view>

#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "framework/validator/validator.h"

namespace tf::validator {

// "Attribute <path> <description>, got: <value>" under the three summaries
// the standard validators use.
void AddInvalidValue(Response& resp, const tftypes::AttributePath& path, std::string_view description,
                     std::string_view got);        // "Invalid Attribute Value"
void AddInvalidValueLength(Response& resp, const tftypes::AttributePath& path,
                           std::string_view description, std::string_view got);  // "... Length"
void AddInvalidValueMatch(Response& resp, const tftypes::AttributePath& path,
                          std::string_view description, std::string_view got);   // "... Match"

class StringValidator : public Validator {
 public:
  void Validate(const base::Context& ctx, const Request& req, Response& resp) const final;
  virtual void ValidateString(const base::Context& ctx, const Request& req,
                              const types::StringValue& value, Response& resp) const = 0;
};

class Int64Validator : public Validator {
 public:
  void Validate(const base::Context& ctx, const Request& req, Response& resp) const final;
  virtual void ValidateInt64(const base::Context& ctx, const Request& req, const types::Int64Value& value,
                             Response& resp) const = 0;
};

class Float64Validator : public Validator {
 public:
  void Validate(const base::Context& ctx, const Request& req, Response& resp) const final;
  virtual void ValidateFloat64(const base::Context& ctx, const Request& req,
                               const types::Float64Value& value, Response& resp) const = 0;
};

// Elements come as the framework values of their wire types (StringValue,
// NumberValue, ObjectValue, ...).
class ListValidator : public Validator {
 public:
  void Validate(const base::Context& ctx, const Request& req, Response& resp) const final;
  virtual void ValidateList(const base::Context& ctx, const Request& req, const types::ListValue& value,
                            Response& resp) const = 0;
};

class SetValidator : public Validator {
 public:
  void Validate(const base::Context& ctx, const Request& req, Response& resp) const final;
  virtual void ValidateSet(const base::Context& ctx, const Request& req, const types::SetValue& value,
                           Response& resp) const = 0;
};

class MapValidator : public Validator {
 public:
  void Validate(const base::Context& ctx, const Request& req, Response& resp) const final;
  virtual void ValidateMap(const base::Context& ctx, const Request& req, const types::MapValue& value,
                           Response& resp) const = 0;
};

}  // namespace tf::validator

#endif  // VELMORA_FRAMEWORK_VALIDATOR_TYPED_H_

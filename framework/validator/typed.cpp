/*
 * Sits between the untyped Validate call and the typed checks: each base converts the configured
 * value and calls its subclass's hook only if that succeeds. Otherwise one error is added and the
 * hook does not run. The scalar bases name their framework type outright, while the list, set and
 * map bases derive it from the value after checking its kind.
 */
#include "framework/validator/typed.h"

#include <fmt/format.h>

#include "framework/types/wire_type.h"

namespace tf::validator {
namespace {

// The description must start with the words that follow the path: for prefix_length, "value must
// be at most 5" and 6 it gives "Attribute prefix_length value must be at most 5, got: 6".
void AddDetail(Response& resp, const tftypes::AttributePath& path, std::string_view summary,
               std::string_view description, std::string_view got) {
  resp.diagnostics.AddAttributeError(path, std::string(summary),
                                     fmt::format("Attribute {} {}, got: {}", path.String(), description, got));
}

// Converts the configured value with the framework type `type`; reports a
// value of another kind.
template <typename V>
std::optional<V> Convert(const Request& req, const types::AnyType& type, std::string_view kind,
                         Response& resp) {
  // Two failures lead to the error below: the conversion fails, or it yields something other than
  // a V. The conversion's own error text is not passed on.
  auto converted = type.ValueFromTerraform(req.config_value);
  if (converted) {
    // Returned as a copy, because the pointer must not outlive the local it was taken from.
    if (const V* v = converted->As<V>()) return *v;
  }
  resp.diagnostics.AddAttributeError(
      req.path, "Invalid Validator for Attribute",
      fmt::format("A {} validator is attached to an attribute holding a {}. This is always an error "
                  "in the provider. Please report it to the provider developer.",
                  kind, req.config_value.type().FriendlyName()));
  return std::nullopt;
}

// The collection type of a configured value (its element type from the wire).
types::AnyType WireType(const Request& req) { return types::TypeOfTerraform(req.config_value.type()); }

}  // namespace

void AddInvalidValue(Response& resp, const tftypes::AttributePath& path, std::string_view description,
                     std::string_view got) {
  AddDetail(resp, path, "Invalid Attribute Value", description, got);
}
void AddInvalidValueLength(Response& resp, const tftypes::AttributePath& path,
                           std::string_view description, std::string_view got) {
  AddDetail(resp, path, "Invalid Attribute Value Length", description, got);
}
void AddInvalidValueMatch(Response& resp, const tftypes::AttributePath& path,
                          std::string_view description, std::string_view got) {
  AddDetail(resp, path, "Invalid Attribute Value Match", description, got);
}

void StringValidator::Validate(const base::Context& ctx, const Request& req, Response& resp) const {
  if (auto v = Convert<types::StringValue>(req, types::StringType(), "string", resp)) {
    ValidateString(ctx, req, *v, resp);
  }
}

void Int64Validator::Validate(const base::Context& ctx, const Request& req, Response& resp) const {
  if (auto v = Convert<types::Int64Value>(req, types::Int64Type(), "int64", resp)) {
    ValidateInt64(ctx, req, *v, resp);
  }
}

void Float64Validator::Validate(const base::Context& ctx, const Request& req, Response& resp) const {
  if (auto v = Convert<types::Float64Value>(req, types::Float64Type(), "float64", resp)) {
    ValidateFloat64(ctx, req, *v, resp);
  }
}

void ListValidator::Validate(const base::Context& ctx, const Request& req, Response& resp) const {
  // The kind is tested first because WireType follows the value: for a set it would describe a
  // set, and so could not tell that a list was wanted.
  if (req.config_value.type().kind() == tftypes::Type::Kind::List) {
    if (auto v = Convert<types::ListValue>(req, WireType(req), "list", resp)) ValidateList(ctx, req, *v, resp);
    return;
  }
  // Called for the error it adds; the result is dropped, so ValidateList does not run for a value
  // of another kind.
  Convert<types::ListValue>(req, types::ListType(), "list", resp);
}

void SetValidator::Validate(const base::Context& ctx, const Request& req, Response& resp) const {
  // A list is refused here even if its elements would make a valid set.
  if (req.config_value.type().kind() == tftypes::Type::Kind::Set) {
    if (auto v = Convert<types::SetValue>(req, WireType(req), "set", resp)) ValidateSet(ctx, req, *v, resp);
    return;
  }
  Convert<types::SetValue>(req, types::SetType(), "set", resp);
}

void MapValidator::Validate(const base::Context& ctx, const Request& req, Response& resp) const {
  if (req.config_value.type().kind() == tftypes::Type::Kind::Map) {
    if (auto v = Convert<types::MapValue>(req, WireType(req), "map", resp)) ValidateMap(ctx, req, *v, resp);
    return;
  }
  // As for lists and sets, only the error matters here and the hook stays uncalled.
  Convert<types::MapValue>(req, types::MapType(), "map", resp);
}

}  // namespace tf::validator

/*
 * Does the type-independent work of model conversion for the ReadValue and WriteValue templates:
 * checking wire values and field names, and reading plain values. Failures end in ConversionError,
 * which adds a diagnostic and returns, so one conversion can report several problems. The plain
 * readers refuse unknown and null first, then check the wire kind, and only then touch the
 * content. ReadFramework instead lets up to two framework types try the value. Nothing is kept
 * between calls; results and diagnostics go through the arguments.
 */
#include "framework/types/reflect.h"

#include <fmt/format.h>

#include "base/text.h"

namespace tf::types::internal {

// Puts a fixed preamble before `problem`, so callers pass just the specific sentence.
void ConversionError(const tftypes::AttributePath& path, std::string_view problem,
                     diag::Diagnostics& diags) {
  std::string detail =
      "An unexpected error was encountered while converting a value between the provider's "
      "model and Terraform. This is always an error in the provider. Please report the following "
      "to the provider developer:\n\n";
  detail += problem;
  if (path.IsEmpty()) {
    diags.AddError("Value Conversion Error", std::move(detail));
  } else {
    diags.AddAttributeError(path, "Value Conversion Error", std::move(detail));
  }
}

// WriteValue calls this after giving an untyped null or unknown the place's type. `what` names the
// C++ source in the message, such as "integer" for an int member.
bool CheckFits(const tftypes::Value& v, const AnyType& type, std::string_view what,
               const tftypes::AttributePath& path, diag::Diagnostics& diags) {
  tftypes::Type want = type.TerraformType();
  if (tftypes::Conforms(v.type(), want)) return true;
  ConversionError(path,
                  fmt::format("The model holds a {} of type {} where the schema expects {} ({}).", what,
                              TerraformTypeString(v.type()), type.String(), TerraformTypeString(want)),
                  diags);
  return false;
}

bool RequireKnown(const tftypes::Value& v, std::string_view target, const tftypes::AttributePath& path,
                  diag::Diagnostics& diags) {
  if (v.IsUnknown()) {
    ConversionError(path,
                    fmt::format("Received unknown value, however the target type ({}) cannot handle "
                                "unknown values. Use the corresponding framework value type (such as "
                                "types::StringValue) for values that may be unknown.",
                                target),
                    diags);
    return false;
  }
  // Unlike the unknown case, this message offers std::optional: ReadValue turns null into nullopt
  // but passes an unknown on to the optional's inner type.
  if (v.IsNull()) {
    ConversionError(path,
                    fmt::format("Received null value, however the target type ({}) cannot handle "
                                "null values. Use the corresponding framework value type (such as "
                                "types::StringValue) or std::optional for values that may be null.",
                                target),
                    diags);
    return false;
  }
  return true;
}

// Compares the names in both directions and reports all differences at once. Fields {name, size}
// against attributes {name, disks} give size as missing from the object and disks as missing from
// the struct. `object` must be an object type, which both callers check first. ReadValue calls
// this before reading any field, so a mismatch leaves the model unchanged.
bool CheckModelFields(const std::vector<std::string_view>& fields, const tftypes::Type& object,
                      const tftypes::AttributePath& path, diag::Diagnostics& diags) {
  std::vector<std::string> struct_only;
  std::vector<std::string> object_only;
  for (auto name : fields) {
    if (object.AttributeType(name) == nullptr) struct_only.emplace_back(name);
  }
  for (const auto& [name, type] : object.AttributeTypes()) {
    bool found = false;
    for (auto f : fields) found = found || f == name;
    if (!found) object_only.push_back(name);
  }
  if (struct_only.empty() && object_only.empty()) return true;
  std::string problem = "mismatch between struct and object:";
  if (!struct_only.empty()) {
    problem += " Struct defines fields not found in object: " + base::Join(struct_only, ", ") + ".";
  }
  if (!object_only.empty()) {
    problem += " Object defines fields not found in struct: " + base::Join(object_only, ", ") + ".";
  }
  ConversionError(path, problem, diags);
  return false;
}

namespace {

bool RequireWireKind(const tftypes::Value& v, tftypes::Type::Kind kind, std::string_view target,
                     const tftypes::AttributePath& path, diag::Diagnostics& diags) {
  // Comes before the kind check, so a null or unknown of the wrong kind is reported as null or
  // unknown.
  if (!RequireKnown(v, target, path, diags)) return false;
  if (v.type().kind() == kind) return true;
  ConversionError(path, fmt::format("cannot read a {} into a {}", v.type().FriendlyName(), target), diags);
  return false;
}

}  // namespace

void ReadString(const tftypes::Value& v, const tftypes::AttributePath& path, std::string& out,
                diag::Diagnostics& diags) {
  if (RequireWireKind(v, tftypes::Type::Kind::String, "std::string", path, diags)) out = v.AsString();
}

void ReadBool(const tftypes::Value& v, const tftypes::AttributePath& path, bool& out,
              diag::Diagnostics& diags) {
  if (RequireWireKind(v, tftypes::Type::Kind::Bool, "bool", path, diags)) out = v.AsBool();
}

// The bounds are an int64 minimum and a uint64 maximum so that one function serves signed and
// unsigned targets. For int8_t they are -128 and 127, so 200 fails the upper test and -129 the
// lower one.
std::optional<int64_t> ReadInteger(const tftypes::Value& v, int64_t min, uint64_t max,
                                   const tftypes::AttributePath& path, diag::Diagnostics& diags) {
  if (!RequireWireKind(v, tftypes::Type::Kind::Number, "integer", path, diags)) return std::nullopt;
  const tftypes::Number& n = v.AsNumber();
  auto i = n.ToInt64();
  // `i` is tested before it is dereferenced. The `*i > 0` guard keeps negatives out of the
  // unsigned comparison, where -5 would become 2^64 - 5 and exceed the maximum.
  if (!n.IsInteger() || !i || *i < min || (*i > 0 && static_cast<uint64_t>(*i) > max)) {
    ConversionError(path, fmt::format("Value {} cannot be represented as the target integer type.",
                                      n.ToString()),
                    diags);
    return std::nullopt;
  }
  return i;
}

void ReadDouble(const tftypes::Value& v, const tftypes::AttributePath& path, double& out,
                diag::Diagnostics& diags) {
  // Precision loss is no error here: 0.1 has no exact double and is still accepted.
  if (RequireWireKind(v, tftypes::Type::Kind::Number, "double", path, diags)) {
    out = v.AsNumber().ToDouble();
  }
}

AnyValue ReadFramework(const tftypes::Value& v, const AnyType& type, const AnyType& own_type,
                       std::string_view target_name, bool (*accept)(const AnyValue&),
                       const tftypes::AttributePath& path, diag::Diagnostics& diags) {
  std::string first_error;
  std::string produced;
  // ReadValue passes an empty type when a path step finds none; then only the target's own type is
  // tried.
  if (!type.empty()) {
    auto r = type.ValueFromTerraform(v);
    // `accept` must pass before a value is returned, because ReadValue relies on it when it casts
    // the result to the target class.
    if (r && accept(*r)) return std::move(*r);
    if (r) {
      produced = r->TypeName();
    } else {
      first_error = r.error().Text();
    }
  }
  // Example: a NumberValue target at an Int64Type place. The place's type makes an Int64Value,
  // which is refused, and NumberType then reads the same wire number.
  auto own = own_type.ValueFromTerraform(v);
  if (own && accept(*own)) return std::move(*own);
  std::string problem;
  // The place's type has priority in the report: its own error first, then the class it produced.
  // The target type's result is described only when the place had no type to try.
  if (!first_error.empty()) {
    problem = first_error;
  } else if (!produced.empty()) {
    problem = fmt::format("The schema's type {} produces a {}, which the model's {} cannot hold.",
                          type.String(), produced, target_name);
  } else {
    problem = fmt::format("Cannot read the value into a {}: {}", target_name,
                          own ? "it converts to " + own->TypeName() : own.error().Text());
  }
  ConversionError(path, problem, diags);
  return AnyValue();
}

}  // namespace tf::types::internal

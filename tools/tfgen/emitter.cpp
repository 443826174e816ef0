/*
 * Turns one loaded Resource into the text of its generated C++ files, keyed by file name. Emit
 * writes the header and the source, then adds the API, data source, unit and form files that
 * apply. Header and source are built from the same pairs and attributes: the header declares a
 * type class and a value class per nested object plus the model, and the source defines them along
 * with the schema function. Names supplies qualified class names, ShapeOf and MemberType choose
 * the framework types, and the helpers append their lines to one Out that is taken at the end.
 */
#include "tools/tfgen/emitter.h"

#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "tools/tfgen/api_emitter.h"
#include "tools/tfgen/datasource_emitter.h"
#include "tools/tfgen/forms.h"
#include "tools/tfgen/naming.h"
#include "tools/tfgen/rules.h"
#include "tools/tfgen/unit_emitter.h"

namespace tfgen {
namespace {

// The generated code names its own classes with the namespace in front, so
// that a field spelled like a class (a member `health_check_value` next to
// the pair HealthCheckValue) never hides it.
class Names {
 public:
  // Keeps a reference to `r`, so the resource has to outlive the object. The namespace is the
  // module's name.
  explicit Names(const Resource& r) : resource_(r), ns_(r.module) {}

  const std::string& Namespace() const { return ns_; }
  // `at` throws when `a.pair` is not an index into the pairs, so ask only for nested attributes.
  const Pair& PairOf(const Attribute& a) const { return resource_.pairs.at(static_cast<size_t>(a.pair)); }
  // The leading :: starts the lookup at the global namespace: a pair Port in module resource_thing
  // gives ::resource_thing::PortType.
  std::string TypeClass(const Pair& p) const { return "::" + ns_ + "::" + p.name + "Type"; }
  std::string ValueClass(const Pair& p) const { return "::" + ns_ + "::" + p.name + "Value"; }

 private:
  const Resource& resource_;
  std::string ns_;
};

// Gives "" for a kind that is not primitive, which would print as a missing type, so the caller
// tests IsPrimitive first.
std::string PrimitiveValueClass(Kind kind) {
  switch (kind) {
    case Kind::kString: return "tf::types::StringValue";
    case Kind::kInt64: return "tf::types::Int64Value";
    case Kind::kBool: return "tf::types::BoolValue";
    case Kind::kFloat64: return "tf::types::Float64Value";
    case Kind::kNumber: return "tf::types::NumberValue";
    default: return "";
  }
}

// Also used for the element of a plain collection, so `a.element` has to be one of these five
// kinds.
std::string PrimitiveType(Kind kind) {
  switch (kind) {
    case Kind::kString: return "tf::types::StringType()";
    case Kind::kInt64: return "tf::types::Int64Type()";
    case Kind::kBool: return "tf::types::BoolType()";
    case Kind::kFloat64: return "tf::types::Float64Type()";
    case Kind::kNumber: return "tf::types::NumberType()";
    default: return "";
  }
}

// The wire has one number type, so int64, float64 and number all come out as Number().
std::string WireType(Kind kind) {
  switch (kind) {
    case Kind::kString: return "tf::tftypes::Type::String()";
    case Kind::kBool: return "tf::tftypes::Type::Bool()";
    default: return "tf::tftypes::Type::Number()";
  }
}

// "List", "Set" or "Map" of a collection or nested collection kind.
std::string_view CollectionWord(Kind kind) {
  // Map is the default, so a single nested object would be called a map; callers deal with that
  // kind before they use the word.
  switch (kind) {
    case Kind::kList:
    case Kind::kListNested: return "List";
    case Kind::kSet:
    case Kind::kSetNested: return "Set";
    default: return "Map";
  }
}

// The plain object type of `p`'s objects, as a member holds them.
std::string PlainObjectType(const Pair& p, const Names& names) {
  return fmt::format("tf::types::ObjectType({}::AttributeTypes())", names.ValueClass(p));
}

// The framework class a field of `a` holds, and the null it starts as
// (empty when the class's default is right).
struct FieldShape {
  std::string value_class;
  std::string initial;
};

// `member` tells a field of a pair's value class from a field of the model. A member holds a
// nested object in its plain framework form, while the model holds the pair's own class. For a
// single nested pair Port that is ObjectValue starting at a Null of PortValue::AttributeTypes(),
// against PortValue with no initial value, since PortValue starts as null by itself.
FieldShape ShapeOf(const Attribute& a, const Names& names, bool member) {
  if (IsPrimitive(a.kind)) return {PrimitiveValueClass(a.kind), ""};
  std::string word(CollectionWord(a.kind));
  if (IsCollection(a.kind)) {
    // A null collection still has to know its element type, so a list of strings starts as
    // tf::types::ListValue::Null(tf::types::StringType()).
    return {"tf::types::" + word + "Value", fmt::format("tf::types::{}Value::Null({})", word, PrimitiveType(a.element))};
  }
  const Pair& p = names.PairOf(a);
  if (a.kind == Kind::kSingleNested) {
    if (member) {
      return {"tf::types::ObjectValue",
              fmt::format("tf::types::ObjectValue::Null({}::AttributeTypes())", names.ValueClass(p))};
    }
    return {names.ValueClass(p), ""};
  }
  if (member) {
    return {"tf::types::" + word + "Value",
            fmt::format("tf::types::{}Value::Null({})", word, PlainObjectType(p, names))};
  }
  // In the model the element type is the pair's type class, not the plain object type used for
  // members.
  return {"tf::types::" + word + "Value", fmt::format("tf::types::{}Value::Null({}())", word, names.TypeClass(p))};
}

// The attribute type of a member inside its pair's AttributeTypes.
std::string MemberType(const Attribute& m, const Names& names) {
  // Has to agree with ShapeOf for members: the types given here are the ones AttributeTypes()
  // lists, and the fields' nulls are built from the same plain object types.
  if (IsPrimitive(m.kind)) return PrimitiveType(m.kind);
  if (IsCollection(m.kind)) return fmt::format("tf::types::{}Type({})", CollectionWord(m.kind), PrimitiveType(m.element));
  const std::string object = PlainObjectType(names.PairOf(m), names);
  if (m.kind == Kind::kSingleNested) return object;
  return fmt::format("tf::types::{}Type({})", CollectionWord(m.kind), object);
}

std::string Guard(const Resource& r) { return GeneratedGuard(r.module, "_H_"); }

class Out {
 public:
  void Line(std::string_view text = "") {
    out_ += text;
    out_ += '\n';
  }
  // The format string is checked against the arguments at compile time, and braces meant for the
  // generated code are doubled.
  template <typename... Args>
  void Linef(fmt::format_string<Args...> format, Args&&... args) {
    Line(fmt::format(format, std::forward<Args>(args)...));
  }
  std::string Take() { return std::move(out_); }

  // A line for each member of `p`: its text `each(m)`, led by `first` on
  // the first line and by `rest` on the others, and ended by `end` on the
  // last line and by `between` on the others.
  template <typename Each>
  void Members(const Pair& p, std::string_view first, std::string_view rest, std::string_view between,
               std::string_view end, Each each) {
    // The opener and the end are written only along with a member, so a pair needs at least one.
    // With two members a and b and the markers of Equal, the lines are "  return a.Equal(o->a) &&"
    // and "         b.Equal(o->b);".
    for (std::size_t i = 0; i < p.members.size(); ++i) {
      Linef("{}{}{}", i == 0 ? first : rest, each(p.members[i]), i + 1 == p.members.size() ? end : between);
    }
  }

 private:
  std::string out_;
};

// ---- header ----------------------------------------------------------------

// The declaration of `a`'s field: "  <class> <field>;", or with the null it
// starts as, "  <class> <field> = <null>;".
void EmitField(const Attribute& a, const Names& names, bool member, Out& o) {
  FieldShape shape = ShapeOf(a, names, member);
  if (shape.initial.empty()) {
    o.Linef("  {} {};", shape.value_class, a.field);
  } else {
    o.Linef("  {} {} = {};", shape.value_class, a.field, shape.initial);
  }
}

void EmitPairDeclarations(const Pair& p, const Names& names, Out& o) {
  const std::string type = p.name + "Type";
  const std::string value = p.name + "Value";
  // Declared ahead because the New functions below return the value class before its definition; a
  // function declaration may name an incomplete return type.
  o.Linef("class {};", value);
  o.Line();
  o.Linef("// The type of the object of `{}`: the framework object type of", p.attribute);
  o.Linef("// {}::AttributeTypes(), read into {} values.", value, value);
  o.Linef("class {} final : public tf::types::ObjectType {{", type);
  o.Line(" public:");
  o.Linef("  {}();", type);
  o.Linef("  explicit {}(tf::types::AttrTypes attribute_types);", type);
  o.Line();
  o.Linef("  // True for another {} with equal attribute types.", type);
  o.Line("  bool Equal(const tf::types::AttrType& other) const override;");
  o.Line("  std::string String() const override;");
  o.Linef("  // A null {}.", value);
  o.Line("  tf::types::AnyValue ValueType() const override;");
  o.Line("  base::Result<tf::types::AnyValue> ValueFromTerraform(const tf::tftypes::Value& v) const override;");
  o.Line("  std::optional<tf::types::AnyValue> ValueFromObject(const tf::types::ObjectValue& object,");
  o.Line("                                                     tf::diag::Diagnostics& diags) const override;");
  o.Line("};");
  o.Line();
  o.Linef("// A known {} from attribute values that match `attribute_types` one for", value);
  o.Line("// one; otherwise error diagnostics and an unknown value.");
  o.Linef("{} New{}(const tf::types::AttrTypes& attribute_types, const tf::types::AttrValues& attributes,", value, value);
  // Lines the second row of parameters up under the first: "PortValue NewPortValue(" is twice nine
  // letters plus five, so 23 spaces.
  o.Linef("{}tf::diag::Diagnostics& diags);", std::string(value.size() + 5 + value.size(), ' '));
  o.Line("// As above; an error is a fault of the provider and stops the process.");
  o.Linef("{} New{}Must(const tf::types::AttrTypes& attribute_types, const tf::types::AttrValues& attributes);",
          value, value);
  o.Linef("{} New{}Unknown();", value, value);
  o.Line();
  o.Linef("// The value of the object of `{}`. Made without arguments it is null;", p.attribute);
  o.Line("// known values hold every member, each null, unknown or known.");
  o.Linef("class {} final : public tf::types::ObjectValuable {{", value);
  // These friends set the private `state_` or call TakeMembers. The Must function is not among
  // them, as it gets its value through New.
  o.Linef("  friend class {};", type);
  o.Linef("  friend {} New{}(const tf::types::AttrTypes&, const tf::types::AttrValues&, tf::diag::Diagnostics&);",
          value, value);
  o.Linef("  friend {} New{}Unknown();", value, value);
  o.Line();
  o.Line(" public:");
  for (const auto& m : p.members) EmitField(m, names, /*member=*/true, o);
  o.Line();
  o.Line("  // The members' attribute types, by attribute name.");
  o.Line("  static tf::types::AttrTypes AttributeTypes();");
  o.Line();
  o.Line("  // The value as a plain object of AttributeTypes(), in the same state.");
  o.Line("  tf::types::ObjectValue ToObjectValue(tf::diag::Diagnostics& diags) const override;");
  o.Line("  tf::types::AnyType Type() const override;");
  o.Line("  base::Result<tf::tftypes::Value> ToTerraformValue() const override;");
  o.Line("  // Same class and state and, when known, every member equal.");
  o.Line("  bool Equal(const tf::types::AttrValue& other) const override;");
  o.Line("  bool IsNull() const override { return state_ == tf::types::ValueState::kNull; }");
  o.Line("  bool IsUnknown() const override { return state_ == tf::types::ValueState::kUnknown; }");
  o.Linef("  std::string String() const override {{ return \"{}\"; }}", value);
  o.Linef("  std::string TypeName() const override {{ return \"{}.{}\"; }}", names.Namespace(), value);
  o.Line();
  o.Line(" private:");
  o.Line("  // Reads every member from `attributes` in name order: false at the first");
  o.Line("  // one missing (\"Attribute Missing\"); a member of another class is");
  o.Line("  // reported (\"Attribute Wrong Type\") and left null.");
  o.Linef("  static bool TakeMembers(const tf::types::AttrValues& attributes, {}& v, tf::diag::Diagnostics& diags);",
          value);
  o.Line();
  o.Line("  tf::types::ValueState state_ = tf::types::ValueState::kNull;");
  o.Line("};");
  o.Line();
}

// The explicit instantiations of the model's read and write: declared
// (`extern template`) in the header, so that no other unit instantiates
// them, and defined (`template`) in the module's unit.
void EmitModelInstantiations(const Resource& r, std::string_view keyword, Out& o) {
  // The name is fully qualified because both callers print these lines after the module's
  // namespace is closed. Both keywords must go with the same signature, or the declaration in the
  // header would not match the definition in the unit.
  const std::string model = fmt::format("::{}::{}Model", r.module, r.camel);
  o.Linef("{} void tf::types::ReadValue<{}>(const tf::tftypes::Value&, const tf::types::AnyType&,", keyword, model);
  o.Linef("    const tf::tftypes::AttributePath&, {}&, tf::diag::Diagnostics&);", model);
  o.Linef("{} std::optional<tf::tftypes::Value> tf::types::WriteValue<{}>(const {}&,", keyword, model, model);
  o.Line("    const tf::types::AnyType&, const tf::tftypes::AttributePath&, tf::diag::Diagnostics&);");
}

std::string Header(const Resource& r, const std::string& origin) {
  Names names(r);
  Out o;
  o.Line(GeneratedLine(origin));
  o.Line("//");
  o.Linef("// The schema, the model and the nested object types of {}.", r.type_name);
  o.Linef("#ifndef {}", Guard(r));
  o.Linef("#define {}", Guard(r));
  o.Line();
  o.Line("#include <optional>");
  o.Line("#include <string>");
  o.Line("#include <tuple>");
  o.Line();
  o.Line("#include \"base/context.h\"");
  o.Line("#include \"base/error.h\"");
  o.Line("#include \"framework/diag/diagnostics.h\"");
  o.Line("#include \"framework/schema/schema.h\"");
  o.Line("#include \"framework/tftypes/value.h\"");
  o.Line("#include \"framework/types/attr.h\"");
  o.Line("#include \"framework/types/collection.h\"");
  o.Line("#include \"framework/types/object.h\"");
  o.Line("#include \"framework/types/primitive.h\"");
  o.Line("#include \"framework/types/reflect.h\"");
  o.Line();
  o.Linef("namespace {} {{", names.Namespace());
  o.Line();
  // A pair with a nested member calls the inner pair's AttributeTypes() in its field's initial
  // value, so inner pairs have to come before outer ones in `r.pairs`.
  for (const auto& p : r.pairs) EmitPairDeclarations(p, names, o);

  o.Linef("// The schema of {}: every attribute with its flags, description,", r.type_name);
  o.Line("// validators, plan modifiers and default; no description of its own.");
  o.Linef("tf::schema::Schema {}(const base::Context& ctx);", r.schema_function);
  o.Line();
  o.Linef("// The model of {}: one field per attribute, for req.plan.Get(model)", r.type_name);
  o.Line("// and resp.state.Set(model).");
  o.Linef("struct {}Model {{", r.camel);
  for (const auto& a : r.attributes) EmitField(a, names, /*member=*/false, o);
  o.Line();
  o.Line("  static constexpr auto kFields = std::tuple{");
  // Each entry ties an attribute's name to a pointer to its field: `id` in a model ThingModel
  // gives tf::types::Field{"id", &ThingModel::Id}. The last entry also closes the tuple, so the
  // list relies on at least one attribute.
  for (size_t i = 0; i < r.attributes.size(); ++i) {
    const auto& a = r.attributes[i];
    o.Linef("      tf::types::Field{{\"{}\", &{}Model::{}}}{}", a.name, r.camel, a.field,
            i + 1 == r.attributes.size() ? "};" : ",");
  }
  o.Line("};");
  o.Line();
  o.Linef("}}  // namespace {}", names.Namespace());
  o.Line();
  o.Line("// The model's reads and writes are compiled once, in the module's own unit.");
  EmitModelInstantiations(r, "extern template", o);
  o.Line();
  o.Linef("#endif  // {}", Guard(r));
  return o.Take();
}

// ---- source ----------------------------------------------------------------

void EmitOptions(const Attribute& a, const std::string& indent, Out& o) {
  // The lines are designated initializers, which C++ takes only in the order the fields are
  // declared, so this order can't be changed on its own. Only what is set is printed; a flag left
  // out keeps the default of the options.
  if (a.required) o.Linef("{}.required = true,", indent);
  if (a.optional) o.Linef("{}.optional = true,", indent);
  if (a.computed) o.Linef("{}.computed = true,", indent);
  if (a.sensitive) o.Linef("{}.sensitive = true,", indent);
  if (a.write_only) o.Linef("{}.write_only = true,", indent);
  if (!a.description.empty()) o.Linef("{}.description = {},", indent, CppString(a.description));
  // The description stands in when no markdown text is given. A markdown text given as empty does
  // not fall back, and its line is left out.
  const std::string& markdown = a.markdown_description ? *a.markdown_description : a.description;
  if (!markdown.empty()) o.Linef("{}.markdown_description = {},", indent, CppString(markdown));
  if (!a.deprecation.empty()) o.Linef("{}.deprecation_message = {},", indent, CppString(a.deprecation));
  // Prints nothing for no items, `{x},` on the field's line for one, and otherwise one item per
  // line with the closing brace on the last.
  auto list = [&](const char* field, const std::vector<std::string>& items) {
    if (items.empty()) return;
    if (items.size() == 1) {
      o.Linef("{}.{} = {{{}}},", indent, field, items[0]);
      return;
    }
    o.Linef("{}.{} =", indent, field);
    for (size_t i = 0; i < items.size(); ++i) {
      o.Linef("{}    {}{}{}", indent, i == 0 ? "{" : " ", items[i], i + 1 == items.size() ? "}," : ",");
    }
  };
  list("plan_modifiers", a.plan_modifiers);
  list("validators", a.validators);
  // The default is printed as it stands, so it has to be a C++ expression already, unlike the
  // texts above that go through CppString.
  if (a.default_value) o.Linef("{}.default_value = {},", indent, *a.default_value);
}

// Adds `a` to the attribute map named `map`.
void EmitAttribute(const Attribute& a, const Names& names, const std::string& map, Out& o) {
  const std::string in = "      ";
  std::string call;
  std::string extras;
  if (IsPrimitive(a.kind)) {
    // Indexed by the enum's number, so the table has to follow the order of the primitive kinds in
    // Kind, starting at zero.
    static constexpr std::string_view kFactory[] = {"String", "Int64", "Bool", "Float64", "Number"};
    call = fmt::format("tf::schema::{}Attribute({{", kFactory[static_cast<int>(a.kind)]);
  } else if (IsCollection(a.kind)) {
    call = fmt::format("tf::schema::{}Attribute({}, {{", CollectionWord(a.kind), WireType(a.element));
  } else {
    const Pair& p = names.PairOf(a);
    std::string word = a.kind == Kind::kSingleNested ? "Single" : std::string(CollectionWord(a.kind));
    call = fmt::format("tf::schema::{}NestedAttribute({}Attributes(), {{", word, p.name);
    // The collection factory takes the pair's type as a further braced argument, which ends up
    // after the options.
    if (a.kind != Kind::kSingleNested) {
      extras = fmt::format(", {{.custom_type = {}({}::AttributeTypes())}}", names.TypeClass(p), names.ValueClass(p));
    }
  }
  // A single nested attribute is built in a local first, because its custom type is set on the
  // finished attribute. The braces around it let the next one use the name `nested` again.
  if (a.kind == Kind::kSingleNested) {
    const Pair& p = names.PairOf(a);
    o.Line("  {");
    o.Linef("    tf::schema::Attribute nested = {}", call);
    EmitOptions(a, in, o);
    o.Line("    });");
    o.Linef("    nested.custom_type = {}({}::AttributeTypes());", names.TypeClass(p), names.ValueClass(p));
    o.Linef("    {}.emplace(\"{}\", std::move(nested));", map, a.name);
    o.Line("  }");
    return;
  }
  o.Linef("  {}.emplace(\"{}\", {}", map, a.name, call);
  EmitOptions(a, in, o);
  // The two closing parentheses end the factory call and the emplace, both opened on the line
  // above the options.
  o.Linef("  }}{}));", extras);
}

// The lines that take a pair's value `value` from its members `attributes`,
// returning `fail` when one is missing or wrong.
void EmitTakeMembers(const std::string& value, std::string_view attributes, const std::string& fail, Out& o) {
  o.Linef("  {} v;", value);
  // Errors are gathered apart from the caller's, so that ones already in `diags` do not make this
  // value fail. Both tests are needed: a missing member ends the reading with false, while a
  // member of the wrong class is reported as an error and left null.
  o.Line("  tf::diag::Diagnostics local;");
  o.Linef("  bool complete = {}::TakeMembers({}, v, local);", value, attributes);
  o.Line("  diags.Append(local);");
  o.Linef("  if (!complete || local.HasError()) return {};", fail);
  // Set last: until here `v` is still null, and the printed code has left with `fail` on any
  // problem.
  o.Line("  v.state_ = tf::types::ValueState::kKnown;");
}

void EmitPairDefinitions(const Pair& p, const Names& names, Out& o) {
  const std::string type = p.name + "Type";
  const std::string value = p.name + "Value";
  const std::string qtype = names.TypeClass(p);
  const std::string qvalue = names.ValueClass(p);

  o.Linef("// ---- {} and {}", type, value);
  o.Line();
  o.Linef("{}::{}() : ObjectType({}::AttributeTypes()) {{}}", type, type, value);
  o.Linef("{}::{}(tf::types::AttrTypes attribute_types) : ObjectType(std::move(attribute_types)) {{}}", type, type);
  o.Line();
  o.Linef("bool {}::Equal(const tf::types::AttrType& other) const {{", type);
  o.Linef("  const auto* o = dynamic_cast<const {}*>(&other);", type);
  o.Line("  return o != nullptr && SameAttributeTypes(*o);");
  o.Line("}");
  o.Line();
  o.Linef("std::string {}::String() const {{ return \"{}\"; }}", type, type);
  o.Line();
  o.Linef("tf::types::AnyValue {}::ValueType() const {{ return {}(); }}", type, value);
  o.Line();
  o.Linef("base::Result<tf::types::AnyValue> {}::ValueFromTerraform(const tf::tftypes::Value& v) const {{", type);
  o.Line("  auto object = codegen::ReadWireObject(*this, v);");
  o.Line("  if (!object) return std::unexpected(object.error());");
  o.Line("  switch (object->state) {");
  o.Linef("    case tf::types::ValueState::kNull: return tf::types::AnyValue({}());", value);
  o.Linef("    case tf::types::ValueState::kUnknown: return tf::types::AnyValue(New{}Unknown());", value);
  o.Line("    case tf::types::ValueState::kKnown: break;");
  o.Line("  }");
  o.Linef("  return tf::types::AnyValue(New{}Must({}::AttributeTypes(), object->attributes));", value, value);
  o.Line("}");
  o.Line();
  o.Linef("std::optional<tf::types::AnyValue> {}::ValueFromObject(const tf::types::ObjectValue& object,", type);
  // 53 is the length of the return type, its space and `::ValueFromObject(` around the type's
  // name, so the second parameter lines up with the first.
  o.Linef("{}tf::diag::Diagnostics& diags) const {{", std::string(53 + type.size(), ' '));
  EmitTakeMembers(value, "object.Attributes()", "std::nullopt", o);
  o.Line("  return tf::types::AnyValue(std::move(v));");
  o.Line("}");
  o.Line();
  o.Linef("{} New{}(const tf::types::AttrTypes& attribute_types, const tf::types::AttrValues& attributes,", value, value);
  o.Linef("{}tf::diag::Diagnostics& diags) {{", std::string(2 * value.size() + 5, ' '));
  // The given types and values are compared before any member is taken, so a mismatch gives an
  // unknown value and not a half-filled one.
  o.Linef("  if (!tf::types::CheckAttributeValues(\"{}\", attribute_types, attributes, diags)) {{", value);
  o.Linef("    return New{}Unknown();", value);
  o.Line("  }");
  EmitTakeMembers(value, "attributes", "New" + value + "Unknown()", o);
  o.Line("  return v;");
  o.Line("}");
  o.Line();
  o.Linef("{} New{}Must(const tf::types::AttrTypes& attribute_types, const tf::types::AttrValues& attributes) {{",
          value, value);
  o.Line("  tf::diag::Diagnostics diags;");
  o.Linef("  {} v = New{}(attribute_types, attributes, diags);", value, value);
  o.Linef("  tf::types::DieOnError(\"New{}Must\", diags);", value);
  o.Line("  return v;");
  o.Line("}");
  o.Line();
  o.Linef("{} New{}Unknown() {{", value, value);
  o.Linef("  {} v;", value);
  o.Line("  v.state_ = tf::types::ValueState::kUnknown;");
  o.Line("  return v;");
  o.Line("}");
  o.Line();
  o.Linef("tf::types::AttrTypes {}::AttributeTypes() {{", value);
  o.Line("  return {");
  for (const auto& m : p.members) o.Linef("      {{\"{}\", {}}},", m.name, MemberType(m, names));
  o.Line("  };");
  o.Line("}");
  o.Line();
  o.Linef("bool {}::TakeMembers(const tf::types::AttrValues& attributes, {}& v, tf::diag::Diagnostics& diags) {{",
          value, value);
  // The && chain stops at the first member that returns false, so later ones are not read after a
  // missing one.
  o.Members(p, "  return ", "         ", " &&", ";", [](const Attribute& m) {
    return fmt::format("tf::types::TakeAttribute(attributes, \"{}\", v.{}, diags)", m.name, m.field);
  });
  o.Line("}");
  o.Line();
  o.Linef("tf::types::ObjectValue {}::ToObjectValue(tf::diag::Diagnostics& diags) const {{", value);
  o.Line("  if (state_ == tf::types::ValueState::kNull) return tf::types::ObjectValue::Null(AttributeTypes());");
  o.Line("  if (state_ == tf::types::ValueState::kUnknown) return tf::types::ObjectValue::Unknown(AttributeTypes());");
  // Primitive members are passed as they are; the rebuilding lines are printed only when some
  // member is a collection or an object.
  bool rebuilds = false;
  for (const auto& m : p.members) rebuilds = rebuilds || !IsPrimitive(m.kind);
  if (rebuilds) {
    o.Line("  // Collections and objects go in rebuilt with their exact types.");
    o.Line("  tf::diag::Diagnostics rebuild_diags;");
    // Each rebuilt value gets a local named after the attribute with `_member`, which the list
    // below picks up by the same rule. Single nested is tested ahead of IsNested so that it can't
    // reach the last branch, where its word would be Map.
    for (const auto& m : p.members) {
      if (IsCollection(m.kind)) {
        std::string word(CollectionWord(m.kind));
        o.Linef("  tf::types::{}Value {}_member = codegen::Rebuild{}({}, {}, rebuild_diags);", word, m.name, word,
                m.field, PrimitiveType(m.element));
      } else if (m.kind == Kind::kSingleNested) {
        o.Linef("  tf::types::ObjectValue {}_member = codegen::RebuildObject({}, {}::AttributeTypes());", m.name,
                m.field, names.ValueClass(names.PairOf(m)));
      } else if (IsNested(m.kind)) {
        std::string word(CollectionWord(m.kind));
        o.Linef("  tf::types::{}Value {}_member = codegen::Rebuild{}({}, {}, rebuild_diags);", word, m.name, word,
                m.field, PlainObjectType(names.PairOf(m), names));
      }
    }
    // The rebuild errors are kept apart and added once, and any of them gives an unknown object
    // before New is called.
    o.Line("  diags.Append(rebuild_diags);");
    o.Line("  if (rebuild_diags.HasError()) return tf::types::ObjectValue::Unknown(AttributeTypes());");
  }
  o.Line("  return tf::types::ObjectValue::New(AttributeTypes(),");
  o.Members(p, "                                     {", "                                      ", ",", "},",
            [](const Attribute& m) {
              return fmt::format("{{\"{}\", {}}}", m.name, IsPrimitive(m.kind) ? m.field : m.name + "_member");
            });
  o.Line("                                     diags);");
  o.Line("}");
  o.Line();
  o.Linef("tf::types::AnyType {}::Type() const {{ return {}(AttributeTypes()); }}", value, qtype);
  o.Line();
  o.Linef("base::Result<tf::tftypes::Value> {}::ToTerraformValue() const {{", value);
  o.Line("  return codegen::ObjectToTerraform(AttributeTypes(), state_,");
  // Passes pointers to the fields along with the state, so null and unknown values go the same way
  // as known ones.
  o.Members(p, "                                    {", "                                     ", ",", "});",
            [](const Attribute& m) { return fmt::format("{{\"{}\", &{}}}", m.name, m.field); });
  o.Line("}");
  o.Line();
  o.Linef("bool {}::Equal(const tf::types::AttrValue& other) const {{", value);
  o.Linef("  const auto* o = dynamic_cast<const {}*>(&other);", qvalue);
  o.Line("  if (o == nullptr || o->state_ != state_) return false;");
  // Reached only with equal states, so two nulls or two unknowns are equal without a look at their
  // members.
  o.Line("  if (state_ != tf::types::ValueState::kKnown) return true;");
  o.Members(p, "  return ", "         ", " &&", ";",
            [](const Attribute& m) { return fmt::format("{}.Equal(o->{})", m.field, m.field); });
  o.Line("}");
  o.Line();
}

std::string SourceFile(const Resource& r, const std::string& origin) {
  Names names(r);
  bool defaults = false;
  bool modifiers = false;
  // An include is needed when any attribute uses the feature, nested ones too, so both the top
  // level and the members of each pair are looked through.
  auto scan = [&](const std::vector<Attribute>& attributes) {
    for (const auto& a : attributes) {
      defaults = defaults || a.default_value.has_value();
      modifiers = modifiers || !a.plan_modifiers.empty();
    }
  };
  scan(r.attributes);
  for (const auto& p : r.pairs) scan(p.members);

  Out o;
  o.Line(GeneratedLine(origin));
  o.Linef("#include \"codegen/generated/{}.h\"", r.module);
  o.Line();
  o.Line("#include <utility>");
  o.Line();
  // The codegen:: helpers are called only in the code of pairs, so a flat resource does without
  // the header.
  if (!r.pairs.empty()) o.Line("#include \"codegen/runtime.h\"");
  if (defaults) o.Line("#include \"framework/defaults/static.h\"");
  if (modifiers) o.Line("#include \"framework/planmodifier/standard.h\"");
  o.Line("#include \"framework/validator/collection_validators.h\"");
  o.Line("#include \"framework/validator/number_validators.h\"");
  o.Line("#include \"framework/validator/string_validators.h\"");
  if (r.uses_shared_plan_modifiers) o.Line("#include \"internal/resources/common/same_members.h\"");
  if (r.uses_shared_validators) o.Line("#include \"internal/validators/validators.h\"");
  o.Line();
  o.Linef("namespace {} {{", names.Namespace());
  if (!r.pairs.empty()) {
    o.Line("namespace {");
    o.Line();
    // An outer pair's function calls the inner one's by name, so here too `r.pairs` has to list
    // inner pairs first. The unnamed namespace keeps these functions local to the generated unit.
    for (const auto& p : r.pairs) {
      o.Linef("// The attributes of the object of `{}`.", p.attribute);
      o.Linef("tf::schema::Attributes {}Attributes() {{", p.name);
      o.Line("  tf::schema::Attributes attributes;");
      for (const auto& m : p.members) EmitAttribute(m, names, "attributes", o);
      o.Line("  return attributes;");
      o.Line("}");
      o.Line();
    }
    o.Line("}  // namespace");
  }
  o.Line();
  for (const auto& p : r.pairs) EmitPairDefinitions(p, names, o);

  o.Linef("tf::schema::Schema {}(const base::Context& /*ctx*/) {{", r.schema_function);
  o.Line("  tf::schema::Schema schema;");
  for (const auto& a : r.attributes) EmitAttribute(a, names, "schema.attributes", o);
  if (!r.description.empty()) o.Linef("  schema.description = {};", CppString(r.description));
  // Here a markdown text given as empty is still printed, since it counts as given; with neither
  // text there is no line.
  if (r.markdown_description || !r.description.empty()) {
    o.Linef("  schema.markdown_description = {};", CppString(r.markdown_description.value_or(r.description)));
  }
  o.Line("  return schema;");
  o.Line("}");
  o.Line();
  o.Linef("}}  // namespace {}", names.Namespace());
  o.Line();
  EmitModelInstantiations(r, "template", o);
  return o.Take();
}

}  // namespace

std::map<std::string, std::string> Emit(const Resource& resource, const std::string& origin) {
  const std::string& base = resource.module;
  // Neither emplace nor merge replaces a file that is already there, so on a name clash the first
  // one written stays.
  std::map<std::string, std::string> files = {{base + ".h", Header(resource, origin)},
                                              {base + ".cpp", SourceFile(resource, origin)}};
  if (resource.api) files.emplace(base + "_api.h", ApiHeader(resource, origin));
  // A data source gets its own header and unit only with an `area` in its api section; without one
  // this branch adds nothing. A module without the prefix takes the EmitUnit branch instead.
  if (resource.module.starts_with("data_source_")) {
    if (resource.api && !resource.api->area.empty()) {
      files.emplace(base + "_datasource.h", DataSourceHeader(resource, origin));
      files.emplace(base + "_datasource.cpp", DataSourceUnit(resource, origin));
    }
  } else {
    files.merge(EmitUnit(resource, origin));
  }
  // A form without a `files` function adds nothing, and the forms are asked only when there is an
  // api section.
  for (const Form& form : Forms()) {
    if (form.files && resource.api) files.merge(form.files(resource, origin));
  }
  return files;
}

}  // namespace tfgen

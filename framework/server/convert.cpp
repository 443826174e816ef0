/*
 * Translates between the protocol's protobuf messages and the framework's values, paths,
 * diagnostics and schemas. Values are read from msgpack or JSON but written as msgpack alone, and
 * EncodeResult puts a type check in front of that writing. Diagnostics pass their paths through
 * PathToProto, which shortens what the wire cannot express. Schemas are written by two functions
 * that call each other, one for a list of attributes and one for a single attribute, down through
 * all nesting. The functions share no state and append to or fill the message the caller passes
 * in.
 */
#include "framework/server/convert.h"

#include <variant>

#include "framework/tftypes/json.h"
#include "framework/tftypes/msgpack.h"

namespace tf::server {

base::Result<tftypes::Value> DecodeDynamicValue(const tfplugin6::DynamicValue& dv,
                                                const tftypes::Type& type) {
  // An unset bytes field reads as empty in protobuf, so emptiness is what tells which encoding was
  // sent.
  if (!dv.msgpack().empty()) return tftypes::DecodeMsgpack(dv.msgpack(), type);
  if (!dv.json().empty()) return tftypes::DecodeJSON(dv.json(), type);
  return tftypes::Value::Null(type);
}

void EncodeDynamicValue(const tftypes::Value& v, const tftypes::Type& type,
                        tfplugin6::DynamicValue* out) {
  out->set_msgpack(tftypes::EncodeMsgpack(v, type));
}

bool EncodeResult(const tftypes::Value& v, const tftypes::Type& type, std::string_view what,
                  tfplugin6::DynamicValue* out, diag::Diagnostics& diags) {
  // Checked before encoding, so that a mistyped value becomes a diagnostic the user can read;
  // `out` is left untouched in that case.
  if (!tftypes::Conforms(v.type(), type)) {
    diags.AddError("Invalid " + std::string(what),
                   "The provider produced a " + std::string(what) + " of type " +
                       v.type().FriendlyName() + " where its schema says " + type.FriendlyName() +
                       ". This is a bug in the provider.");
    return false;
  }
  EncodeDynamicValue(v, type, out);
  return true;
}

void PathToProto(const tftypes::AttributePath& path, tfplugin6::AttributePath* out) {
  for (const auto& step : path.Steps()) {
    if (const auto* a = std::get_if<tftypes::AttributeName>(&step)) {
      out->add_steps()->set_attribute_name(a->name);
    } else if (const auto* k = std::get_if<tftypes::ElementKeyString>(&step)) {
      out->add_steps()->set_element_key_string(k->key);
    } else if (const auto* i = std::get_if<tftypes::ElementKeyInt>(&step)) {
      out->add_steps()->set_element_key_int(i->index);
    } else {
      // The steps already added stay, and everything below the element is dropped too: a path to
      // "mode" in an element of "mounts" arrives as just "mounts".
      return;  // a set element: stop at the set
    }
  }
}

// Reverses PathToProto for the three step kinds the wire has. A path cut at a set stays cut, so a
// round trip can return a shorter path.
tftypes::AttributePath PathFromProto(const tfplugin6::AttributePath& path) {
  tftypes::AttributePath p;
  for (const auto& step : path.steps()) {
    switch (step.selector_case()) {
      case tfplugin6::AttributePath::Step::kAttributeName:
        p = p.WithAttributeName(step.attribute_name());
        break;
      case tfplugin6::AttributePath::Step::kElementKeyString:
        p = p.WithElementKeyString(step.element_key_string());
        break;
      case tfplugin6::AttributePath::Step::kElementKeyInt:
        p = p.WithElementKeyInt(step.element_key_int());
        break;
      // A step with no selector set adds nothing to the path.
      default:
        break;
    }
  }
  return p;
}

void DiagnosticsToProto(const diag::Diagnostics& diags,
                        google::protobuf::RepeatedPtrField<tfplugin6::Diagnostic>* out) {
  for (const auto& d : diags) {
    auto* pd = out->Add();
    // Whatever is not an error is sent as a warning.
    pd->set_severity(d.severity == diag::Severity::kError ? tfplugin6::Diagnostic::ERROR
                                                          : tfplugin6::Diagnostic::WARNING);
    pd->set_summary(d.summary);
    pd->set_detail(d.detail);
    // An empty path is treated like none, leaving the attribute field unset, so the diagnostic
    // concerns the whole configuration.
    if (d.path && !d.path->Steps().empty()) PathToProto(*d.path, pd->mutable_attribute());
  }
}

namespace {

// Declared ahead because it and AttributeToProto call each other for nested attributes.
void AttributesToProto(const schema::Attributes& attrs,
                       google::protobuf::RepeatedPtrField<tfplugin6::Schema::Attribute>* out);

tfplugin6::Schema::Object::NestingMode NestingOf(schema::AttributeKind kind) {
  switch (kind) {
    case schema::AttributeKind::kListNested: return tfplugin6::Schema::Object::LIST;
    case schema::AttributeKind::kSetNested: return tfplugin6::Schema::Object::SET;
    case schema::AttributeKind::kMapNested: return tfplugin6::Schema::Object::MAP;
    // Reached for single nested attributes, as the caller asks for nested kinds only.
    default: return tfplugin6::Schema::Object::SINGLE;
  }
}

void AttributeToProto(const std::string& name, const schema::Attribute& a,
                      tfplugin6::Schema::Attribute* out) {
  const auto& o = a.options;
  out->set_name(name);
  // An attribute is described either by its nested attributes or by a type in JSON form, not by
  // both.
  if (a.IsNested()) {
    auto* nested = out->mutable_nested_type();
    nested->set_nesting(NestingOf(a.kind));
    AttributesToProto(*a.nested.attributes, nested->mutable_attributes());
  } else {
    out->set_type(a.GetType().ToJSON());
  }
  out->set_required(o.required);
  out->set_optional(o.optional);
  out->set_computed(o.computed);
  out->set_sensitive(o.sensitive);
  out->set_write_only(o.write_only);
  // Markdown wins when both texts are given; the plain one is then not sent.
  if (!o.markdown_description.empty()) {
    out->set_description(o.markdown_description);
    out->set_description_kind(tfplugin6::MARKDOWN);
  } else {
    out->set_description(o.description);
    out->set_description_kind(tfplugin6::PLAIN);
  }
  if (!o.deprecation_message.empty()) {
    out->set_deprecated(true);
    out->set_deprecation_message(o.deprecation_message);
  }
}

void AttributesToProto(const schema::Attributes& attrs,
                       google::protobuf::RepeatedPtrField<tfplugin6::Schema::Attribute>* out) {
  for (const auto& [name, a] : attrs) AttributeToProto(name, a, out->Add());
}

}  // namespace

void SchemaToProto(const schema::Schema& s, tfplugin6::Schema* out) {
  out->set_version(s.version);
  auto* block = out->mutable_block();
  // The same version goes on the schema and on its root block.
  block->set_version(s.version);
  AttributesToProto(s.attributes, block->mutable_attributes());
  if (!s.markdown_description.empty()) {
    block->set_description(s.markdown_description);
    block->set_description_kind(tfplugin6::MARKDOWN);
  } else {
    block->set_description(s.description);
  }
  if (!s.deprecation_message.empty()) {
    block->set_deprecated(true);
    block->set_deprecation_message(s.deprecation_message);
  }
}

}  // namespace tf::server

// Building blocks of the hand-built schemas of the network resources: described
// options and the attributes most of them share (the computed id, the
// project, a required parent identifier that replaces the object).
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_SCHEMA_PARTS_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_SCHEMA_PARTS_H_

#include <string>
#include <string_view>
#include <utility>

#include "framework/planmodifier/standard.h"
#include "framework/schema/schema.h"
#include "internal/validators/validators.h"

namespace network::schema_parts {

// `o` with `text` as its description and markdown description ("" leaves
// both empty).
inline tf::schema::Options Described(tf::schema::Options o, std::string_view text) {
  o.description = std::string(text);
  o.markdown_description = std::string(text);
  return o;
}

// `o` with `text` as its markdown description alone (null: none).
inline tf::schema::Options WithMarkdown(tf::schema::Options o, const char* text) {
  if (text != nullptr) o.markdown_description = text;
  return o;
}

// A schema with `text` as its description.
inline tf::schema::Schema WithDescription(std::string_view text) {
  tf::schema::Schema s;
  s.description = std::string(text);
  s.markdown_description = std::string(text);
  return s;
}

// `id`: computed, kept from the state while unknown.
inline tf::schema::Attribute ComputedID(std::string_view text) {
  tf::schema::Options o{.computed = true};
  o.plan_modifiers = {tf::planmodifier::UseStateForUnknown()};
  return tf::schema::StringAttribute(Described(std::move(o), text));
}

// `project_id`: optional and computed (the provider's project when unset),
// kept from the state while unknown, replacing the object when changed.
inline tf::schema::Attribute ProjectID(std::string_view text) {
  tf::schema::Options o{.optional = true, .computed = true};
  o.plan_modifiers = {tf::planmodifier::UseStateForUnknown(), tf::planmodifier::RequiresReplace()};
  o.validators = {validators::ProjectID()};
  return tf::schema::StringAttribute(Described(std::move(o), text));
}

// A required string that replaces the object when changed, checked by
// `check` (none when null).
inline tf::schema::Attribute RequiredReplacing(tf::validator::ValidatorPtr check, std::string_view text) {
  tf::schema::Options o{.required = true};
  o.plan_modifiers = {tf::planmodifier::RequiresReplace()};
  if (check != nullptr) o.validators = {std::move(check)};
  return tf::schema::StringAttribute(Described(std::move(o), text));
}

}  // namespace network::schema_parts

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_SCHEMA_PARTS_H_

// Writes the provider schema that scripts/docs renders the pages from:
//
//   docs_schema IN.json ADDRESS KEY OUT.json
//
// IN is the CLI's `providers schema -json` answer. OUT is the same with the
// provider's entry, ADDRESS, moved to KEY (the name tfplugindocs looks the
// provider up by), and with each resource attribute whose plan modifiers may
// replace the resource carrying, after its own description, what those
// modifiers say (when a change replaces it): the CLI's schema has no plan
// modifiers, and a page must show which attributes force replacement.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/context.h"
#include "framework/resource/resource.h"
#include "framework/schema/schema.h"
#include "internal/provider/provider.h"

namespace {

using nlohmann::json;

// What the modifiers of `options` say about replacement, one sentence each.
std::string ReplacementNote(const tf::schema::Options& options) {
  std::string note;
  for (const auto& modifier : options.plan_modifiers) {
    if (!modifier->MayRequireReplace()) continue;
    const std::string text = modifier->MarkdownDescription();
    if (text.empty() || note.find(text) != std::string::npos) continue;
    note += (note.empty() ? "" : " ") + text;
  }
  return note;
}

// Notes the attributes of `attributes` (and of their nested attributes) in
// `block`, the CLI's JSON of the same attributes.
void NoteReplacements(const tf::schema::Attributes& attributes, json& block) {
  if (!block.contains("attributes")) return;
  for (const auto& [name, attribute] : attributes) {
    if (!block["attributes"].contains(name)) continue;
    json& out = block["attributes"][name];
    if (const std::string note = ReplacementNote(attribute.options); !note.empty()) {
      const std::string own = out.value("description", "");
      out["description"] = own.empty() ? note : own + " " + note;
    }
    if (attribute.IsNested() && attribute.nested.attributes != nullptr && out.contains("nested_type")) {
      NoteReplacements(*attribute.nested.attributes, out["nested_type"]);
    }
  }
}

int Fail(const std::string& text) {
  std::fprintf(stderr, "docs_schema: %s\n", text.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: docs_schema IN.json ADDRESS KEY OUT.json\n");
    return 2;
  }
  const std::string address = argv[2];
  const std::string key = argv[3];
  std::ifstream in(argv[1], std::ios::binary);
  json answer = json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (answer.is_discarded() || !answer.contains("provider_schemas")) {
    return Fail(std::string("no provider schemas in ") + argv[1]);
  }
  json& schemas = answer["provider_schemas"];
  if (!schemas.contains(address)) return Fail("no schema of " + address + " in " + argv[1]);
  json provider_schema = std::move(schemas[address]);
  schemas.erase(address);

  const auto ctx = base::Context::Background();
  auto velmora = provider::New(provider::kVersion)();
  tf::provider::MetadataResponse meta;
  velmora->Metadata(ctx, {}, meta);
  for (const auto& make : velmora->Resources(ctx)) {
    auto resource = make();
    tf::resource::MetadataResponse type;
    resource->Metadata(ctx, {.provider_type_name = meta.type_name}, type);
    tf::resource::SchemaResponse schema;
    resource->Schema(ctx, {}, schema);
    json& entry = provider_schema["resource_schemas"][type.type_name];
    if (!entry.contains("block")) return Fail(type.type_name + " is not in the CLI's schema");
    NoteReplacements(schema.schema.attributes, entry["block"]);
  }
  schemas[key] = std::move(provider_schema);

  std::ofstream out(argv[4], std::ios::binary | std::ios::trunc);
  out << answer.dump() << "\n";
  out.close();
  if (!out) return Fail(std::string("write ") + argv[4]);
  return 0;
}

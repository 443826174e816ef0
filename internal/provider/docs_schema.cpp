// Writes the provider schema that scripts/docs renders the pages from:
//
//   docs_schema IN.json ADDRESS KEY OUT.json ROOT SUBCATEGORIES.tsv
//
// IN is the CLI's `providers schema -json` answer. OUT is the same with the
// provider's entry, ADDRESS, moved to KEY (the name tfplugindocs looks the
// provider up by), and with the page's words in each description (the
// provider's schema answer keeps its own). Every attribute of the provider,
// of each resource and of each data source says, after its own description
// (or, where it has none, the page-only sentence of pages/ under ROOT, the
// API description's words for the field it maps, or a sentence pages/
// shares), what its validators allow and its default, and, for a resource,
// what its plan modifiers say when a change replaces it (the CLI's schema
// has neither validators nor plan modifiers). A page-only sentence for an
// attribute the schema describes goes before the schema's words. Each text
// is as the page says it (docs::PageText), and a type's description carries
// its page-only note. SUBCATEGORIES lists each page (`resources` or
// `data-sources`, its short name) with the area it is grouped under. Counts
// of where the words came from go to standard error.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/context.h"
#include "framework/provider/provider.h"
#include "framework/schema/schema.h"
#include "internal/provider/docs_types.h"
#include "internal/provider/docs_words.h"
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

// Where the pages' words came from, counted per attribute.
struct Counts {
  int own = 0, api = 0, page = 0, common = 0, none = 0, values = 0, rules = 0;
  std::map<std::string, int> common_used;  // a shared sentence and how many attributes say it
  std::set<std::string> api_texts;         // the API description's texts the pages took
  std::vector<std::string> undescribed;
};

struct Page {
  std::string type;
  const docs::CommonWords& common;
  docs::ApiWords api;
  docs::TypeWords words;
  std::string noun;
  bool resource = false;
};

std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) {
    if (!p.empty()) out += (out.empty() ? "" : " ") + p;
  }
  return out;
}

std::string WithNoun(std::string text, const std::string& noun) {
  for (auto at = text.find("{noun}"); at != std::string::npos; at = text.find("{noun}", at + noun.size())) {
    text.replace(at, 6, noun);
  }
  return text;
}

// The sentence pages/common.yaml shares for an attribute of this name, or "".
std::string SharedSentence(const docs::CommonWords& common, const std::string& name,
                           const tf::schema::Attribute& attribute) {
  if (!attribute.IsRequired() && !attribute.IsOptional()) {
    if (auto it = common.read_only_attributes.find(name); it != common.read_only_attributes.end()) return it->second;
  }
  auto it = common.attributes.find(name);
  return it != common.attributes.end() ? it->second : "";
}

// Describes the attributes of `attributes` (and of their nested attributes)
// in `block`, the CLI's JSON of the same attributes.
// The noun of a nested attribute's objects: the page's own for its path, else
// its name in words, one of them (`class_copies`: "class copy").
std::string NestedNoun(const std::string& name, const std::string& path, const Page& page) {
  if (auto it = page.words.nouns.find(path); it != page.words.nouns.end()) return it->second;
  std::string noun = name;
  std::ranges::replace(noun, '_', ' ');
  if (noun.ends_with("ies")) noun = noun.substr(0, noun.size() - 3) + "y";
  else if (noun.ends_with("s") && !noun.ends_with("ss")) noun.pop_back();
  return noun;
}

// `noun` is what the shared sentences call the objects `attributes` are of.
void Describe(const tf::schema::Attributes& attributes, json& block, const std::string& prefix, const Page& page,
              const std::string& noun, Counts& counts) {
  if (!block.contains("attributes")) return;
  for (const auto& [name, attribute] : attributes) {
    if (!block["attributes"].contains(name)) continue;
    json& out = block["attributes"][name];
    const std::string path = prefix.empty() ? name : prefix + "." + name;
    std::string own = out.value("description", "");
    const auto p = page.words.attributes.find(path);
    if (!own.empty()) {
      ++counts.own;
      // A page's sentence for an attribute the schema describes goes first.
      if (p != page.words.attributes.end()) {
        own = p->second + " " + own;
        ++counts.page;
      }
    } else if (p != page.words.attributes.end()) {
      own = p->second;
      ++counts.page;
    } else if (auto a = page.api.descriptions.find(path);
               a != page.api.descriptions.end() && std::ranges::find(page.common.unfit_api_words, a->second) ==
                                                       page.common.unfit_api_words.end()) {
      own = a->second;
      ++counts.api;
      counts.api_texts.insert(a->second);
    } else if (auto c = SharedSentence(page.common, name, attribute); !c.empty()) {
      own = WithNoun(c, noun);
      ++counts.common;
      ++counts.common_used[name];
    } else {
      ++counts.none;
      counts.undescribed.push_back(page.type + "." + path);
    }
    const std::string values = docs::ValuesSentences(attribute, page.common);
    if (!values.empty()) ++counts.values;
    // The conflicts and requirements between attributes: the description's
    // declared ones, then those of the type's own checks (pages/).
    const auto r = page.words.rules.find(path);
    const std::string rules =
        Join({docs::RulesSentences(path, page.api), r != page.words.rules.end() ? r->second : ""});
    if (!rules.empty()) ++counts.rules;
    const std::string text = Join({docs::PageText(own, page.api, page.words), values, rules,
                                   page.resource ? ReplacementNote(attribute.options) : ""});
    if (!text.empty()) {
      out["description"] = text;
      out["description_kind"] = "markdown";
    }
    if (attribute.IsNested() && attribute.nested.attributes != nullptr && out.contains("nested_type")) {
      Describe(*attribute.nested.attributes, out["nested_type"], path, page, NestedNoun(name, path, page), counts);
    }
  }
}

// The page's own description: the type's, as a page says it, then its note.
void DescribeType(json& block, const Page& page) {
  std::string text = docs::PageText(block.value("description", ""), page.api, page.words);
  if (!page.words.note.empty()) text += (text.empty() ? "" : "\n\n") + page.words.note;
  if (text.empty()) return;
  block["description"] = text;
  block["description_kind"] = "markdown";
}

int Fail(const std::string& text) {
  std::fprintf(stderr, "docs_schema: %s\n", text.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: docs_schema IN.json ADDRESS KEY OUT.json ROOT SUBCATEGORIES.tsv\n");
    return 2;
  }
  const std::string address = argv[2];
  const std::string key = argv[3];
  const std::string root = argv[5];
  std::ifstream in(argv[1], std::ios::binary);
  json answer = json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (answer.is_discarded() || !answer.contains("provider_schemas")) {
    return Fail(std::string("no provider schemas in ") + argv[1]);
  }
  json& schemas = answer["provider_schemas"];
  if (!schemas.contains(address)) return Fail("no schema of " + address + " in " + argv[1]);
  json provider_schema = std::move(schemas[address]);
  schemas.erase(address);

  std::string error;
  const docs::CommonWords common = docs::LoadCommonWords(root, error);
  if (!error.empty()) return Fail(error);

  const auto ctx = base::Context::Background();
  auto velmora = provider::New(provider::kVersion)();
  Counts counts;
  std::string subcategories;

  // One page: the words of its type, its attributes described.
  auto describe_page = [&](const std::string& kind, const std::string& type, const std::string& short_name,
                           const tf::schema::Schema& schema, json& entry, bool resource) -> bool {
    Page page{.type = type, .common = common, .resource = resource};
    page.api = docs::LoadApiWords(root, kind, short_name, error);
    page.words = docs::LoadTypeWords(root, kind, short_name, error);
    if (!error.empty()) return false;
    page.noun = !page.words.noun.empty() ? page.words.noun
                : !page.api.noun.empty()  ? page.api.noun
                                          : docs::NounOf(short_name, common);
    std::ranges::replace(page.noun, '_', ' ');
    DescribeType(entry["block"], page);
    Describe(schema.attributes, entry["block"], "", page, page.noun, counts);
    std::string subcategory = page.words.subcategory;
    if (subcategory.empty()) {
      auto it = common.areas.find(page.api.area);
      if (it == common.areas.end()) {
        error = type + ": no subcategory for its area \"" + page.api.area + "\" in pages/common.yaml";
        return false;
      }
      subcategory = it->second;
    }
    subcategories += kind + "\t" + short_name + "\t" + subcategory + "\n";
    return true;
  };

  for (const auto& t : docs::TypeSchemas(*velmora)) {
    const bool resource = t.kind == "resources";
    json& entry = provider_schema[resource ? "resource_schemas" : "data_source_schemas"][t.type];
    if (!entry.contains("block")) return Fail(t.type + " is not in the CLI's schema");
    if (!describe_page(t.kind, t.type, t.short_name, t.schema, entry, resource)) return Fail(error);
  }
  {
    tf::provider::SchemaResponse schema;
    velmora->Schema(ctx, {}, schema);
    Page page{.type = "provider", .common = common, .noun = "provider"};
    page.words = docs::LoadTypeWords(root, ".", "provider", error);
    if (!error.empty()) return Fail(error);
    Describe(schema.schema.attributes, provider_schema["provider"]["block"], "", page, page.noun, counts);
  }
  schemas[key] = std::move(provider_schema);

  std::ofstream out(argv[4], std::ios::binary | std::ios::trunc);
  out << answer.dump() << "\n";
  out.close();
  if (!out) return Fail(std::string("write ") + argv[4]);
  std::ofstream areas(argv[6], std::ios::binary | std::ios::trunc);
  areas << subcategories;
  areas.close();
  if (!areas) return Fail(std::string("write ") + argv[6]);

  std::fprintf(stderr,
               "docs_schema: attributes described by the schema %d, by the API description %d (%zu texts), by a "
               "page's own sentence %d, by a shared sentence %d (%zu sentences), undescribed %d; %d state their "
               "allowed values or default, %d their conflicts or requirements with other attributes\n",
               counts.own, counts.api, counts.api_texts.size(), counts.page, counts.common, counts.common_used.size(),
               counts.none, counts.values, counts.rules);
  for (const auto& u : counts.undescribed) std::fprintf(stderr, "docs_schema: undescribed %s\n", u.c_str());
  return 0;
}

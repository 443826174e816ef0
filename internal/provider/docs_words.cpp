/*
 * Reads the wording of documentation pages from YAML and turns it, with an attribute's validators
 * and default, into the sentences of a page. The three loaders fill plain structs: from the words
 * common to all pages, from a type's own page file, and from its codegen file with the API
 * description that file names. The sentence builders then take those structs as arguments, so
 * loading comes first. A loader reports failure through `error` and leaves it untouched on
 * success, so the caller has to pass it in empty.
 */
#include "internal/provider/docs_words.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>
#include <sstream>

#include <yaml-cpp/yaml.h>

#include "framework/diag/diagnostics.h"
#include "framework/tftypes/path.h"
#include "framework/tftypes/value.h"
#include "framework/validator/validator.h"

namespace docs {
namespace {

namespace fs = std::filesystem;

bool LoadYaml(const fs::path& path, YAML::Node& node, std::string& error) {
  try {
    // A file that cannot be opened ends in the handler below too, since yaml-cpp throws a
    // YAML::Exception for it just as for bad syntax.
    node.reset(YAML::LoadFile(path.string()));
  } catch (const YAML::Exception& e) {
    error = path.string() + ": " + e.what();
    return false;
  }
  return true;
}

// The member `key` of a mapping, or a null node (never one of yaml-cpp's
// invalid nodes, which throw when asked anything).
YAML::Node Get(const YAML::Node& node, const std::string& key) {
  if (!node.IsDefined() || !node.IsMap()) return YAML::Node();
  // The lookup has to be const: for a missing key yaml-cpp's non-const operator[] adds a
  // placeholder entry to the mapping, while the const one leaves it as it is.
  const YAML::Node& n = node;
  if (!n[key]) return YAML::Node();
  return n[key];
}

// A scalar's text, or "" for anything else.
std::string Str(const YAML::Node& node) { return node.IsDefined() && node.IsScalar() ? node.as<std::string>() : ""; }

// A key written with a null value counts as absent, like a key that is not there.
bool Has(const YAML::Node& node, const std::string& key) { return !Get(node, key).IsNull(); }

// Anything but a mapping gives an empty result, so a section of a file can be left out. A value
// that is not a scalar becomes an empty string.
std::map<std::string, std::string> StringMap(const YAML::Node& node) {
  std::map<std::string, std::string> out;
  if (!node.IsMap()) return out;
  for (const auto& entry : node) out[Str(entry.first)] = Str(entry.second);
  return out;
}

std::string Trim(std::string text) {
  const auto first = text.find_first_not_of(" \t\n");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\n");
  return text.substr(first, last - first + 1);
}

// `text` as one sentence: its first letter upper case, a full stop at its end.
std::string Sentence(std::string text) {
  text = Trim(std::move(text));
  if (text.empty()) return text;
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // the bytes of non-ASCII text can be.
  text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  const char last = text.back();
  if (last != '.' && last != '!' && last != '?') text += '.';
  return text;
}

// `text` in backticks, doubled where it holds one itself.
std::string Code(const std::string& text) {
  if (text.find('`') == std::string::npos) return "`" + text + "`";
  return "`` " + text + " ``";
}

// One value gives `a`, two give `a` or `b`, three give `a`, `b`, or `c`: the comma before the last
// word appears only from three values on.
std::string JoinCodes(const std::vector<std::string>& values, const std::string& last = "or") {
  std::string out;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += i + 1 == values.size() ? (values.size() > 2 ? ", " : " ") + last + " " : ", ";
    out += Code(values[i]);
  }
  return out;
}

// The members of the framework's list `["a" "b"]` or `[1 2]`.
std::vector<std::string> ListMembers(const std::string& list) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < list.size()) {
    // A quoted member may hold blanks and a bare one ends at the next blank, so `"a b" 3` gives
    // the two members `a b` and `3`. A quote that is never closed takes the rest of the list.
    if (list[i] == '"') {
      std::string value;
      for (++i; i < list.size() && list[i] != '"'; ++i) {
        // The backslash is dropped and the character after it kept, so an escaped quote does not
        // end the member.
        if (list[i] == '\\' && i + 1 < list.size()) ++i;
        value += list[i];
      }
      ++i;
      out.push_back(value);
    } else if (list[i] != ' ') {
      const auto end = list.find(' ', i);
      out.push_back(list.substr(i, end == std::string::npos ? std::string::npos : end - i));
      i = end == std::string::npos ? list.size() : end;
    } else {
      ++i;
    }
  }
  return out;
}

// How the letters of `values` are written: "lower case", "upper case", or
// "" for a mix (or no letters at all).
std::string LetterCase(const std::vector<std::string>& values) {
  // Characters that are not letters count for neither side: `tcp` with `v2` is lower case, while a
  // single `Tcp` makes the whole list a mix.
  bool lower = false, upper = false;
  for (const auto& v : values) {
    for (unsigned char c : v) {
      lower |= std::islower(c) != 0;
      upper |= std::isupper(c) != 0;
    }
  }
  if (lower && !upper) return "lower case";
  if (upper && !lower) return "upper case";
  return "";
}

std::string FlipCase(std::string text) {
  for (auto& c : text) {
    const auto u = static_cast<unsigned char>(c);
    c = static_cast<char>(std::islower(u) ? std::toupper(u) : std::tolower(u));
  }
  return text;
}

// Whether the string validator `v` takes `values`' first value with its
// letters flipped: a one-of that ignores letter case.
bool IgnoresCase(const tf::validator::Validator& v, const std::vector<std::string>& values) {
  for (const auto& value : values) {
    const std::string flipped = FlipCase(value);
    // A value without letters flips to itself, and a flipped value that is listed in its own right
    // would be accepted anyway, so neither can show whether case matters. The first value left
    // decides for the whole list, as when `tcp` is tried as `TCP`.
    if (flipped == value || std::ranges::find(values, flipped) != values.end()) continue;
    tf::validator::Request req;
    req.path = tf::tftypes::AttributePath().WithAttributeName("value");
    req.config_value = tf::tftypes::Value::String(flipped);
    tf::validator::Response resp;
    v.Validate(base::Context::Background(), req, resp);
    return !resp.diagnostics.HasError();
  }
  // With no value fit to try, the validator is taken to heed letter case.
  return false;
}

// The page's sentence for a validator's description (the framework's own
// forms), or "" when it is none of them.
std::string FormSentence(const std::string& d, bool string_kind, const tf::validator::Validator* probe) {
  std::smatch m;
  static const std::regex one_of(R"(^value must be (one|none) of: \[(.*)\]$)");
  static const std::regex pattern(R"(^value must match regular expression '(.*)'$)");
  // Group 1 is the whole choice, so the numbers are in 2 and 3 (between), 4 (at least) or 5 (at
  // most), and the group that matched tells which form it was. `range` is numbered the same way.
  static const std::regex length(R"(^string length must be (between (\S+) and (\S+)|at least (\S+)|at most (\S+))$)");
  static const std::regex range(R"(^value must be (between (\S+) and (\S+)|at least (\S+)|at most (\S+))$)");
  // The kind of collection takes group 1 here, which moves the numbers on by one: 3 and 4, 5, or
  // 6.
  static const std::regex size(
      R"(^(list|set|map) must contain )"
      R"((at least (\S+) elements and at most (\S+) elements|at least (\S+) elements|at most (\S+) elements)$)");
  if (std::regex_match(d, m, one_of)) {
    const auto values = ListMembers(m[2].str());
    if (m[1] == "none") return "Must not be " + JoinCodes(values) + ".";
    std::string text = values.size() == 1 ? "Must be " + JoinCodes(values) : "One of " + JoinCodes(values);
    // Letter case is spoken of only for strings. `["tcp" "udp"]` gives "One of `tcp` or `udp`, in
    // any letter case." if the probe accepts `TCP`, and otherwise "One of `tcp` or `udp` (lower
    // case)." Without a probe the wording rests on the listed values alone.
    if (string_kind) {
      if (probe != nullptr && IgnoresCase(*probe, values)) {
        text += ", in any letter case";
      } else if (const std::string letters = LetterCase(values); !letters.empty()) {
        text += " (" + letters + ")";
      } else {
        text += " (letter case as shown)";
      }
    }
    return text + ".";
  }
  if (std::regex_match(d, m, pattern)) return "Must match the regular expression " + Code(m[1].str()) + ".";
  if (std::regex_match(d, m, length)) {
    if (m[2].matched) return "From " + m[2].str() + " to " + m[3].str() + " bytes long.";
    if (m[4].matched) return "At least " + m[4].str() + (m[4] == "1" ? " byte" : " bytes") + " long.";
    return "At most " + m[5].str() + " bytes long.";
  }
  if (std::regex_match(d, m, range)) {
    if (m[2].matched) return "From " + m[2].str() + " to " + m[3].str() + ".";
    if (m[4].matched) return "At least " + m[4].str() + ".";
    return "At most " + m[5].str() + ".";
  }
  if (std::regex_match(d, m, size)) {
    if (m[3].matched) return "From " + m[3].str() + " to " + m[4].str() + " elements.";
    if (m[5].matched) return "At least " + m[5].str() + (m[5] == "1" ? " element." : " elements.");
    return "At most " + m[6].str() + (m[6] == "1" ? " element." : " elements.");
  }
  return "";
}

// The order sets the priority: wording from the common file, found by the exact description,
// replaces the built-in forms, and a description that fits nothing is used as it stands, made into
// a sentence.
std::string ValidatorSentence(const std::string& d, bool string_kind, const tf::validator::Validator* probe,
                              const CommonWords& common) {
  if (auto it = common.validators.find(d); it != common.validators.end()) return Sentence(it->second);
  if (std::string form = FormSentence(d, string_kind, probe); !form.empty()) return form;
  static const std::string elements = "element value must satisfy all validations: ";
  // The description of an element validator holds those of its inner validators, joined by " + ".
  // Each part goes through this function again, so "element value must satisfy all validations:
  // string length must be at least 1" becomes "Each element: at least 1 byte long."
  if (d.starts_with(elements)) {
    std::string inner;
    std::size_t start = elements.size();
    while (start <= d.size()) {
      auto end = d.find(" + ", start);
      const std::string part = d.substr(start, end == std::string::npos ? std::string::npos : end - start);
      // No probe is passed on, because the validator at hand checks the whole collection and could
      // not be tried with a single string.
      std::string s = ValidatorSentence(part, true, nullptr, common);
      if (!s.empty()) {
        s[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
        inner += (inner.empty() ? "" : " ") + s;
      }
      if (end == std::string::npos) break;
      // Steps over the three characters of " + ".
      start = end + 3;
    }
    return inner.empty() ? "" : "Each element: " + inner;
  }
  return Sentence(d);
}

// An empty result means that the default has no short written form, and the caller then leaves out
// the sentence about it. That holds for null, for a map or object with members, and for a list
// with a member that is neither a string nor a number.
std::string DefaultText(const tf::tftypes::Value& value) {
  using Kind = tf::tftypes::Type::Kind;
  if (value.IsNull()) return "";
  switch (value.type().kind()) {
    case Kind::String:
      return value.AsString().empty() ? "an empty string" : Code(value.AsString());
    case Kind::Bool:
      return Code(value.AsBool() ? "true" : "false");
    case Kind::Number:
      return Code(value.AsNumber().ToString());
    case Kind::List:
    case Kind::Set:
    case Kind::Tuple: {
      // Sets and tuples are written as lists too, so the page shows the same brackets for all
      // three.
      if (value.Elements().empty()) return "an empty list";
      std::vector<std::string> members;
      for (const auto& e : value.Elements()) {
        if (e.type().kind() == Kind::String) members.push_back("\"" + e.AsString() + "\"");
        else if (e.type().kind() == Kind::Number) members.push_back(e.AsNumber().ToString());
        else return "";
      }
      std::string list = "[";
      for (std::size_t i = 0; i < members.size(); ++i) list += (i ? ", " : "") + members[i];
      return Code(list + "]");
    }
    case Kind::Map:
    case Kind::Object:
      return value.Length() == 0 ? "an empty map" : "";
    default:
      return "";
  }
}

// --- The API description -------------------------------------------------

struct Spec {
  YAML::Node doc;
  // An unknown name gives a null node, which the lookups below treat as a schema without
  // properties.
  YAML::Node Schema(const std::string& name) const {
    const YAML::Node& d = doc;
    const YAML::Node schemas = Get(Get(d, "components"), "schemas");
    if (!schemas.IsMap() || !schemas[name]) return YAML::Node();
    return schemas[name];
  }
  // A property's schema with its reference followed (and a single allOf).
  YAML::Node Resolve(const YAML::Node& node) const {
    if (!node.IsMap()) return node;
    if (Has(node, "$ref") && Get(node, "$ref").IsScalar()) {
      // Only the part after the last slash is used, so `#/components/schemas/Volume` looks up
      // `Volume`. Without a slash, rfind gives npos, adding 1 wraps it to 0, and the whole text is
      // the name.
      const std::string ref = Str(Get(node, "$ref"));
      const auto slash = ref.rfind('/');
      return Resolve(Schema(ref.substr(slash + 1)));
    }
    const YAML::Node all_of = Get(node, "allOf");
    // Following a reference or an allOf drops the keys written beside it, a description among
    // them. An allOf with several members is not merged; the node comes back as it is.
    if (all_of.IsSequence() && all_of.size() == 1) return Resolve(all_of[0]);
    return node;
  }
  // The element schema of an array or a map, else the schema itself.
  YAML::Node Element(const YAML::Node& node) const {
    const YAML::Node resolved = Resolve(node);
    if (!resolved.IsMap()) return resolved;
    if (Has(resolved, "items")) return Resolve(Get(resolved, "items"));
    // additionalProperties may also be a plain true or false, which describes no element; the
    // map's own schema is returned then.
    if (Has(resolved, "additionalProperties") && Get(resolved, "additionalProperties").IsMap()) {
      return Resolve(Get(resolved, "additionalProperties"));
    }
    return resolved;
  }
};

// The property a dotted field names in `schema`, or an undefined node.
YAML::Node Property(const Spec& spec, const YAML::Node& start, const std::string& field) {
  std::stringstream steps(field);
  std::string step;
  YAML::Node prop;
  YAML::Node schema = start;
  // For `rules.port` the first step finds `rules` and moves into its element schema, so the second
  // can find `port` even when `rules` is an array. The property itself is returned unresolved,
  // which keeps a description written beside its reference readable for the caller.
  while (std::getline(steps, step, '.')) {
    const YAML::Node resolved = spec.Resolve(schema);
    const YAML::Node properties = Get(resolved, "properties");
    if (!properties.IsMap() || !Has(properties, step)) return YAML::Node();
    // yaml-cpp's assignment writes into the node it is given; reset rebinds.
    prop.reset(Get(properties, step));
    schema.reset(spec.Element(prop));
  }
  return prop;
}

// The `api` entry is either the field's name itself or a mapping with a `field` key. An empty
// result means that the attribute names no field.
std::string FieldOf(const YAML::Node& attribute) {
  const YAML::Node api = Get(attribute, "api");
  if (api.IsScalar()) return api.as<std::string>();
  if (api.IsMap() && Has(api, "field") && Get(api, "field").IsScalar()) return Str(Get(api, "field"));
  return "";
}

bool HasUpper(const std::string& s) {
  return std::ranges::any_of(s, [](unsigned char c) { return std::isupper(c) != 0; });
}

// Walks the attributes of a codegen file side by side with the API schemas. `schemas` holds the
// candidates for the current level, and fields are looked up relative to them; `prefix` is the
// dotted path of the enclosing attribute, so `size` inside `volumes` is recorded as
// `volumes.size`.
void Collect(const Spec& spec, const std::vector<YAML::Node>& schemas, const YAML::Node& attributes,
             const std::string& prefix, ApiWords& out) {
  if (!attributes.IsMap()) return;
  for (const auto& entry : attributes) {
    const std::string name = Str(entry.first);
    const YAML::Node& attribute = entry.second;
    const std::string field = FieldOf(attribute);
    const std::string path = prefix.empty() ? name : prefix + "." + name;
    std::vector<YAML::Node> inner;
    if (!field.empty()) {
      const std::string last = field.substr(field.rfind('.') == std::string::npos ? 0 : field.rfind('.') + 1);
      // Only names with an upper case letter are kept, because PageText replaces them in prose:
      // `maxSize` can only be a field, but `size` is also an ordinary word. The first attribute to
      // claim a name keeps it.
      if (HasUpper(last) && !out.fields.contains(last)) out.fields[last] = name;
      for (const auto& schema : schemas) {
        YAML::Node prop = Property(spec, schema, field);
        if (!prop.IsDefined() || !prop.IsMap()) continue;
        // The first schema that has a description for the path wins, so the order of `schemas`
        // matters. A schema that has the property but no description leaves the place open for the
        // next one.
        if (!out.descriptions.contains(path)) {
          if (Has(prop, "description")) {
            out.descriptions[path] = Str(Get(prop, "description"));
          } else if (Has(attribute, "attributes")) {
            // A nested object the API describes as a whole.
            YAML::Node element = spec.Element(prop);
            if (element.IsMap() && Has(element, "description")) {
              out.descriptions[path] = Str(Get(element, "description"));
            }
          }
        }
        // Added for each schema that has the property, even once a description is found, since a
        // nested attribute may be described in only one of them.
        inner.push_back(spec.Element(prop));
      }
    }
    // An attribute without a field passes on no schemas: its nested attributes get no
    // descriptions, but their field names are still recorded.
    if (Has(attribute, "attributes")) Collect(spec, inner, Get(attribute, "attributes"), path, out);
  }
}

}  // namespace

CommonWords LoadCommonWords(const std::string& root, std::string& error) {
  CommonWords words;
  YAML::Node loaded;
  // Unlike a type's own files, this one is required: if it is missing, `error` is set and the
  // words stay empty.
  if (!LoadYaml(fs::path(root) / "pages" / "common.yaml", loaded, error)) return words;
  const YAML::Node& node = loaded;
  words.attributes = StringMap(Get(node, "attributes"));
  words.read_only_attributes = StringMap(Get(node, "read_only_attributes"));
  words.validators = StringMap(Get(node, "validators"));
  words.areas = StringMap(Get(node, "areas"));
  words.noun_words = StringMap(Get(node, "noun_words"));
  // The order of the list is kept, and NounOf removes the first prefix that fits. A missing list
  // is a null node, which the loop passes over.
  for (const auto& prefix : Get(node, "noun_prefixes")) words.noun_prefixes.push_back(Str(prefix));
  for (const auto& unfit : Get(node, "unfit_api_words")) words.unfit_api_words.push_back(Str(unfit));
  return words;
}

TypeWords LoadTypeWords(const std::string& root, const std::string& kind, const std::string& short_name,
                        std::string& error) {
  TypeWords words;
  const fs::path path = fs::path(root) / "pages" / kind / (short_name + ".yaml");
  // A type without a page file is no error, so empty words alone do not tell of a failure; `error`
  // does.
  if (!fs::exists(path)) return words;
  YAML::Node loaded;
  if (!LoadYaml(path, loaded, error)) return words;
  const YAML::Node& node = loaded;
  if (Has(node, "subcategory")) words.subcategory = Str(Get(node, "subcategory"));
  if (Has(node, "noun")) words.noun = Str(Get(node, "noun"));
  if (Has(node, "note")) words.note = Trim(Str(Get(node, "note")));
  words.attributes = StringMap(Get(node, "attributes"));
  words.nouns = StringMap(Get(node, "nouns"));
  words.rules = StringMap(Get(node, "rules"));
  if (Get(node, "words").IsSequence()) {
    // These pairs stay in file order because PageText applies them one after another, each to the
    // text the earlier ones left.
    for (const auto& w : Get(node, "words")) words.words.emplace_back(Str(Get(w, "from")), Str(Get(w, "to")));
  }
  return words;
}

ApiWords LoadApiWords(const std::string& root, const std::string& kind, const std::string& short_name,
                      std::string& error) {
  ApiWords words;
  // For a resource the middle part is empty and adds no folder, so the file is
  // codegen/<short_name>.yaml; data sources have theirs in codegen/data_sources.
  const fs::path path =
      fs::path(root) / "codegen" / (kind == "data-sources" ? "data_sources" : "") / (short_name + ".yaml");
  if (!fs::exists(path)) return words;
  YAML::Node loaded;
  if (!LoadYaml(path, loaded, error)) return words;
  const YAML::Node& node = loaded;
  const YAML::Node api = Get(node, "api");
  if (!api.IsMap()) return words;
  if (Has(api, "area")) words.area = Str(Get(api, "area"));
  if (Get(api, "create").IsMap() && Has(Get(api, "create"), "noun")) words.noun = Str(Get(Get(api, "create"), "noun"));
  if (Get(api, "refuse_beside").IsMap()) {
    for (const auto& form : Get(api, "refuse_beside")) {
      auto& refused = words.refused_beside[Str(form.first)];
      const YAML::Node attributes = Get(form.second, "attributes");
      if (!attributes.IsSequence()) continue;
      for (const auto& a : attributes) refused.push_back(Str(a));
    }
  }
  // Without an API file the area, the noun and the refusals already read are still returned; only
  // the field names and descriptions stay empty. The same holds when that file fails to load, but
  // then `error` is set.
  if (!Has(api, "file")) return words;
  Spec spec;
  if (!LoadYaml(fs::path(root) / "api" / "openapi" / (Str(Get(api, "file")) + ".yaml"), spec.doc, error)) {
    return words;
  }
  std::vector<YAML::Node> schemas;
  // The record goes in before the request bodies, so its descriptions are preferred and the bodies
  // fill in what it lacks.
  if (Has(api, "record")) schemas.push_back(spec.Schema(Str(Get(api, "record"))));
  if (Get(api, "bodies").IsMap()) {
    for (const auto& body : Get(api, "bodies")) schemas.push_back(spec.Schema(Str(body.second)));
  }
  Collect(spec, schemas, Get(node, "attributes"), "", words);
  return words;
}

// Tells of a conflict from both sides. If `a` refuses `b` and `c`, the text for `a` names both,
// and the text for `b` says that it is refused while `a` is set and not empty. A path that takes
// part in no conflict gives an empty string.
std::string RulesSentences(const std::string& path, const ApiWords& api) {
  std::vector<std::string> sentences;
  for (const auto& [text, refused] : api.refused_beside) {
    if (path == text) {
      sentences.push_back("Conflicts with " + JoinCodes(refused, "and") + ": a configuration that sets " +
                          (refused.size() == 1 ? "it" : "any of them") + " beside a non-empty " + Code(text) +
                          " is refused.");
    } else if (std::ranges::find(refused, path) != refused.end()) {
      sentences.push_back("Conflicts with " + Code(text) + ": refused while " + Code(text) + " is set and not empty.");
    }
  }
  std::string out;
  for (const auto& s : sentences) out += (out.empty() ? "" : " ") + s;
  return out;
}

std::string NounOf(const std::string& short_name, const CommonWords& common) {
  std::string name = short_name;
  for (const auto& prefix : common.noun_prefixes) {
    // At most one prefix is removed, and never the whole name. With the prefix `net_` and `lb`
    // worded as "load balancer", `net_lb_rule` becomes "load balancer rule".
    if (name.starts_with(prefix) && name.size() > prefix.size()) {
      name = name.substr(prefix.size());
      break;
    }
  }
  std::string noun;
  std::stringstream words(name);
  for (std::string word; std::getline(words, word, '_');) {
    auto it = common.noun_words.find(word);
    noun += (noun.empty() ? "" : " ") + (it != common.noun_words.end() ? it->second : word);
  }
  return noun;
}

std::string ValuesSentences(const tf::schema::Attribute& attribute, const CommonWords& common) {
  using tf::schema::AttributeKind;
  std::string out;
  const bool string_kind = attribute.kind == AttributeKind::kString;
  for (const auto& v : attribute.options.validators) {
    // The validator is handed on as a probe only for string attributes, because IgnoresCase tries
    // it with a string value.
    const std::string s = ValidatorSentence(v->Description(), string_kind, string_kind ? v.get() : nullptr, common);
    // A sentence that the text already contains is skipped, so two validators worded alike are
    // told once.
    if (!s.empty() && out.find(s) == std::string::npos) out += (out.empty() ? "" : " ") + s;
  }
  if (attribute.options.default_value) {
    if (const std::string d = DefaultText(*attribute.options.default_value); !d.empty()) {
      out += (out.empty() ? "" : " ") + std::string("Defaults to ") + d + ".";
    }
  }
  return out;
}

// Three passes in a fixed order: tracking codes go out, API field names become attribute names,
// and the page's own replacements come last.
std::string PageText(std::string text, const ApiWords& api, const TypeWords& page) {
  // The platform's tracking codes ("SPEC-049", "VLM-1490", "D-STO-3"): each
  // becomes a mark, and then the brackets, separators or sentence that held
  // nothing but marks go with them.
  static const std::string mark = "\x01";
  // A code is taken with its tail, so `SPEC-049a/2 §3.1` becomes a single mark and no loose
  // numbers stay behind.
  static const std::regex codes(R"(\b(?:SPEC-\d+|VLM-\d+|D-[A-Z][A-Z0-9]*-\d+)[a-z]?(?:/\d+)*\b(?:\s*§[\d.]+)?)");
  text = std::regex_replace(text, codes, mark);
  if (text.find(mark) != std::string::npos) {
    // Runs are merged first so that the patterns after this one need to handle only a single mark:
    // "Size in GiB (SPEC-049, VLM-1490)." comes down to one mark in brackets and ends as "Size in
    // GiB."
    static const std::regex run("\x01(?:[ \t]*(?:[,/&+]|and)?[ \t]*\x01)+");
    static const std::regex alone("[ \t]*\n?[ \t]*\\([ \t]*\x01[ \t]*\\)");
    // Has to run after `alone`, or a bracket holding just a mark would be left as an empty pair.
    // Here "(SPEC-049, in GiB)" becomes "(in GiB)", and `closing` does the same for a mark at the
    // other end.
    static const std::regex opening("\\([ \t]*\x01[ \t]*[,;:]?[ \t]*");
    static const std::regex closing("[ \t]*[,;]?[ \t]*\x01[ \t]*\\)");
    // A mark that starts a sentence takes the punctuation after it along, so "SPEC-049: The size."
    // becomes "The size." The captured start is put back.
    static const std::regex sentence("(^|[.!?:][ \t]+|\n)\x01[ \t]*[.:;,]?[ \t]*");
    static const std::regex rest("[ \t]*\x01");
    text = std::regex_replace(text, run, mark);
    text = std::regex_replace(text, alone, "");
    text = std::regex_replace(text, opening, "(");
    text = std::regex_replace(text, closing, ")");
    text = std::regex_replace(text, sentence, "$1");
    // Comes last because it removes a mark with only the blanks before it, which would leave the
    // brackets and punctuation that the earlier patterns clear away.
    text = std::regex_replace(text, rest, "");
  }
  // The API's field names, as the attributes that map them: a code span
  // that is the field alone, or the field in prose; other code stays as it is.
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto open = text.find('`', at);
    std::string prose = text.substr(at, open == std::string::npos ? std::string::npos : open - at);
    for (const auto& [field, attribute] : api.fields) {
      // std::regex has no lookbehind, so the character before the field is captured and put back.
      // A dot there blocks the match, which leaves `spec.maxSize` alone, and the lookahead keeps
      // `maxSize` from matching inside `maxSizeGb`.
      const std::regex bare("(^|[^A-Za-z0-9_.])" + field + "(?![A-Za-z0-9_])");
      prose = std::regex_replace(prose, bare, "$1`" + attribute + "`");
    }
    out += prose;
    if (open == std::string::npos) break;
    const auto close = text.find('`', open + 1);
    // A backtick without a partner opens no code span; the rest of the text is copied unchanged.
    if (close == std::string::npos) {
      out += text.substr(open);
      break;
    }
    const std::string span = text.substr(open + 1, close - open - 1);
    // The span must equal the field exactly: `maxSize` is replaced, `maxSize: 3` is not.
    auto field = api.fields.find(span);
    out += "`" + (field != api.fields.end() ? field->second : span) + "`";
    at = close + 1;
  }
  text = out;
  // The page's own rewording, last: its `from` is the text as it stands now.
  for (const auto& [from, to] : page.words) {
    // The search goes on behind the inserted text, so a replacement that contains its own `from`,
    // such as "disk" to "disk volume", is not replaced again.
    for (auto found = text.find(from); found != std::string::npos; found = text.find(from, found + to.size())) {
      text.replace(found, from.size(), to);
    }
  }
  // Removing marks can leave blanks at either end, so trimming waits until all passes are done.
  return Trim(text);
}

}  // namespace docs

/*
 * Translates the import rule of a resource description into C++ source text for the generated
 * Frame. ReadImport collects the keys of the rule, has the pattern split into attribute names, and
 * then tries the forms in a fixed order: the frame's own imports, into, a colon pair, an integer
 * id, a project-scoped id, and last the forms that set the id. The chosen form leaves its result
 * in Api as an attribute name, a list of parts or finished method text, plus the includes that
 * text needs. ImportFrameLines later prints the constants from the first two.
 */
#include "tools/tfgen/import.h"

#include <algorithm>
#include <set>
#include <vector>

#include <fmt/format.h>

#include "tools/tfgen/naming.h"

namespace tfgen {
namespace {

// The C++ list of `names`' literals, "\"a\", \"b\"".
std::string Names(const std::vector<std::string>& names) {
  std::string o;
  for (const auto& n : names) o += (o.empty() ? "" : ", ") + CppString(n);
  return o;
}

// The Frame's `Import` whose body is `call` (with its semicolon).
std::string ImportOf(const std::string& call, bool default_project = false) {
  // The closing brace is appended directly after the call, so the call text must bring its own
  // indentation and final newline. The last parameter is named only when the call uses it.
  std::string o;
  o += "  static void Import(const base::Context&, const tf::resource::ImportStateRequest& req,\n";
  o += fmt::format("                     tf::resource::ImportStateResponse& resp, std::string_view{}) {{\n",
                   default_project ? " default_project" : "");
  o += call;
  o += "  }\n";
  return o;
}

// The names of the pattern's parts, each "{attribute}", joined by one
// separator ("/" or ":"); the error's text when it does not fit.
std::optional<std::string> Parse(const std::string& pattern, const Resource& r, std::vector<std::string>& names,
                                 char& separator) {
  // One colon anywhere makes the colon the separator for the whole pattern. "{a}/{b}:{c}" is
  // therefore cut into "{a}/{b}" and "{c}", and the first is refused because no attribute is
  // called "a}/{b".
  separator = pattern.find(':') == std::string::npos ? '/' : ':';
  for (std::size_t start = 0;;) {
    const std::size_t end = pattern.find(separator, start);
    const std::string part = pattern.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // The size is tested first, which keeps front() and back() off an empty part. It also refuses
    // "{}" and the empty part that a trailing separator leaves, as in "{a}/".
    if (part.size() < 3 || part.front() != '{' || part.back() != '}') {
      return fmt::format("import: {:?} joins {{attribute}} parts by one of \"/\" or \":\"", pattern);
    }
    const std::string name = part.substr(1, part.size() - 2);
    const auto a = std::ranges::find(r.attributes, name, &Attribute::name);
    if (a == r.attributes.end() || (a->kind != Kind::kString && (a->kind != Kind::kInt64 || name != "id"))) {
      return fmt::format("import: {} is not a string attribute (nor the int64 id)", part);
    }
    if (std::ranges::find(names, name) != names.end()) return fmt::format("import: {} is named twice", part);
    names.push_back(name);
    // Success is reported only after a part has been stored, so the caller can use names[0] and
    // names.back() without testing for an empty list.
    if (end == std::string::npos) return std::nullopt;
    start = end + 1;
  }
}

}  // namespace

const Attribute* StringAttribute(const Resource& r, const std::string& name) {
  for (const auto& a : r.attributes) {
    // The search ends at the first attribute of that name, whatever its kind, so a null result
    // does not tell a missing attribute from one of another kind.
    if (a.name == name) return a.kind == Kind::kString ? &a : nullptr;
  }
  return nullptr;
}

std::optional<std::string> ReadImport(const YAML::Node& n, const Resource& r, Api& api) {
  // A scalar rule is its own pattern; a mapping must hold it under the key pattern.
  const YAML::Node p = n.IsMap() ? n["pattern"] : n;
  if (!p || !p.IsScalar() || p.Scalar().empty()) {
    return "import: a pattern of the identifier's parts (\"{project_id}/{id}\"), or a mapping of its pattern and "
           "rules";
  }
  std::set<std::string> keys;
  std::string into, summary, detail, prefix;
  bool sets_id = false;
  // A scalar rule iterates over an empty node and leaves keys empty. A mapping always records at
  // least "pattern", and that difference decides below whether the frame's own imports apply.
  for (const auto& kv : n.IsMap() ? n : YAML::Node()) {
    const std::string key = kv.first.Scalar();
    const YAML::Node& v = kv.second;
    keys.insert(key);
    if (key == "pattern") continue;
    if (key == "id") {
      // Only true is accepted, so the presence of the key and the value of sets_id cannot
      // disagree.
      if (!v.IsScalar() || !YAML::convert<bool>::decode(v, sets_id) || !sets_id) return "import: id: is true or left out";
      continue;
    }
    std::string* text = key == "into"      ? &into
                        : key == "summary" ? &summary
                        : key == "detail"  ? &detail
                        : key == "prefix"  ? &prefix
                                           : nullptr;
    if (text == nullptr) {
      return fmt::format("import: {} is none of pattern, into, summary, detail, prefix or id", key);
    }
    // Empty texts are refused here, so an empty string further down reliably means that the key
    // was not given.
    if (!v.IsScalar() || v.Scalar().empty()) return fmt::format("import: {}: is a text", key);
    *text = v.Scalar();
  }
  // True when the rule has no keys beyond the allowed ones and pattern. std::ranges::includes
  // needs sorted input, which both sets provide.
  const auto only = [&](std::set<std::string> allowed) {
    allowed.insert("pattern");
    return std::ranges::includes(allowed, keys);
  };
  std::vector<std::string> names;
  char separator = '/';
  if (auto refused = Parse(p.Scalar(), r, names, separator)) return refused;
  // The find result can be dereferenced because the pattern was accepted with id as its last part,
  // so the attribute exists.
  const bool integer = names.back() == "id" && std::ranges::find(r.attributes, "id", &Attribute::name)->kind ==
                                                    Kind::kInt64;
  const std::vector<std::string> rest(names.begin() + 1, names.end());
  // The frame's own imports.
  if (keys.empty() && separator == '/' && !integer) {
    // For example "{name}" becomes the import attribute name, while "{project_id}/{group_id}/{id}"
    // keeps group_id and id as parts. The project is dropped from the list because it is implied
    // as the first part.
    if (names.size() == 1) {
      api.import_attribute = names[0];
    } else if (names[0] != "project_id") {
      return "import: a pattern of several parts starts with {project_id}, or sets the id (id: true)";
    } else {
      api.import_parts = rest;
    }
    return std::nullopt;
  }
  if (!into.empty()) {
    const Attribute* source = StringAttribute(r, into);
    if (source == nullptr) return fmt::format("import: into: {:?} is not a string attribute", into);
    // A single part would leave nothing to take apart, and the other rules describe imports that
    // would compete with keeping the identifier whole.
    if (!only({"into"}) || separator != '/' || names.size() < 2 || integer) {
      return "import: into: keeps a pattern of two parts or more, joined by \"/\", and takes no other rule";
    }
    // Two results are needed together: the attribute makes the frame store the whole identifier,
    // and the Imported method below splits it afterwards.
    api.import_attribute = into;
    api.includes.push_back("internal/resources/common/imported_id.h");
    api.includes.push_back("internal/velmoraclient/idempotency.h");
    std::string& o = api.import_lines;
    o += fmt::format("  // An imported {} ({}) taken apart.\n", source->field, CppString(p.Scalar()));
    o += "  static void Imported(Model& m) {\n";
    // The number of names is passed on as the expected number of parts, 3 for
    // "{project_id}/{group_id}/{name}". The doubled braces are fmt's escape for a literal brace.
    o += fmt::format("    if (auto parts = common::splitImportID(velmoraclient::StringOrEmpty(m.{}), {})) {{\n",
                     source->field, names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
      o += fmt::format("      m.{} = tf::types::StringValue::Known((*parts)[{}]);\n",
                       StringAttribute(r, names[i])->field, i);
    }
    o += "    }\n";
    o += "  }\n";
    return std::nullopt;
  }
  // This stands before the colon and slash forms because both may set the id. If a part were also
  // named id, the same attribute would be given two different values.
  if (sets_id && (integer || std::ranges::find(names, "id") != names.end() || StringAttribute(r, "id") == nullptr)) {
    return "import: id: sets the whole identifier as the string attribute id, which no part names";
  }
  if (separator == ':') {
    if (!only({"detail", "id"}) || detail.empty() || names.size() != 2) {
      return "import: a pattern of two parts joined by \":\" takes the detail of its refusal, and may set the id";
    }
    api.includes.push_back("internal/resources/common/pair_import.h");
    // Without id: true the two parts are the only attributes handed over, and the plain call with
    // positional arguments is enough.
    if (!sets_id) {
      api.import_lines = ImportOf(fmt::format("    common::ImportPair(req, resp, {}, {}, {});\n", CppString(names[0]),
                                              CppString(names[1]), CppString(detail)));
      return std::nullopt;
    }
    // One designator a line: the texts are long.
    api.import_lines = ImportOf(fmt::format("    common::ImportPairAs(req, resp, {{.first = {},\n"
                                            "                                     .second = {},\n"
                                            "                                     .expected = {},\n"
                                            "                                     .separator = ':',\n"
                                            "                                     .sets_id = true}});\n",
                                            CppString(names[0]), CppString(names[1]), CppString(detail)));
    return std::nullopt;
  }
  // From here on the separator is a slash, since the colon branch has returned on every path.
  if (integer) {
    if (!only({"summary"}) || summary.empty() || names.size() < 2 || names[0] != "project_id") {
      return "import: a pattern of \"{project_id}/.../{id}\" whose id is an integer takes the summary of its "
             "refusals";
    }
    std::string args = CppString(summary);
    // With two parts the summary is the only extra argument. For "{project_id}/{group_id}/{id}"
    // the call also gets the text "`<project_id>/<group_id>/<id>`" and the list {"group_id"},
    // which is rest without its last element, the id.
    if (names.size() > 2) {
      std::string form = p.Scalar();
      std::ranges::replace(form, '{', '<');
      std::ranges::replace(form, '}', '>');
      args += fmt::format(", {}, {{{}}}", CppString("`" + form + "`"),
                          Names(std::vector<std::string>(rest.begin(), rest.end() - 1)));
    }
    api.includes.push_back("internal/resources/common/integer_import.h");
    api.import_lines =
        ImportOf(fmt::format("    common::ImportProjectAndInteger(req, resp, default_project, {});\n", args), true);
    return std::nullopt;
  }
  api.includes.push_back("internal/resources/common/project_scoped_id.h");
  if (!summary.empty() || !detail.empty()) {
    // Summary and detail need each other, and the parts must be exactly project_id and id in that
    // order. A prefix given without either text does not enter this branch and is refused by the
    // next check.
    if (!only({"summary", "detail", "prefix"}) || summary.empty() || detail.empty() ||
        names != std::vector<std::string>{"project_id", "id"}) {
      return "import: summary and detail are the refusal's of \"{project_id}/{id}\", with the id's prefix";
    }
    api.import_lines =
        ImportOf(prefix.empty() ? fmt::format("    common::ImportProjectScoped(req, resp, {}, {});\n",
                                              CppString(summary), CppString(detail))
                                : fmt::format("    common::ImportProjectPrefixed(req, resp, {}, {}, {});\n",
                                              CppString(summary), CppString(detail), CppString(prefix)));
    return std::nullopt;
  }
  // A mapping that holds nothing but a slash pattern also ends here: it has no rule to apply, and
  // the frame's own imports are written as a plain scalar.
  if (!sets_id || !only({"id"})) return "import: the rules are into, summary and detail (and prefix), id";
  // Several parts are split into their attributes, with a summary made from the type name, such as
  // "Import velmora_thing".
  if (names.size() > 1) {
    api.import_lines = ImportOf(fmt::format("    common::ImportSplit(req, resp, {{{}}}, {});\n", Names(names),
                                            CppString("Import " + r.type_name)));
    return std::nullopt;
  }
  // A single part fills two attributes with the same text, so "{name}" yields {"name", "id"}. The
  // earlier check on id: true ensures that id is not already in the list.
  names.push_back("id");
  api.import_lines = ImportOf(fmt::format("    common::ImportWholeID(req, resp, {{{}}});\n", Names(names)));
  return std::nullopt;
}

// The resource must have an api section, since it is dereferenced without a test. Method text in
// import_lines is not printed here, so a form that only writes an Import method yields an empty
// string.
std::string ImportFrameLines(const Resource& r) {
  const Api& api = *r.api;
  if (!api.import_parts.empty()) {
    std::string parts;
    for (const auto& p : api.import_parts) parts += (parts.empty() ? "" : ", ") + CppString(p);
    return fmt::format("  static constexpr std::array kImportParts = {{{}}};\n", parts);
  }
  if (!api.import_attribute.empty()) {
    return fmt::format("  static constexpr const char* kImportAttribute = {};\n", CppString(api.import_attribute));
  }
  return "";
}

}  // namespace tfgen

/*
 * Turns the import: mapping into fields of the Api, and those fields into the text of the Frame's
 * static Import function. The reader takes the keys first, in whatever order they come, and checks
 * afterwards how they fit together. The writer relies on those checks and repeats none of them: it
 * picks the short call when every option is at its default and the long one otherwise. Options are
 * stored while they are read, so after an error api may be partly filled.
 */
#include "tools/tfgen/pair_import.h"

#include <fmt/format.h>

#include "tools/tfgen/desired_state.h"
#include "tools/tfgen/naming.h"

namespace tfgen {

std::optional<std::string> ReadPairImport(const YAML::Node& n, const Resource& r, Api& api) {
  const YAML::Node pair = n["pair"];
  const YAML::Node expected = n["expected"];
  if (!pair.IsSequence() || pair.size() != 2 || !expected || !expected.IsScalar() || expected.Scalar().empty()) {
    return "import: pair names two attributes, and expected the form's text";
  }
  // Every key is looked at, so a misspelled option is refused and not silently ignored.
  for (const auto& kv : n) {
    const std::string key = kv.first.Scalar();
    const YAML::Node& v = kv.second;
    if (key == "pair" || key == "expected") continue;
    if (key == "separator") {
      if (!v.IsScalar() || (v.Scalar() != "/" && v.Scalar() != ":")) return "import: pair: separator is \"/\" or \":\"";
      // The check above leaves a text of exactly one character, so taking the first loses nothing.
      api.import_pair_separator = v.Scalar()[0];
    } else if (key == "summary") {
      if (!v.IsScalar() || v.Scalar().empty()) return "import: pair: summary is the refusal's summary, a text";
      api.import_pair_summary = v.Scalar();
    } else if (key == "quoted" || key == "id" || key == "bare") {
      bool on = false;
      // A flag is refused both when it is no bool, such as "yes please", and when it is a false
      // one: leaving it out is the one way to turn it off.
      if (!v.IsScalar() || !YAML::convert<bool>::decode(v, on) || !on) {
        return fmt::format("import: pair: {} is true or left out", key);
      }
      (key == "quoted" ? api.import_pair_quoted : key == "id" ? api.import_pair_sets_id : api.import_pair_bare) = true;
    } else if (key == "project" || key == "no_project") {
      // Empty texts are refused because an empty field in api means that the key was left out,
      // which the checks below and PairImportLines depend on.
      if (!v.IsScalar() || v.Scalar().empty()) return fmt::format("import: pair: {} is a text", key);
      (key == "project" ? api.import_pair_project : api.import_pair_no_project) = v.Scalar();
    } else {
      return fmt::format("import: pair: {} is none of pair, expected, separator, summary, quoted or id, "
                         "nor bare, project or no_project",
                         key);
    }
  }
  // The order counts: the first name becomes .first and the second .second in the generated call.
  for (const auto& p : pair) {
    const Attribute* a = p.IsScalar() ? TopAttribute(r, p.Scalar()) : nullptr;
    if (a == nullptr || a->kind != Kind::kString) {
      return "import: pair: the identifier's parts set two string attributes";
    }
    api.import_pair.push_back(p.Scalar());
  }
  // Checks across keys wait until the loop is over, since bare may come before or after quoted in
  // the mapping.
  if (api.import_pair_bare && api.import_pair_quoted) return "import: pair: bare shows no identifier to quote";
  // Both are given or neither is: the two emptiness tests differ exactly when one stands alone.
  if (api.import_pair_project.empty() != api.import_pair_no_project.empty()) {
    return "import: pair: project names the attribute of the default project, and no_project the refusal without one";
  }
  // The default project needs an attribute of its own. One that takes a part of the identifier, or
  // id, would have two sources for its value.
  if (!api.import_pair_project.empty()) {
    const Attribute* a = TopAttribute(r, api.import_pair_project);
    if (a == nullptr || a->kind != Kind::kString || api.import_pair_project == api.import_pair[0] ||
        api.import_pair_project == api.import_pair[1] || api.import_pair_project == "id") {
      return "import: pair: project sets a string attribute of neither part";
    }
  }
  // The whole identifier goes into id, so no part may be written there as well: pair [thing_id,
  // id] with id: true is refused.
  if (api.import_pair_sets_id) {
    const Attribute* id = TopAttribute(r, "id");
    if (id == nullptr || id->kind != Kind::kString || api.import_pair[0] == "id" || api.import_pair[1] == "id") {
      return "import: pair: id sets a string `id` of neither part";
    }
  }
  api.import_pair_expected = expected.Scalar();
  api.includes.push_back("internal/resources/common/pair_import.h");
  return std::nullopt;
}

std::string PairImportLines(const Api& api) {
  // The reader stores both names or reports an error, so a list that is not empty can be indexed
  // at 0 and 1.
  if (api.import_pair.empty()) return "";
  std::string o;
  o += "  static void Import(const base::Context&, const tf::resource::ImportStateRequest& req,\n";
  // The last parameter is present either way, which keeps one signature for every Import; it gets
  // a name only when the body uses it.
  o += fmt::format("                     tf::resource::ImportStateResponse& resp, std::string_view{}) {{\n",
                   api.import_pair_project.empty() ? "" : " default_project");
  // A separator written out as ":" equals the default and still gives the short call; "/" is
  // enough to need the long one.
  const bool own = api.import_pair_separator != ':' || !api.import_pair_summary.empty() || api.import_pair_quoted ||
                   api.import_pair_sets_id || api.import_pair_bare || !api.import_pair_project.empty();
  if (!own) {
    o += fmt::format("    common::ImportPair(req, resp, {}, {}, {});\n", CppString(api.import_pair[0]),
                     CppString(api.import_pair[1]), CppString(api.import_pair_expected));
  } else {
    // One designator a line: the texts are long.
    o += fmt::format("    common::ImportPairAs(req, resp, {{.first = {},\n", CppString(api.import_pair[0]));
    o += fmt::format("                                     .second = {},\n", CppString(api.import_pair[1]));
    o += fmt::format("                                     .expected = {},\n", CppString(api.import_pair_expected));
    // No comma ends this line: each option below starts with its own, so any of them can be
    // missing. Their order must stay that of the struct's members, as C++ requires of designated
    // initializers.
    o += fmt::format("                                     .separator = '{}'", api.import_pair_separator);
    if (!api.import_pair_summary.empty()) {
      o += fmt::format(",\n                                     .summary = {}", CppString(api.import_pair_summary));
    }
    if (api.import_pair_quoted) o += ",\n                                     .quoted = true";
    if (api.import_pair_sets_id) o += ",\n                                     .sets_id = true";
    if (api.import_pair_bare) o += ",\n                                     .bare = true";
    if (!api.import_pair_project.empty()) {
      o += fmt::format(",\n                                     .project = {}", CppString(api.import_pair_project));
      o += fmt::format(",\n                                     .no_project = {}", CppString(api.import_pair_no_project));
    }
    // Closes the options and the call together, with default_project as a further argument when a
    // project is set.
    o += api.import_pair_project.empty() ? "});\n" : "},\n                       default_project);\n";
  }
  o += "  }\n";
  return o;
}

}  // namespace tfgen

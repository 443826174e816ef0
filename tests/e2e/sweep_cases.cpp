/*
 * Turns a type's YAML description and its example's HCL into edits to try, and gives the means to
 * judge what came back. Describe reduces the YAML to limits per attribute, and OtherValue and
 * EmptyValue derive from those limits a value to write. On the HCL side FindBlock records offsets,
 * Literal reads the text they enclose, and Edited splices in what HCLValue prints. Those offsets
 * fit just the text they were found in. Member, SameJSON and EmptyJSON then compare a record with
 * the value, and Pieces cuts a CLI's output into parts. No call leaves state that a later one
 * depends on.
 */
#include "tests/e2e/sweep_cases.h"

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <sstream>

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include "tests/e2e/examples_catalog.h"
#include "tests/e2e/workspace.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Scalars are typed by their text alone: "true" becomes a bool, "42" an integer as strtoll reads
// it to the end, and "3.5" stays a string because the parse stops at the point.
nlohmann::json ToJSON(const YAML::Node& node) {
  if (node.IsSequence()) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& n : node) out.push_back(ToJSON(n));
    return out;
  }
  if (node.IsMap()) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& kv : node) out[kv.first.as<std::string>()] = ToJSON(kv.second);
    return out;
  }
  const std::string text = node.as<std::string>();
  if (text == "true" || text == "false") return text == "true";
  char* end = nullptr;
  const long long n = std::strtoll(text.c_str(), &end, 10);
  if (!text.empty() && *end == '\0') return n;
  return text;
}

// The member `key` of a YAML map, or an undefined node (never an invalid one).
YAML::Node At(const YAML::Node& node, const char* key) {
  // An undefined node is not a map either, so calls can be chained through absent levels, and
  // looping over the result runs zero times.
  if (!node.IsMap()) return YAML::Node(YAML::NodeType::Undefined);
  for (const auto& kv : node) {
    if (kv.first.as<std::string>() == key) return kv.second;
  }
  return YAML::Node(YAML::NodeType::Undefined);
}

std::string Text(const YAML::Node& node) { return node.IsScalar() ? node.as<std::string>() : ""; }
bool Flag(const YAML::Node& node) { return node.IsScalar() && node.as<std::string>() == "true"; }

}  // namespace

// The file name is the type without its first eight characters, the length of "velmora_":
// "velmora_vpc" reads vpc.yaml. A shorter `type` makes substr throw.
base::Result<TypeDescription> Describe(const fs::path& codegen, std::string_view type) {
  const fs::path path = codegen / (std::string(type.substr(8)) + ".yaml");
  auto text = ReadText(path);
  if (!text) return std::unexpected(text.error());
  TypeDescription out;
  // Searched in the raw text, not in the parsed tree, so the spelling has to match to the space.
  out.keeps_on_destroy = text->find("destroy: keeps") != std::string::npos;
  YAML::Node root;
  try {
    root = YAML::Load(*text);
  } catch (const YAML::Exception& e) {
    return base::Fail(fmt::format("{}: {}", path.string(), e.what()));
  }
  // The as<>() conversions below throw on a value of the wrong shape; this turns that into an
  // error that names the file, as for a failed parse.
  try {
  for (const auto& kv : At(root, "attributes")) {
    const YAML::Node a = kv.second;
    Attribute attr;
    attr.kind = At(a, "kind").IsDefined() ? Text(At(a, "kind")) : "string";
    attr.optional = Flag(At(a, "optional"));
    attr.required = Flag(At(a, "required"));
    // A modifier is either a bare name or a map whose first key is the name. The prefix test also
    // takes longer names that begin with requires_replace.
    for (const auto& m : At(a, "plan_modifiers")) {
      const std::string name = m.IsMap() ? m.begin()->first.as<std::string>() : Text(m);
      attr.replaces = attr.replaces || name.starts_with("requires_replace");
    }
    const YAML::Node api = At(a, "api");
    // `api` is either the field's name itself or a map with a `field` member; when it is absent
    // the field stays "".
    attr.field = api.IsScalar() ? Text(api) : Text(At(api, "field"));
    // An empty `send` list clears the field, which marks the attribute as having no member in the
    // record to compare. With a scalar `api` the lookup is undefined and the name stays.
    if (const YAML::Node send = At(api, "send"); send.IsSequence() && send.size() == 0) attr.field.clear();
    if (const YAML::Node d = At(a, "default"); d.IsDefined()) attr.fallback = ToJSON(d);
    for (const auto& v : At(a, "validators")) {
      // The validators read here carry an argument and so are maps; a bare name has none to take.
      if (!v.IsMap()) continue;
      const std::string name = v.begin()->first.as<std::string>();
      const YAML::Node arg = v.begin()->second;
      if (name == "one_of") {
        for (const auto& o : arg) attr.one_of.push_back(ToJSON(o));
      } else if (name == "regex") {
        attr.patterns.push_back(Text(arg));
      } else if (name == "length_between") {
        attr.min_length = arg[0].as<long long>();
        attr.max_length = arg[1].as<long long>();
      } else if (name == "length_at_least") {
        attr.min_length = arg.as<long long>();
      } else if (name == "length_at_most") {
        attr.max_length = arg.as<long long>();
      } else if (name == "size_at_least") {
        attr.min_size = arg.as<long long>();
      } else if (name == "size_between") {
        // The lower bound is enough here: it is what tells EmptyValue whether an empty collection
        // may be written.
        attr.min_size = arg[0].as<long long>();
      } else if (name == "at_least") {
        attr.at_least = arg.as<double>();
      } else if (name == "between") {
        attr.at_least = arg[0].as<double>();
        attr.at_most = arg[1].as<double>();
      } else if (name == "shared") {
        attr.shared.push_back(arg.IsMap() ? Text(At(arg, "name")) : Text(arg));
      }
    }
    out.attributes[kv.first.as<std::string>()] = std::move(attr);
  }
  // The requires-replace modifiers the plan rules add: either spelling's
  // (alias_replace) and common::requiresReplace... of the resources' own.
  const YAML::Node rules = At(At(root, "api"), "plan_rules");
  // This runs after the attributes are stored, since the rules only mark entries that already
  // exist; a rule for an unknown name is passed over.
  for (const char* step : {"add", "add_first"}) {
    for (const auto& kv : At(rules, step)) {
      auto it = out.attributes.find(kv.first.as<std::string>());
      if (it == out.attributes.end()) continue;
      for (const auto& m : kv.second) {
        it->second.replaces = it->second.replaces || At(m, "alias_replace").IsDefined() ||
                              Text(At(At(m, "area"), "call")).starts_with("common::requiresReplace");
      }
    }
  }
  } catch (const YAML::Exception& e) {
    return base::Fail(fmt::format("{}: {}", path.string(), e.what()));
  }
  return out;
}

// Whether `value` passes the string validators of `attr` (a pattern std::regex
// cannot read passes none).
bool StringAllowed(const Attribute& attr, const std::string& value) {
  const long long n = static_cast<long long>(value.size());
  // The length is counted in bytes, and a negative max_length means no upper limit.
  if (n < attr.min_length || (attr.max_length >= 0 && n > attr.max_length)) return false;
  if (!attr.one_of.empty() && std::find(attr.one_of.begin(), attr.one_of.end(), nlohmann::json(value)) == attr.one_of.end()) {
    return false;
  }
  for (const std::string& p : attr.patterns) {
    try {
      // The search accepts a match anywhere in the value, so a pattern restricts the whole string
      // only if it carries its own anchors.
      if (!std::regex_search(value, std::regex(p))) return false;
    } catch (const std::regex_error&) {
      return false;
    }
  }
  // Every shared validator of a string checks a shape (an ID, a name, a
  // CIDR, a port) that no derived value is sure to keep.
  return attr.shared.empty();
}

// ---- The main resource's block in an example's HCL ----


namespace {

// The end of the value starting at `i`: the first newline outside brackets,
// strings and heredocs.
size_t ValueEnd(std::string_view text, size_t i) {
  // Open brackets are counted so that a newline inside them does not end the value: in "[1,\n
  // 2]\n" the first newline is met at depth 1 and the second, at depth 0, ends it.
  int depth = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '"') {
      // Brackets, newlines and comment signs inside a string must not count; a backslash skips the
      // character after it, so an escaped quote does not close the string.
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\') ++i;
      }
      ++i;
      continue;
    }
    if (c == '<' && text.substr(i, 2) == "<<") {
      // The marker is the rest of the line after "<<" or "<<-". Lines are compared with their
      // indentation stripped, and scanning resumes at the newline after the closing marker, which
      // ends the value at depth 0. An unclosed heredoc runs to the end of the text.
      size_t m = i + 2 + (text.substr(i + 2, 1) == "-" ? 1 : 0);
      const size_t eol = text.find('\n', m);
      const std::string marker(text.substr(m, eol - m));
      size_t at = eol;
      while (at != std::string_view::npos) {
        const size_t next = text.find('\n', at + 1);
        std::string line(text.substr(at + 1, next == std::string_view::npos ? std::string_view::npos : next - at - 1));
        line.erase(0, line.find_first_not_of(" \t"));
        if (line == marker) {
          i = next == std::string_view::npos ? text.size() : next;
          break;
        }
        at = next;
      }
      if (at == std::string_view::npos) return text.size();
      continue;
    }
    if (c == '#' || (c == '/' && text.substr(i, 2) == "//")) {
      const size_t eol = text.find('\n', i);
      return eol == std::string_view::npos ? text.size() : eol;
    }
    if (c == '(' || c == '[' || c == '{') ++depth;
    if (c == ')' || c == ']' || c == '}') {
      // A closing bracket with none open belongs to whatever encloses the value, so the value
      // stops before it.
      if (depth == 0) return i;
      --depth;
    }
    if (c == '\n' && depth == 0) return i;
    ++i;
  }
  return i;
}

}  // namespace

std::optional<Block> FindBlock(std::string_view text, std::string_view type) {
  const std::regex head("(^|\\n)resource\\s+\"" + std::string(type) + "\"\\s+\"([^\"]+)\"\\s*\\{");
  std::match_results<std::string_view::const_iterator> m;
  if (!std::regex_search(text.begin(), text.end(), m, head)) return std::nullopt;
  Block block;
  block.local = m[2].str();
  // The pattern ends in the opening brace, so the last matched character is its offset.
  block.open = static_cast<size_t>(m.position(0) + m.length(0) - 1);
  size_t i = text.find('\n', block.open) + 1;
  // The match runs through the blanks after "=", so its length leads to the value: for `  name =
  // "x"` it is 9, the column of the quote. The lookahead keeps "==" from being taken as an
  // assignment.
  static const std::regex assign("^[ \\t]*([A-Za-z_][A-Za-z0-9_]*)[ \\t]*=[ \\t]*(?!=)");
  while (i < text.size()) {
    const size_t eol = std::min(text.find('\n', i), text.size());
    const std::string line(text.substr(i, eol - i));
    const std::string trimmed = line.substr(std::min(line.find_first_not_of(" \t"), line.size()));
    // Nested blocks and multi-line values are skipped whole below, so the first line that starts
    // with a brace here closes the resource itself.
    if (trimmed.starts_with("}")) {
      block.close = i + line.find('}');
      return block;
    }
    std::smatch a;
    if (std::regex_search(line, a, assign)) {
      Assignment s{.line_begin = i, .value_begin = i + static_cast<size_t>(a.length(0))};
      s.value_end = ValueEnd(text, s.value_begin);
      const size_t after = text.find('\n', s.value_end);
      s.line_end = after == std::string_view::npos ? text.size() : after + 1;
      block.assignments[a[1].str()] = s;
      // Continuing after the value's last line keeps the members of a multi-line map or list from
      // being recorded as attributes of the block.
      i = s.line_end;
      continue;
    }
    if (trimmed.ends_with("{")) {  // a nested block: skip to its end
      const size_t end = ValueEnd(text, i + line.find('{'));
      i = text.find('\n', end) + 1;
      continue;
    }
    i = eol + 1;
  }
  return std::nullopt;
}

// `text` with `attribute` of `block` given `value` (HCL), or removed
// when `value` is std::nullopt.
std::string Edited(const std::string& text, const Block& block, const std::string& attribute,
                   const std::optional<std::string>& value) {
  // The offsets in `block` refer to the text FindBlock read. Once an edit has shifted that text,
  // find the block again before making another.
  const auto it = block.assignments.find(attribute);
  if (it == block.assignments.end()) {
    if (!value) return text;
    return text.substr(0, block.close) + fmt::format("  {} = {}\n", attribute, *value) + text.substr(block.close);
  }
  const Assignment& a = it->second;
  // Whole lines go, newline included, so removing a multi-line value leaves no remnant.
  if (!value) return text.substr(0, a.line_begin) + text.substr(a.line_end);
  return text.substr(0, a.value_begin) + *value + text.substr(a.value_end);
}

// The value of a literal (a quoted string without templates, a number, a
// bool); std::nullopt for an expression.
std::optional<nlohmann::json> Literal(std::string_view hcl) {
  std::string v(hcl);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\r')) v.pop_back();
  if (v == "true" || v == "false") return v == "true";
  if (std::regex_match(v, std::regex("-?[0-9]+"))) return std::stoll(v);
  if (std::regex_match(v, std::regex("-?[0-9]+\\.[0-9]+"))) return std::stod(v);
  // Without templates, escapes or inner quotes the text between the quotes is the value as it
  // stands. The search for a second quote rejects an expression such as "a" == "b", which also
  // begins and ends with one.
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"' && v.find("${") == std::string::npos &&
      v.find("%{") == std::string::npos && v.find('\\') == std::string::npos &&
      v.find('"', 1) == v.size() - 1) {
    return v.substr(1, v.size() - 2);
  }
  return std::nullopt;
}

// Another value `attr` accepts in place of `old`, or std::nullopt.
std::optional<nlohmann::json> OtherValue(const Attribute& attr, const nlohmann::json& old) {
  if (old.is_boolean()) return !old.get<bool>();
  for (const auto& o : attr.one_of) {
    if (o != old) return o;
  }
  // Values outside the list are not tried: if it offers nothing but `old`, there is no other
  // value.
  if (!attr.one_of.empty()) return std::nullopt;
  if (old.is_number_integer()) {
    const long long v = old.get<long long>();
    // A size in bytes or a large count stays a multiple of what it was.
    for (const long long n : {v >= 1024 ? v * 2 : v + 1, v - 1}) {
      if ((!attr.at_least || n >= *attr.at_least) && (!attr.at_most || n <= *attr.at_most)) return n;
    }
    return std::nullopt;
  }
  if (old.is_number_float()) {
    const double v = old.get<double>();
    // Half the way to the upper bound stays within it: 0.5 with at_most 1 gives 0.75. A value
    // already at the bound does not move, so there is no other.
    const double n = attr.at_most ? (v + *attr.at_most) / 2 : v + 0.5;
    if (n != v) return n;
    return std::nullopt;
  }
  if (!old.is_string()) return std::nullopt;
  const std::string v = old.get<std::string>();
  std::vector<std::string> candidates;
  if (const size_t at = v.find('@'); at != std::string::npos) candidates.push_back(v.substr(0, at) + "2" + v.substr(at));
  candidates.push_back(v + "2");
  candidates.push_back(v + " 2");
  // Replacing the last character keeps the length, for a value already at max_length: "box"
  // becomes "boy".
  if (!v.empty()) candidates.push_back(v.substr(0, v.size() - 1) + (v.back() == 'x' ? "y" : "x"));
  for (const std::string& c : candidates) {
    if (c != v && StringAllowed(attr, c)) return c;
  }
  return std::nullopt;
}

// The empty value of `attr` in HCL, where its validators allow one.
std::optional<std::string> EmptyValue(const Attribute& attr) {
  if (attr.kind == "bool") return "false";
  if (attr.kind == "string") return StringAllowed(attr, "") ? std::optional<std::string>("\"\"") : std::nullopt;
  // From here on only collections have an empty form, and a minimum size rules it out; numbers end
  // at std::nullopt.
  if (attr.min_size > 0) return std::nullopt;
  if (attr.kind == "map") return "{}";
  if (attr.kind == "list" || attr.kind == "set" || attr.kind == "list_nested" || attr.kind == "set_nested") return "[]";
  return std::nullopt;
}

std::string HCLValue(const nlohmann::json& value) {
  // JSON and HCL write numbers and bools alike, so only strings need quoting of their own.
  return value.is_string() ? HCLQuote(value.get<std::string>()) : value.dump();
}

// Zero and false count as values here, not as empty.
bool EmptyJSON(const nlohmann::json& v) {
  return v.is_null() || ((v.is_string() || v.is_object() || v.is_array()) && v.empty());
}

// Numbers of either kind compare by value.
bool SameJSON(const nlohmann::json& a, const nlohmann::json& b) {
  if (a.is_number() && b.is_number()) return a.get<double>() == b.get<double>();
  return a == b;
}

// The member at `field` ("a.b") of `record`, null when missing.
nlohmann::json Member(const nlohmann::json& record, const std::string& field) {
  const nlohmann::json* at = &record;
  std::istringstream parts(field);
  // An empty `field` yields no parts and returns the whole record, so callers need to check for it
  // first. A part that meets a non-object gives null, as a missing one does.
  for (std::string part; std::getline(parts, part, '.');) {
    if (!at->is_object() || !at->contains(part)) return nullptr;
    at = &(*at)[part];
  }
  return *at;
}

// The diagnostics ("Error: ..." to the next) and planned changes
// ("  # <address> ..." and its indented lines) of a CLI's output without
// colour, each whole.
std::vector<std::string> Pieces(const std::string& output) {
  std::vector<std::string> pieces;
  std::istringstream lines(output);
  std::string current;
  enum { kNone, kDiagnostic, kChange } in = kNone;
  auto flush = [&] {
    if (!current.empty()) pieces.push_back(current);
    current.clear();
  };
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("Error: ") || line.starts_with("Warning: ")) {
      flush();
      in = kDiagnostic;
    } else if (line.starts_with("  # ") && !line.starts_with("  # (")) {
      // Lines starting "  # (" are notes within a change, not a new address, so they stay in the
      // current piece.
      flush();
      in = kChange;
    } else if (in == kChange && !line.empty() && line[0] != ' ') {
      // An unindented line, such as the plan's closing count, ends a change. A diagnostic may hold
      // such lines itself, so it runs on until the next heading.
      flush();
      in = kNone;
    }
    if (in != kNone) current += line + "\n";
  }
  // The last piece has no heading after it to push it out.
  flush();
  return pieces;
}

}  // namespace e2e

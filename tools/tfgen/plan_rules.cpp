/*
 * Turns `plan_rules:` into lines of C++ and later wraps them in the Schema function of the
 * generated frame. ReadPlanRules must run first: it checks each entry against the resource's
 * attributes, has Modifier build the expression, and stores one finished statement per entry in
 * api.plan_rules. PlanRulesSchema and PlanRuleIncludes only read that list, and both return
 * nothing when it is empty. Because the statements are plain text, the names they use have to
 * agree with the function written around them.
 */
#include "tools/tfgen/forms.h"

#include <cctype>
#include <map>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "tools/tfgen/naming.h"
#include "tools/tfgen/rules.h"
#include "tools/tfgen/unit_emitter.h"
#include "tools/tfgen/yaml_text.h"

namespace tfgen {

namespace {

// The texts of a mapping that holds exactly `keys`, each a non-empty
// string; nullopt when it is anything else.
std::optional<std::map<std::string, std::string>> Texts(const YAML::Node& form, const std::vector<std::string>& keys) {
  // Equal size plus every key found below leaves no room for an extra key, so a misspelled one is
  // refused rather than ignored.
  if (!form.IsMap() || form.size() != keys.size()) return std::nullopt;
  std::map<std::string, std::string> out;
  for (const std::string& key : keys) {
    const YAML::Node v = form[key];
    if (!v || !v.IsScalar() || v.Scalar().empty()) return std::nullopt;
    out[key] = v.Scalar();
  }
  return out;
}

base::Result<std::string> AliasReplace(const YAML::Node& form, const Attribute& a, const Resource& r) {
  const RuleTarget target{.kind = a.kind, .element = a.element};
  if (target.kind != Kind::kString) {
    return base::Fail(fmt::format("plan modifier alias_replace applies to a string, not to a {} attribute",
                                  KindName(target.kind)));
  }
  auto texts = Texts(form, {"current", "alias", "description"});
  // Texts is tested first, since the map may only be dereferenced when it holds a value.
  if (!texts || !IsAttributeName((*texts)["current"]) || !IsAttributeName((*texts)["alias"])) {
    return base::Fail("plan modifier alias_replace takes {current: ATTRIBUTE, alias: ATTRIBUTE, description: D}");
  }
  const std::string& current = (*texts)["current"];
  const std::string& alias = (*texts)["alias"];
  // With current `pool` and alias `old_pool`, the rule may sit on either of them but not on
  // `zone`; two equal names are refused as well.
  if (current == alias || (a.name != current && a.name != alias)) {
    return base::Fail(fmt::format("plan modifier alias_replace sits on one of its two spellings, {:?} and {:?}",
                                  current, alias));
  }
  // The attribute carrying the rule is known to be a string, but the other spelling has not been
  // looked up yet.
  for (const std::string& name : {current, alias}) {
    const Attribute* spelling = TopAttribute(r, name);
    if (spelling == nullptr || spelling->kind != Kind::kString) {
      return base::Fail(fmt::format("plan modifier alias_replace: {:?} is no top-level string attribute", name));
    }
  }
  // PlanRuleIncludes searches the stored lines for this function name to choose a header, so a new
  // name here must be changed there too.
  return fmt::format("common::floatingIPPoolReplace({}, {}, {})", CppString(current), CppString(alias),
                     CppString((*texts)["description"]));
}

// "area::function": two or more identifiers joined by "::".
bool AreaFunction(std::string_view s) {
  // Without this a bare name such as `f` would pass the loop, which checks characters only.
  if (s.find("::") == std::string_view::npos || s.starts_with("::") || s.ends_with("::")) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // A colon counts only as half of an exact pair: in "a::b" both are stepped over, while in
    // "a:::b" the first one sees a third behind it and the text is refused. Brackets, spaces and
    // semicolons fail in the branch below, so a call can't carry further code into the output.
    if (c == ':' && i + 1 < s.size() && s[i + 1] == ':' && (i + 2 >= s.size() || s[i + 2] != ':')) {
      ++i;
    } else if (!std::isalnum(c) && c != '_') {
      return false;
    }
  }
  return true;
}

// A modifier the area makes: its function of texts and lists of the
// type's top-level attributes, called with them as written, its header in
// the description's include:.
base::Result<std::string> AreaModifier(const YAML::Node& form, const Resource& r, const Api& api) {
  constexpr std::string_view kForm =
      "plan modifier area takes {call: area::function, args: [TEXT or [ATTRIBUTE, ...]]}";
  if (!form.IsMap() || form.size() != 2 || !form["call"] || !form["call"].IsScalar() ||
      !AreaFunction(form["call"].Scalar()) || !form["args"] || !form["args"].IsSequence()) {
    return base::Fail(std::string(kForm));
  }
  // The generated header calls the function by name, so it can't compile without a declaration.
  // This asks only that some include is given, not that it is the right one.
  if (api.includes.empty()) {
    return base::Fail("plan modifier area: name the area's header that declares it in include:");
  }
  std::vector<std::string> args;
  // A text becomes a string literal and a list becomes a braced list of literals: [server, [pool,
  // disk]] gives "server", {"pool", "disk"}. Only names within a list are checked against the
  // attributes.
  for (const auto& arg : form["args"]) {
    if (arg.IsScalar() && !arg.Scalar().empty()) {
      args.push_back(CppString(arg.Scalar()));
      continue;
    }
    if (!arg.IsSequence() || arg.size() == 0) return base::Fail(std::string(kForm));
    std::vector<std::string> names;
    for (const auto& name : arg) {
      if (!name.IsScalar() || TopAttribute(r, name.Scalar()) == nullptr) {
        return base::Fail(fmt::format("plan modifier area: {:?} is no top-level attribute",
                                      name.IsScalar() ? name.Scalar() : std::string()));
      }
      names.push_back(CppString(name.Scalar()));
    }
    // Doubled braces are fmt's escape for a literal brace; the inner pair is the placeholder.
    args.push_back(fmt::format("{{{}}}", fmt::join(names, ", ")));
  }
  // The leading "::" starts the lookup at the global namespace, so a namespace around the
  // generated code can't change which function is meant.
  return fmt::format("::{}({})", form["call"].Scalar(), fmt::join(args, ", "));
}

// One entry of `add:` for `a`: one of the two forms above, or a modifier
// of the framework that an attribute's `plan_modifiers` takes.
base::Result<std::string> Modifier(const YAML::Node& entry, const Attribute& a, const Resource& r, const Api& api) {
  // Only a mapping with one key can be one of the two special forms. Everything else, including a
  // one-key mapping of another name, goes on to ResolvePlanModifier, which reports what it doesn't
  // know.
  if (entry && entry.IsMap() && entry.size() == 1 && entry.begin()->first.IsScalar()) {
    const std::string key = entry.begin()->first.Scalar();
    const YAML::Node form = entry.begin()->second;
    if (key == "alias_replace") return AliasReplace(form, a, r);
    if (key == "area") return AreaModifier(form, r, api);
  }
  auto m = ResolvePlanModifier(entry, {.kind = a.kind, .element = a.element});
  if (!m) return std::unexpected(m.error());
  if (m->shared) return base::Fail("a modifier the generated schema can name goes in the attribute's plan_modifiers");
  return m->code;
}

}  // namespace

// Returns the error text, or nullopt both on success and when the form is absent. Lines are
// appended as entries are read, so after an error `api` may already hold those of earlier entries.
std::optional<std::string> ReadPlanRules(const YAML::Node& n, const Resource& r, Api& api) {
  const YAML::Node rules = n["plan_rules"];
  if (!rules) return std::nullopt;
  if (!rules.IsMap() || rules.size() == 0) {
    return "plan_rules is a mapping of add: and add_first:";
  }
  // Both would define the frame's Schema, so only one can be given.
  if (Hooked(api, "Schema")) return "plan_rules: a Schema hook is the whole schema; it takes no plan rules beside it";
  if (auto key = UnknownKey(rules, {"add", "add_first"})) {
    return fmt::format("plan_rules: unknown key {:?}: use add or add_first", *key);
  }
  // add_first puts one modifier in front of the generated ones
  // (common::PlanFirst), add appends them.
  for (const std::string step : {"add", "add_first"}) {
    const YAML::Node add = rules[step];
    if (!add) continue;
    if (!add.IsMap() || add.size() == 0) {
      return fmt::format("plan_rules: {} is a mapping of attributes to their modifiers", step);
    }
    const bool first = step == "add_first";
    for (const auto& kv : add) {
      const std::string name = kv.first.Scalar();
      const Attribute* a = TopAttribute(r, name);
      if (a == nullptr) return fmt::format("plan_rules: {}: {:?} is no top-level attribute", step, name);
      if (!kv.second.IsSequence() || kv.second.size() == 0) {
        return fmt::format("plan_rules: {}: {}: the modifiers are a sequence", step, name);
      }
      // Each PlanFirst call puts its modifier at the front, so a list of several would leave their
      // order unclear.
      if (first && kv.second.size() != 1) {
        return fmt::format("plan_rules: add_first: {}: one modifier goes first", name);
      }
      for (const auto& entry : kv.second) {
        auto code = Modifier(entry, *a, r, api);
        if (!code) return fmt::format("plan_rules: {}: {}: {}", step, name, code.error().Text());
        // `s` is the local schema that PlanRulesSchema declares; renaming it there breaks these
        // lines.
        api.plan_rules.push_back(
            first ? fmt::format("common::PlanFirst(s, {}, {});", CppString(name), *code)
                  : fmt::format("s.attributes.at({}).options.plan_modifiers.push_back({});", CppString(name), *code));
      }
    }
  }
  return std::nullopt;
}

// The generated schema is built first, the stored statements then change that copy in the order
// they were read, and the result is returned.
std::vector<std::string> PlanRulesSchema(const Resource& r) {
  if (!r.api || r.api->plan_rules.empty()) return {};
  std::vector<std::string> out = {"  // The generated schema with the resource's own plan rules.",
                                  "  static tf::schema::Schema Schema(const base::Context& ctx) {",
                                  fmt::format("    tf::schema::Schema s = {}(ctx);", r.schema_function)};
  for (const std::string& line : r.api->plan_rules) out.push_back("    " + line);
  out.push_back("    return s;");
  out.push_back("  }");
  return out;
}

std::vector<std::string> PlanRuleIncludes(const Resource& r) {
  if (!r.api || r.api->plan_rules.empty()) return {};
  // These three come with any rule at all, whichever modifiers it uses; only the alias header
  // below depends on the lines.
  std::vector<std::string> out = {"framework/planmodifier/standard.h", "framework/schema/schema.h",
                                  "internal/resources/common/replacement.h"};
  auto uses = [&](std::string_view call) {
    for (const std::string& line : r.api->plan_rules) {
      if (line.find(call) != std::string::npos) return true;
    }
    return false;
  };
  if (uses("common::floatingIPPoolReplace(")) out.push_back("internal/resources/common/alias_replace.h");
  return out;
}

}  // namespace tfgen
